#pragma once

#include "common/Status.h"
#include "publish/PublishRecord.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zorbin {

// What a run publishes: a site's folder and, beside its pages, a PDF.
struct PublishSource
{
    QString siteFolder;  // a full path
    QString pdf;         // a full path, published under its own name in the target folder; empty for none
    QStringList leftOut; // paths in the site folder (files or folders) that are not published: the
                         // writers' own working files
};

// A file to publish.
struct LocalFile
{
    QString path;          // on the host, relative to the target folder: "index.html", "pictures/1f2e.jpg"
    QString source;        // the local file, a full path
    PublishedFile content; // its hash empty until the file is read (compareLocalFiles, or sent)
};

// How the local files are told apart from what the record says the host holds.
enum class Comparison {
    QuickCheck, // a file of the size and modification time that the record holds is not read again
    Checksum,   // every file is read and its hash compared
};

// The files of `source`, sorted by path, each with its size and modification time, not read:
// every file in the site folder and its folders (links to folders are not followed) except those
// left out and the publishing's own, and the PDF, which takes the place of a site file of its
// name. Fails when the site folder is missing or a name cannot be sent (a control character in it).
Result<std::vector<LocalFile>> listLocalFiles(const PublishSource &source);

// Fills in the hash of each file of `local` that `known` (the record, with an empty hash for a
// file whose content on the host is not known) holds with a hash and the same size: by
// `comparison`, from the record when the modification time matches too, else by reading the
// file. The others are sent whatever their bytes, and hashed as they are read to be sent. Fails
// when a file cannot be read.
Status compareLocalFiles(std::vector<LocalFile> &local, const PublishRecord &known, Comparison comparison);

// Fills in the hash of every file of `local` by reading it: what the files hold, whatever a record
// says. Fails when a file cannot be read.
Status hashLocalFiles(std::vector<LocalFile> &local);

// The hash of bytes as the record holds it: SHA-256, base64 without padding.
QByteArray recordHash(const QByteArray &sha256);

} // namespace zorbin
