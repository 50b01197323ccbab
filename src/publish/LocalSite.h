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
    QString path;   // on the host, relative to the target folder: "index.html", "pictures/1f2e.jpg"
    QString source; // the local file, a full path
    PublishedFile content;
};

// The files of `source`, sorted by path, each with its size and hash: every file in the site
// folder and its folders (links to folders are not followed) except those left out and the
// publishing's own, and the PDF, which takes the place of a site file of its name. Fails when
// the site folder is missing, a file cannot be read, or a name cannot be sent (a control
// character in it).
Result<std::vector<LocalFile>> readLocalFiles(const PublishSource &source);

} // namespace zorbin
