#pragma once

#include "common/Status.h"
#include "web/ThumbnailRecord.h"

#include <QSet>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

namespace zorbin {

class FileSystem;

// A picture as the pages show it.
struct Thumbnail
{
    QString file;      // the 1x file, relative to the site folder ("pictures/<name>.jpg")
    QString twiceFile; // the 2x file; empty when the picture is no larger than the 1x one
    QSize size;        // pixels of `file`: the width and height attributes of the image

    // Whether this is the neutral placeholder of a picture that is missing or cannot be decoded.
    bool isPlaceholder() const;

    friend bool operator==(const Thumbnail &, const Thumbnail &) = default;
};

// A site's favicons, made from its logo.
struct SiteIcons
{
    QString small; // 32 x 32, relative to the site folder ("pictures/<name>-32.png")
    QString large; // 180 x 180, for a phone's home screen
};

// The thumbnails of a site, in its pictures folder. A thumbnail's name is a hash of the
// picture's bytes and of the recipe (box, format, quality), so a changed picture or box gets a
// new name, and pictures with the same bytes share one. The cache record in the folder
// (ThumbnailRecord) maps each picture file, by its path, size and modification time, to its
// name: a picture that did not change is not read or decoded again.
//
// Files are written whole or not at all (FileSystem::replaceWhole: a stop or a crash never
// leaves half a thumbnail, or half the record, under its name).
class ThumbnailStore
{
public:
    // The store of the site folder's pictures folder: creates the folder when missing and
    // reads the record (a missing or damaged one is empty). Fails when the folder cannot be made.
    // `files` must outlive the store.
    static Result<std::unique_ptr<ThumbnailStore>> open(FileSystem &files, const QString &siteFolder);

    // The thumbnails of the picture file `source` (an existing file, a full path) fitted into
    // `box` (both sides above 0): the recorded ones when the file's size and time are as
    // recorded and the thumbnail files are there; otherwise made anew. A file that cannot be
    // read or decoded gets the placeholder. Fails only when a thumbnail cannot be written.
    Result<Thumbnail> thumbnailOf(const QString &source, QSize box);
    // The neutral placeholder shown at the size of `box`, for a picture that names no file.
    Result<Thumbnail> placeholder(QSize box);
    // The favicons of the picture file `source` (an existing file, a full path), named by a
    // hash of its bytes: the files already there when they are, else made anew. Nothing when the
    // file cannot be read or decoded. Fails only when an icon cannot be written.
    Result<std::optional<SiteIcons>> iconsOf(const QString &source);

    // Writes the record of the thumbnails used since open(); with `keepUnused` also the earlier
    // record's other entries, so that a run that did not finish loses nothing the next can reuse.
    Status saveRecord(bool keepUnused);
    // Deletes the thumbnails and icons in the folder that were not used since open(), the
    // placeholder included; other files of the folder are left alone.
    Status removeUnused();

    // How many pictures were decoded since open().
    int decoded() const { return m_decoded; }

private:
    ThumbnailStore(FileSystem &files, QString folder);
    Result<RecordedThumbnail> make(const QString &source, const QByteArray &bytes, const QString &recipe,
                                   QSize box);
    Result<Thumbnail> use(const QString &key, const RecordedThumbnail &entry);
    bool filesExist(const RecordedThumbnail &entry) const;
    Status writeFile(const QString &name, const QByteArray &bytes);

    FileSystem &m_files;
    QString m_folder; // with a separator at its end
    ThumbnailRecord m_earlier;
    ThumbnailRecord m_used;
    QSet<QString> m_usedFiles;
    int m_decoded = 0;
};

} // namespace zorbin
