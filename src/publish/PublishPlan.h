#pragma once

#include "publish/LocalSite.h"
#include "publish/PublishRecord.h"

#include <QSet>
#include <QStringList>
#include <vector>

namespace zorbin {

// What a run does on the host so that it holds the local files.
struct PublishPlan
{
    // New and changed files, in the order they are sent: everything that is not a page first
    // (pictures, stylesheet, scripts, the PDF), then the pages, each folder's "index.html" last,
    // so that a page never arrives before what it shows or links to.
    std::vector<LocalFile> sends;
    // Files of the previous record that the site no longer has, pages first; removed after
    // everything was sent.
    QStringList removals;
    // Folders that the files sent need and the host lacks, each after its parent.
    QStringList folders;

    bool isEmpty() const { return sends.empty() && removals.isEmpty() && folders.isEmpty(); }
};

// The plan for `local` (listLocalFiles, then compareLocalFiles) on a host whose record is
// `previous` (with an empty hash for every file whose content is not known) and which lists
// `onHost`: the paths of the files and folders in the folders that were listed. A file is sent
// unless the record holds its size and hash, the local file has that hash too (one not read has
// none) and the host lists it; a file is removed only when the record holds it. Names that
// start with "." may be missing from a host's lists (some FTP servers hide them), so they count
// as there when the record holds them.
PublishPlan planPublishing(const std::vector<LocalFile> &local, const PublishRecord &previous,
                           const QSet<QString> &onHost);

// Whether a path is a page: its links and pictures must be on the host before it.
bool isPage(const QString &path);
// The place of a file in the order of sending: 0 for what is not a page, 1 for the pages, 2 for
// each folder's "index.html". A file goes only when those of the places before its own are in place.
int sendingStage(const QString &path);

} // namespace zorbin
