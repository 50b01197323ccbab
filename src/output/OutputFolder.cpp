/*
 * Works out where a run writes and clears what an earlier catalog left there. The output folder is
 * the settings' folder, or the temporary folder when none is set, with a trailing separator; the
 * images subfolder hangs off it. cleanCatalogOutput deletes the files isCatalogPageName picks,
 * makes sure the images folder exists, and then has CopiedPictures empty it.
 */
#include "output/OutputFolder.h"

#include "model/CatalogSettings.h"
#include "output/CopiedPictures.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <QDir>
#include <QRegularExpression>

namespace zorbin {

QString outputFolderOf(const CatalogSettings &settings)
{
    const QString folder = settings.outputFolder.isEmpty() ? temporaryFolder() : settings.outputFolder;
    // A folder stored with "/" on Windows is joined with "": one spelling in every path the
    // user reads.
    return withTrailingSeparator(QDir::toNativeSeparators(folder));
}

QString imagesFolderOf(const QString &outputFolder)
{
    return withTrailingSeparator(outputFolder) + ImagesFolderName;
}

Status ensureFolder(FileSystem &files, const QString &folder)
{
    if (files.folderExists(folder))
        return Status::ok();
    return files.makeFolder(folder);
}

bool isCatalogPageName(const QString &fileName)
{
    // A page name is "zo", then "index" or at least six digits, then ".htm", in any case:
    // "zo000012.htm" and "ZOINDEX.HTM" match, while "zo12345.htm" does not.
    static const QRegularExpression pages(QStringLiteral("^zo(index|\\d{6,})\\.htm$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return pages.match(fileName).hasMatch() || fileName.compare(ListPageName, Qt::CaseInsensitive) == 0;
}

Status cleanCatalogOutput(FileSystem &files, const QString &outputFolder)
{
    const QString folder = withTrailingSeparator(outputFolder);
    for (const QString &name : files.fileNames(folder)) {
        if (!isCatalogPageName(name))
            continue;
        // The first file that cannot be removed ends the cleaning with its status, and the files
        // removed before it stay removed.
        if (const Status removed = files.removeFile(folder + name); !removed)
            return removed;
    }
    const QString images = imagesFolderOf(folder);
    if (const Status made = ensureFolder(files, images); !made)
        return made;
    return CopiedPictures::removeAll(files, images);
}

} // namespace zorbin
