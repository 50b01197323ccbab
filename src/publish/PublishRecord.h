#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace zorbin {

// What the host holds of one published file.
struct PublishedFile
{
    qint64 size = 0;
    QByteArray hash; // SHA-256 of the bytes, base64 without padding; empty: not known (see below)
    // When the local file was last modified, in milliseconds since 1970 (UTC), as it was when its
    // bytes were read to be sent or compared; -1: not known (a record written before it was kept).
    // A local file of the same size and time is taken to hold the same bytes (the quick check).
    qint64 modified = -1;

    // The same bytes, as far as the size and hash tell; the times are left aside.
    bool sameContent(const PublishedFile &other) const { return size == other.size && hash == other.hash; }
    friend bool operator==(const PublishedFile &, const PublishedFile &) = default;
};

// The record of what was published, kept on the host beside the site (RecordName), so that any
// machine publishes the changes only: every file by its path relative to the target folder.
using PublishRecord = std::map<QString, PublishedFile>;

// The record's file, its journal's, and the temporary names they are sent under. The journal
// lists the files a run is sending while it runs: after a cut, what the host holds under those
// names is not known, and the next run sends them again (or removes them).
inline const QString RecordName = QStringLiteral(".zorbin-published");
inline const QString JournalName = QStringLiteral(".zorbin-publishing");

// The temporary name a file is sent under before it takes its place: hidden, beside it.
QString temporaryName(const QString &path);
// Whether a path is one of the publishing's own files (record, journal, temporary names), which
// are never part of a site.
bool isPublishingFile(const QString &path);

// UTF-8 text: the heading line "zorbin published files 2", then "hash size modified path" a line
// ("-" for a hash or time not known), then "end" and the number of files.
QByteArray formatRecord(const PublishRecord &record);
// The record, or nothing when the text is not a whole record (then nothing is known). Records
// of the first form ("zorbin published files 1", lines "hash size path", which earlier versions
// wrote) are read too, their times not known.
std::optional<PublishRecord> parseRecord(const QByteArray &text);

// The journal: a heading line, a path a line, then "end" and the number of paths.
QByteArray formatJournal(const QStringList &paths);
std::optional<QStringList> parseJournal(const QByteArray &text);

} // namespace zorbin
