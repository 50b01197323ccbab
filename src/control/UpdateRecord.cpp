/*
 * Produces the two SHA-256 digests that decide whether an update has anything to do, and keeps
 * them in a small text file in the output folder. hashUpdateInputs digests the program version,
 * the hashed options and PDF choices, every work-database row and each picture file's size and
 * time. hashUpdateOutputs digests the site files, the PDF and any per-section PDFs as they are on
 * disk. Every piece passes through add(), which prefixes its length. readUpdateRecord and
 * writeUpdateRecord keep the pair as a heading line followed by base64 "inputs" and "outputs"
 * lines.
 */
#include "control/UpdateRecord.h"

#include "model/CatalogSettings.h"
#include "model/OptionTable.h"
#include "output/CatalogRows.h"
#include "output/PictureReference.h"
#include "pdf/SectionFiles.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "publish/LocalSite.h"
#include "source/SqliteRows.h"
#include "web/SiteNames.h"
#include "workdb/WorkDatabase.h"
#include "workdb/WorkSchema.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace zorbin {
namespace {

// The record's first line; a file whose first line differs counts as having no record.
const QByteArray RecordHeading = "zorbin update record 1";

// Options that change nothing an update writes or where it sends it; the password is no part
// of a file that others may read, even as a hash.
const QStringList UnhashedKeys = {QStringLiteral("UpdateSchedule"), QStringLiteral("UpdateTime"),
                                  QStringLiteral("UpdateHours"), QStringLiteral("PublishPassword")};

// Each piece with its length before it, so that no two sequences of pieces hash alike.
void add(QCryptographicHash &hash, QByteArrayView piece)
{
    // The length goes in as its raw 8 bytes in host byte order, so the pieces "ab","c" and
    // "a","bc" give different digests.
    const qint64 length = piece.size();
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(&length), sizeof length));
    hash.addData(piece);
}

void add(QCryptographicHash &hash, const QString &piece)
{
    add(hash, QByteArrayView(piece.toUtf8()));
}

void addSettings(QCryptographicHash &hash, const CatalogSettings &settings, const PdfChoices &choices)
{
    // The version comes first, so a record written by another program version never matches.
    add(hash, QStringLiteral("zorbin " ZORBIN_VERSION));
    for (const StoredOptionTable *table : storedOptionTables()) {
        for (const StoredOption &option : *table) {
            // storeText renders each option as the store keeps it, so any change of a hashed
            // option changes the digest.
            if (!UnhashedKeys.contains(option.key))
                add(hash, option.key + u'=' + option.storeText(settings));
        }
    }
    // Enum choices enter as their integer values, so reordering PdfPageSize or PdfPictureQuality
    // changes the digest of unchanged settings.
    add(hash, QStringLiteral("only with picture=%1, marked=%2, page=%3, pictures=%4, per section=%5")
                  .arg(settings.onlyWithPicture)
                  .arg(settings.useMarkedItems)
                  .arg(int(choices.pageSize))
                  .arg(int(choices.pictures))
                  .arg(choices.perSection));
}

// Every row of every table, in key order, each value with its kind.
Status addTables(QCryptographicHash &hash, WorkDatabase &database)
{
    for (const WorkTable &table : workTables()) {
        add(hash, table.name);
        // Ordering by each table's key makes the digest independent of the order the engine would
        // return rows in.
        auto rows = database.read(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                .arg(table.columnNames().join(QStringLiteral(", ")), table.name, table.key().name));
        if (!rows)
            return rows.status();
        const int columns = rows.value()->columnCount();
        while (rows.value()->next()) {
            for (int column = 0; column < columns; ++column) {
                // The value's kind precedes its text, so values whose text is equal but whose
                // kinds differ hash differently.
                const char kind = char(rows.value()->kind(column));
                hash.addData(QByteArrayView(&kind, 1));
                add(hash, rows.value()->utf8(column));
            }
        }
        // next() returns false both at the end and on a read error, so the cursor's status is
        // checked afterwards.
        if (!rows.value()->status())
            return rows.value()->status();
    }
    return Status::ok();
}

void addPictureFile(QCryptographicHash &hash, const QString &reference, const std::optional<QString> &file)
{
    add(hash, reference);
    // A reference with no file behind it still adds the reference and "none", so a picture that
    // appears later changes the digest.
    if (!file) {
        add(hash, QStringLiteral("none"));
        return;
    }
    const QFileInfo info(*file);
    add(hash,
        QStringLiteral("%1 %2 %3").arg(*file).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch()));
}

