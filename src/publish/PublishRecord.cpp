/*
 * Reads and writes the record and journal texts kept on the host, and names the publishing's own
 * files. Both texts have a heading line, one line per entry and a closing "end N"; bodyOf checks
 * the heading, the final newline and the count, so a text cut short parses as nothing. Record
 * lines are split at their first spaces only, so a path, which comes last, may hold spaces. Every
 * path read back must stay inside the target folder, since paths from the record are later
 * removed.
 */
#include "publish/PublishRecord.h"

#include <QList>
#include <algorithm>

namespace zorbin {
namespace {

const QByteArray RecordHeading = "zorbin published files 2";
const QByteArray FirstRecordHeading = "zorbin published files 1"; // without the times
const QByteArray JournalHeading = "zorbin publishing 1";
const QString TemporarySuffix = QStringLiteral(".zorbin-part");

QByteArray withEnd(QByteArray text, qsizetype count)
{
    // Example: a count of 2 adds "end 2" and a newline.
    return text + "end " + QByteArray::number(count) + '\n';
}

// The lines between the heading and the end, when both are there and the count matches.
std::optional<QList<QByteArray>> bodyOf(const QByteArray &text, const QList<QByteArray> &headings)
{
    // A text cut before its final newline is refused.
    if (!text.endsWith('\n'))
        return std::nullopt;
    // The last newline is dropped first, so the split gives no empty last line: "h\nx\nend 1\n"
    // gives "h", "x" and "end 1"; fewer than two lines means there is no heading and end.
    QList<QByteArray> lines = text.left(text.size() - 1).split('\n');
    if (lines.size() < 2 || !headings.contains(lines.constFirst()))
        return std::nullopt;
    const QByteArray end = lines.takeLast();
    lines.removeFirst();
    // The count must equal the lines between the heading and the end: three such lines under "end
    // 2" are refused.
    if (end != "end " + QByteArray::number(lines.size()))
        return std::nullopt;
    return lines;
}

// A path that stays inside the target folder: a record on the host could have been altered, and
// its paths are removed.
bool isSafePath(const QString &path)
{
    // Refuses empty and absolute paths and a trailing slash; the parts check catches "a//b", "./x"
    // and any "..".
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

// A number of a record's line: a size or a time, never below zero; "-" is -1 where `unknown` allows it.
std::optional<qint64> numberIn(const QByteArray &field, bool unknown)
{
    if (unknown && field == "-")
        return -1;
    bool number = false;
    const qint64 value = field.toLongLong(&number);
    return number && value >= 0 ? std::optional<qint64>(value) : std::nullopt;
}

// A line of a record: "hash size path", or with `fields` 3 "hash size modified path".
std::optional<std::pair<QString, PublishedFile>> parseRecordLine(const QByteArray &line, int fields)
{
    QList<qsizetype> spaces;
    // Stops after `fields` spaces, so any further spaces belong to the path. Example with 3: "H
    // 120 1700 my page.html" gives hash "H", size 120, time 1700 and path "my page.html".
    for (qsizetype space = line.indexOf(' '); space >= 0 && spaces.size() < fields;
         space = line.indexOf(' ', space + 1))
        spaces << space;
    // A line starting with a space would have an empty hash, and is refused.
    if (spaces.size() < fields || spaces.constFirst() == 0)
        return std::nullopt;
    const auto field = [&](int i) { return line.mid(spaces[i - 1] + 1, spaces[i] - spaces[i - 1] - 1); };
    const auto size = numberIn(field(1), false);
    // First-form lines carry no time, so their time is -1.
    const auto modified = fields == 3 ? numberIn(field(2), true) : std::optional<qint64>(-1);
    const QByteArray hash = line.left(spaces.constFirst());
    const QString path = QString::fromUtf8(line.mid(spaces.constLast() + 1));
    if (!size || !modified || !isSafePath(path))
        return std::nullopt;
    // A "-" hash is stored as empty, meaning the content is not known.
    return std::pair(path, PublishedFile{*size, hash == "-" ? QByteArray() : hash, *modified});
}

} // namespace

QString temporaryName(const QString &path)
{
    // The path must not be empty or end in "/", since the name's first character is read.
    const qsizetype name = path.lastIndexOf(u'/') + 1;
    // Example: "pics/a.jpg" becomes "pics/.a.jpg.zorbin-part", while "pics/.htaccess" gets no
    // second dot and becomes "pics/.htaccess.zorbin-part".
    const QString hidden = path.at(name) == u'.' ? QString() : QStringLiteral(".");
    return path.left(name) + hidden + path.mid(name) + TemporarySuffix;
}

bool isPublishingFile(const QString &path)
{
    // Matched by name in any folder, so a nested ".zorbin-published" is left out of a site too.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    return name == RecordName || name == JournalName || name.endsWith(TemporarySuffix);
}

QByteArray formatRecord(const PublishRecord &record)
{
    QByteArray text = RecordHeading + '\n';
    // The map iterates in path order, so the same record always gives the same text.
    for (const auto &[path, file] : record)
        text += (file.hash.isEmpty() ? QByteArray("-") : file.hash) + ' ' + QByteArray::number(file.size) +
                ' ' + (file.modified < 0 ? QByteArray("-") : QByteArray::number(file.modified)) + ' ' +
                path.toUtf8() + '\n';
    return withEnd(text, qsizetype(record.size()));
}

std::optional<PublishRecord> parseRecord(const QByteArray &text)
{
    const auto lines = bodyOf(text, {RecordHeading, FirstRecordHeading});
    if (!lines)
        return std::nullopt;
    const int fields = text.startsWith(RecordHeading + '\n') ? 3 : 2; // before the path
    PublishRecord record;
    for (const QByteArray &line : *lines) {
        const auto file = parseRecordLine(line, fields);
        // A single bad line discards the whole record, which then knows nothing.
        if (!file)
            return std::nullopt;
        // For a path listed twice, insert keeps the first line.
        record.insert(*file);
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
    const auto lines = bodyOf(text, {JournalHeading});
    if (!lines)
        return std::nullopt;
    QStringList paths;
    for (const QByteArray &line : *lines) {
        paths << QString::fromUtf8(line);
        // A single unsafe path refuses the whole journal.
        if (!isSafePath(paths.constLast()))
            return std::nullopt;
    }
    return paths;
}

} // namespace zorbin
