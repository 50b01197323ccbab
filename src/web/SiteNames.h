#pragma once

#include <QString>
#include <QStringList>

namespace zorbin::site {

// The files of a web catalog, all inside its folder. Pages refer to each other and to these by
// these bare names only, so the folder works from disk and from any path of a web server.

inline const QString StylesheetName = QStringLiteral("site.css");
inline const QString ScriptName = QStringLiteral("site.js");
inline const QString SearchIndexName = QStringLiteral("search-index.js");
// The order list's script, only when the settings take orders (see SiteAssets.h).
inline const QString OrderScriptName = QStringLiteral("order.js");
// The product feed, only when the settings give the site's address (see ProductFeed).
inline const QString FeedName = QStringLiteral("feed.xml");
// The thumbnails and their cache record (see ThumbnailStore).
inline const QString PicturesFolderName = QStringLiteral("pictures");
// The thumbnails' cache record, in the pictures folder.
inline const QString ThumbnailRecordName = QStringLiteral("thumbnails.txt");
// Where a run writes its pages before they replace the site's (see writeWebCatalog).
inline const QString StagingFolderName = QStringLiteral(".zorbin-staging");

// The paths in a site folder that serve the writer only and are no part of the site: the
// staging folder and the thumbnails' cache record. Publishing leaves them out.
QStringList writerOnlyPaths();

// The file of page `page` (from 1): "index.html" for the first, "page-<n>.html" for the others.
QString pageFileName(long long page);

// Whether a file name in the site folder is one that a run writes (a page, the stylesheet,
// the scripts, the search index or the feed): exactly these are replaced or removed by the next
// run; any other file in the folder is left alone.
bool isSiteFileName(const QString &name);

} // namespace zorbin::site