Status addPictures(QCryptographicHash &hash, const FileSystem &files, WorkDatabase &database)
{
    // DISTINCT hashes a picture shared by many items once, and ORDER BY keeps the sequence stable.
    auto references = database.read(QStringLiteral("SELECT DISTINCT ItemPic FROM tItems ORDER BY ItemPic"));
    if (!references)
        return references.status();
    while (references.value()->next()) {
        const QString reference = references.value()->text(0).toString();
        addPictureFile(hash, reference, pictureSourceFile(files, reference));
    }
    return references.value()->status();
}

Result<long long> countItems(const QString &dbFile, const CatalogSettings &settings)
{
    const auto rows = CatalogRows::open(dbFile, settings);
    if (!rows)
        return rows.status();
    return rows.value()->count();
}

} // namespace

Result<UpdateInputs> hashUpdateInputs(const FileSystem &files, const CatalogSettings &settings,
                                      const QString &dbFile, const PdfChoices &choices)
{
    // Items are counted first, through the catalog rows the settings select, so the caller can
    // stop on an empty catalog.
    const Result<long long> items = countItems(dbFile, settings);
    if (!items)
        return items.status();
    auto database = WorkDatabase::open(dbFile);
    if (!database)
        return database.status();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    addSettings(hash, settings, choices);
    if (Status tables = addTables(hash, *database.value()); !tables)
        return tables;
    if (Status pictures = addPictures(hash, files, *database.value()); !pictures)
        return pictures;
    addPictureFile(hash, settings.logo, logoSourceFile(files, settings.logo));
    return UpdateInputs{hash.result(), items.value()};
}

Result<QByteArray> hashUpdateOutputs(const FileSystem &files, const UpdateTargets &targets)
{
    // Without the PDF there is nothing to compare; the fault makes isUnchanged treat the outputs
    // as changed.
    if (!files.fileExists(targets.pdf))
        return Status::fault(
            QStringLiteral("קובץ ה-PDF %1 אינו קיים.").arg(QDir::toNativeSeparators(targets.pdf)));
    // Files only the writer uses are left out, matching what publishing reads.
    auto site = listLocalFiles({targets.siteFolder, targets.pdf, site::writerOnlyPaths()});
    if (!site)
        return site.status();
    // hashLocalFiles fills each file's content size and hash in place; the digest then takes path,
    // size and that hash per file.
    if (Status read = hashLocalFiles(site.value()); !read)
        return read;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const LocalFile &file : site.value())
        add(hash, QStringLiteral("%1 %2 ").arg(file.path).arg(file.content.size) +
                      QString::fromLatin1(file.content.hash));
    if (!targets.perSection)
        return hash.result();
    const QString folder = withTrailingSeparator(QFileInfo(targets.pdf).absolutePath());
    QStringList sections = readSectionRecord(files, folder);
    // Sorting makes the digest depend only on the section names and contents, not on the record's
    // order.
    sections.sort();
    for (const QString &name : sections) {
        auto section = files.openForReading(folder + name);
        if (!section)
            return section.status();
        add(hash, name);
        add(hash,
            QByteArrayView(QCryptographicHash::hash(section.value()->readAll(), QCryptographicHash::Sha256)));
    }
    return hash.result();
}

std::optional<UpdateRecord> readUpdateRecord(const FileSystem &files, const QString &outputFolder)
{
    auto file = files.openForReading(outputFolder + UpdateRecordName);
    if (!file)
        return std::nullopt;
    const QList<QByteArray> lines = file.value()->readAll().split('\n');
    // Fewer than three lines, a wrong heading or a missing prefix all count as no record, which
    // makes the next update a full one.
    if (lines.size() < 3 || lines[0] != RecordHeading || !lines[1].startsWith("inputs ") ||
        !lines[2].startsWith("outputs "))
        return std::nullopt;
    // mid(7) and mid(8) skip the prefixes "inputs " and "outputs ".
    return UpdateRecord{QByteArray::fromBase64(lines[1].mid(7)), QByteArray::fromBase64(lines[2].mid(8))};
}

Status writeUpdateRecord(FileSystem &files, const QString &outputFolder, const UpdateRecord &record)
{
    auto file = files.replaceWhole(outputFolder + UpdateRecordName);
    if (!file)
        return file.status();
    // The record is written in one piece and made visible only by commit(), so a reader sees the
    // old record or the new one whole.
    file.value()->device().write(RecordHeading + "\ninputs " + record.inputs.toBase64() + "\noutputs " +
                                 record.outputs.toBase64() + '\n');
    return file.value()->commit();
}

} // namespace zorbin
