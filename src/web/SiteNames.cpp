/*
 * Helpers over the site's fixed names: a page's file name, the paths that only the writer uses,
 * and the test of whether a file in the folder belongs to a run.
 */
#include "web/SiteNames.h"

#include "output/ItemAddress.h"

#include <QRegularExpression>

namespace zorbin::site {

QString pageFileName(long long page)
{
    return sitePageFileName(page);
}

QStringList writerOnlyPaths()
{
    // Paths relative to the site folder, with "/" between the folder and the record.
    return {StagingFolderName, PicturesFolderName + u'/' + ThumbnailRecordName};
}

bool isSiteFileName(const QString &name)
{
    // For example, "page-2.html" matches, but "page-0.html", "page-01.html" and "index.htm" do
    // not.
    static const QRegularExpression pages(QStringLiteral("^(index|page-[1-9][0-9]*)\\.html$"));
    return pages.match(name).hasMatch() || name == StylesheetName || name == ScriptName ||
           name == SearchIndexName || name == OrderScriptName || name == FeedName;
}

} // namespace zorbin::site
