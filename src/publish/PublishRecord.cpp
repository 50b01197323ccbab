#include "publish/PublishRecord.h"

#include <QList>
#include <algorithm>

namespace zorbin {
namespace {

const QByteArray RecordHeading = "zorbin published files 1";
const QByteArray JournalHeading = "zorbin publishing 1";
const QString TemporarySuffix = QStringLiteral(".zorbin-part");

QByteArray withEnd(QByteArray text, qsizetype count)
{
    return text + "end " + QByteArray::number(count) + '\n';
}

// The lines between the heading and the end, when both are there and the count matches.
std::optional<QList<QByteArray>> bodyOf(const QByteArray &text, const QByteArray &heading)
{
    if (!text.endsWith('\n'))
        return std::nullopt;
    QList<QByteArray> lines = text.left(text.size() - 1).split('\n');
    if (lines.size() < 2 || lines.constFirst() != heading)
        return std::nullopt;
    const QByteArray end = lines.takeLast();
    lines.removeFirst();
    if (end != "end " + QByteArray::number(lines.size()))
        return std::nullopt;
    return lines;
}

// A path that stays inside the target folder: a record on the host could have been altered, and
// its paths are removed.
bool isSafePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.endsWith(u'/'))
        return false;
    const QStringList parts = path.split(u'/');
    return std::none_of(parts.begin(), parts.end(),
                        [](const QString &part) {
                            return part.isEmpty() || part == QLatin1String(".") ||
                                   part == QLatin1String("..");
                        }) &&
           std::none_of(path.begin(), path.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

QString temporaryName(const QString &path)
{
    const qsizetype name = path.lastIndexOf(u'/') + 1;
    const QString hidden = path.at(name) == u'.' ? QString() : QStringLiteral(".");
    return path.left(name) + hidden + path.mid(name) + TemporarySuffix;
}

bool isPublishingFile(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    return name == RecordName || name == JournalName || name.endsWith(TemporarySuffix);
}

QByteArray formatRecord(const PublishRecord &record)
{
    QByteArray text = RecordHeading + '\n';
    for (const auto &[path, file] : record)
        text += (file.hash.isEmpty() ? QByteArray("-") : file.hash) + ' ' + QByteArray::number(file.size) +
                ' ' + path.toUtf8() + '\n';
    return withEnd(text, qsizetype(record.size()));
}

std::optional<PublishRecord> parseRecord(const QByteArray &text)
{
    const auto lines = bodyOf(text, RecordHeading);
    if (!lines)
        return std::nullopt;
    PublishRecord record;
    for (const QByteArray &line : *lines) {
        const qsizetype first = line.indexOf(' ');
        const qsizetype second = line.indexOf(' ', first + 1);
        bool number = false;
        const qint64 size = line.mid(first + 1, second - first - 1).toLongLong(&number);
        if (first <= 0 || second < 0 || !number || size < 0 || second + 1 == line.size())
            return std::nullopt;
        const QByteArray hash = line.left(first);
        const QString path = QString::fromUtf8(line.mid(second + 1));
        if (!isSafePath(path))
            return std::nullopt;
        record[path] = {size, hash == "-" ? QByteArray() : hash};
    }
    return record;
}

QByteArray formatJournal(const QStringList &paths)
{
    QByteArray text = JournalHeading + '\n';
    for (const QString &path : paths)
        text += path.toUtf8() + '\n';
    return withEnd(text, paths.size());
}

std::optional<QStringList> parseJournal(const QByteArray &text)
{
    const auto lines = bodyOf(text, JournalHeading);
    if (!lines)
        return std::nullopt;
    QStringList paths;
    for (const QByteArray &line : *lines) {
        paths << QString::fromUtf8(line);
        if (!isSafePath(paths.constLast()))
            return std::nullopt;
    }
    return paths;
}

} // namespace zorbin
