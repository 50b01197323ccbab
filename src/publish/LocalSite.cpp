/*
 * Lists the local files of a site to publish and works out their hashes. listLocalFiles walks the
 * site folder into a map keyed by host path, so the result comes out sorted and the PDF, added
 * last, replaces a site file of its name; each file gets its size and time but is not read.
 * compareLocalFiles then fills in a hash only where the known record could match, copying the
 * record's hash under the quick check or reading the file. hashLocalFiles reads every file; all
 * hashes take recordHash's form, so they compare directly with the record's.
 */
#include "publish/LocalSite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>

namespace zorbin {
namespace {

// Reads the whole file through the hash; a file that cannot be opened, or a read that fails part
// way, gives a fault with the file's native path and Qt's error text.
Result<QByteArray> hashOf(const QString &file)
{
    QFile source(file);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!source.open(QIODevice::ReadOnly) || !hash.addData(&source))
        return Status::fault(QStringLiteral("לא ניתן לקרוא את הקובץ %1 כדי לפרסם אותו: %2.")
                                 .arg(QDir::toNativeSeparators(file), source.errorString()));
    return recordHash(hash.result());
}

PublishedFile unreadContentOf(const QFileInfo &file)
{
    // The hash is left empty, so the file counts as not read until compareLocalFiles or the
    // sending fills it in.
    return {file.size(), {}, file.lastModified().toMSecsSinceEpoch()};
}

bool isLeftOut(const QString &path, const QStringList &leftOut)
{
    // An entry covers itself and everything below it: "pics" leaves out "pics/a.jpg" but not
    // "pics2/a.jpg", since the slash is required.
    return std::any_of(leftOut.begin(), leftOut.end(),
                       [&](const QString &out) { return path == out || path.startsWith(out + u'/'); });
}

bool sendable(const QString &path)
{
    // A control character such as a newline could not be kept in the record, which holds one file
    // per line and refuses such paths when read back.
    return std::none_of(path.begin(), path.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

QByteArray recordHash(const QByteArray &sha256)
{
    return sha256.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals);
}

Result<std::vector<LocalFile>> listLocalFiles(const PublishSource &source)
{
    const QDir site(source.siteFolder);
    if (!QFileInfo(source.siteFolder).isDir())
        return Status::fault(QStringLiteral("אין קטלוג אינטרנט לפרסום: התיקייה %1 אינה קיימת.")
                                 .arg(QDir::toNativeSeparators(source.siteFolder)));
    std::map<QString, QFileInfo> files; // path on the host -> local file
    // Hidden files are included, so dot files are published; links to folders are not followed
    // because FollowSymlinks is not given.
    QDirIterator found(source.siteFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = site.relativeFilePath(found.next());
        // Also drops the publishing's own files, such as a copy of the record lying in the site
        // folder.
        if (!isLeftOut(path, source.leftOut) && !isPublishingFile(path))
            files[path] = found.fileInfo();
    }
    if (!source.pdf.isEmpty())
        files[QFileInfo(source.pdf).fileName()] = QFileInfo(source.pdf);

    std::vector<LocalFile> local;
    local.reserve(files.size());
    for (const auto &[path, file] : files) {
        // Checked after the PDF is added, so its name is checked too; one bad name fails the whole
        // listing.
        if (!sendable(path))
            return Status::fault(QStringLiteral("לא ניתן לפרסם את הקובץ %1: שמו כולל תו בקרה. שנו את שמו.")
                                     .arg(QDir::toNativeSeparators(file.filePath())));
        local.push_back({path, file.filePath(), unreadContentOf(file)});
    }
    return local;
}

Status compareLocalFiles(std::vector<LocalFile> &local, const PublishRecord &known, Comparison comparison)
{
    for (LocalFile &file : local) {
        const auto recorded = known.find(file.path);
        // Left without a hash: a file the record lacks, one the journal made unknown, or one whose
        // size changed; all of these are sent.
        if (recorded == known.end() || recorded->second.hash.isEmpty() ||
            recorded->second.size != file.content.size)
            continue; // sent whatever it holds
        // A record time of -1 (not known) never matches, so such a file is read. Example: record
        // size 1200 and time 5000, local file 1200 bytes and time 5000 under QuickCheck gives the
        // record's hash without any read.
        if (comparison == Comparison::QuickCheck && recorded->second.modified >= 0 &&
            recorded->second.modified == file.content.modified) {
            file.content.hash = recorded->second.hash;
            continue;
        }
        // Reached under Checksum for every candidate, and under QuickCheck when the times differ.
        auto hash = hashOf(file.source);
        if (!hash)
            return hash.status();
        file.content.hash = std::move(hash).value();
    }
    return Status::ok();
}

Status hashLocalFiles(std::vector<LocalFile> &local)
{
    for (LocalFile &file : local) {
        auto hash = hashOf(file.source);
        if (!hash)
            return hash.status();
        file.content.hash = std::move(hash).value();
    }
    return Status::ok();
}

} // namespace zorbin
