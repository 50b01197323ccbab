/*
 * Reads and writes the record of made thumbnails as UTF-8 text, one line per entry of seven
 * tab-separated fields: the hash key, the source's byte count and modified time, the thumbnail's
 * name, its width and height, and 1 or 0 for a twice image. Reading skips any line that fails a
 * check, so a damaged record loses only those entries. A missing or unreadable file gives an empty
 * record. Writing replaces the whole file through commit, in the same field order that reading
 * expects.
 */
#include "web/ThumbnailRecord.h"

#include "platform/FileSystem.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace zorbin {
namespace {

constexpr int FieldCount = 7;

} // namespace

ThumbnailRecord readThumbnailRecord(const FileSystem &files, const QString &path)
{
    ThumbnailRecord record;
    // A missing or unopenable file yields an empty record, not an error.
    if (!files.fileExists(path))
        return record;
    auto file = files.openForReading(path);
    if (!file)
        return record;
    // Only a hash or the thumbnail's own name: a damaged record must not name other files.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{20,40}$"));
    const QString text = QString::fromUtf8(file.value()->readAll());
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // A wrong field count or a key that is not 20 to 40 lowercase hex digits drops the line.
        if (fields.size() != FieldCount || !hex.match(fields[0]).hasMatch())
            continue;
        std::array<bool, 5> numbers{};
        RecordedThumbnail entry;
        entry.bytes = fields[1].toLongLong(&numbers[0]);
        entry.modified = fields[2].toLongLong(&numbers[1]);
        entry.name = fields[3];
        entry.size = QSize(fields[4].toInt(&numbers[2]), fields[5].toInt(&numbers[3]));
        // Only "1" means a twice image, but the field must still parse as a number.
        entry.twice = fields[6].toInt(&numbers[4]) == 1;
        // All five numbers must parse and the size must not be empty. An empty name is allowed; a
        // non-empty one must look like a hash.
        if (!std::ranges::all_of(numbers, [](bool number) { return number; }) || entry.size.isEmpty() ||
            (!entry.name.isEmpty() && !hex.match(entry.name).hasMatch()))
            continue;
        record.insert(fields[0], entry);
    }
    return record;
}

Status writeThumbnailRecord(FileSystem &files, const QString &path, const ThumbnailRecord &record)
{
    QByteArray text;
    for (auto entry = record.cbegin(); entry != record.cend(); ++entry) {
        const RecordedThumbnail &known = entry.value();
        // Fields are written in the order readThumbnailRecord reads them back.
        text += entry.key().toUtf8() + '\t' + QByteArray::number(known.bytes) + '\t' +
                QByteArray::number(known.modified) + '\t' + known.name.toUtf8() + '\t' +
                QByteArray::number(known.size.width()) + '\t' + QByteArray::number(known.size.height()) +
                '\t' + (known.twice ? '1' : '0') + '\n';
    }
    auto file = files.replaceWhole(path);
    if (!file)
        return file.status();
    (void)file.value()->device().write(text); // a write that fails fails the commit
    // The file takes the new text only through commit, whose status also reports a failed write.
    return file.value()->commit();
}

} // namespace zorbin
