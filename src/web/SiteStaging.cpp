/*
 * Stages a site run in a folder inside the site folder, then puts the result in place. prepare
 * clears whatever of that name is left over and makes the folder empty. Callers write each file at
 * path(name), then either publish the names written or discard. publish moves each staged file
 * over its namesake in the site folder, then removes the site files that this run did not write,
 * then removes the staging folder.
 */
#include "web/SiteStaging.h"

#include "platform/FileSystem.h"
#include "platform/LocalReplacement.h"
#include "platform/Paths.h"
#include "web/SiteNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace zorbin {

Result<SiteStaging> SiteStaging::prepare(const QString &siteFolder)
{
    const QString folder = withTrailingSeparator(siteFolder);
    const QString staging = folder + site::StagingFolderName;
    // A link of that name goes, not what it leads to.
    const QFileInfo leftover(staging);
    // A leftover file or link is removed as a file, a folder with all its contents, and a missing
    // name counts as removed.
    const bool removed = leftover.isSymLink() || leftover.isFile() ? QFile::remove(staging)
                         : leftover.isDir()                        ? QDir(staging).removeRecursively()
                                                                   : true;
    if (!removed)
        return Status::fault(
            QStringLiteral("לא ניתן למחוק את המחיצה %1.").arg(QDir::toNativeSeparators(staging)));
    if (!QDir().mkdir(staging))
        return Status::fault(
            QStringLiteral("לא ניתן ליצור את המחיצה %1.").arg(QDir::toNativeSeparators(staging)));
    // Both paths end in a separator, so path and publish just append file names.
    return SiteStaging(folder, withTrailingSeparator(staging));
}

SiteStaging::SiteStaging(QString siteFolder, QString staging)
    : m_siteFolder(std::move(siteFolder)), m_staging(std::move(staging))
{}

QString SiteStaging::path(const QString &name) const
{
    return m_staging + name;
}

Status SiteStaging::publish(FileSystem &files, const QStringList &names) const
{
    for (const QString &name : names) {
        // On the first failed move it stops. Files moved before stay in the site folder, and the
        // staging folder is kept.
        if (const Status moved = moveReplacing(path(name), m_siteFolder + name); !moved)
            return moved;
    }
    const QSet<QString> written(names.cbegin(), names.cend());
    // Only names that site::isSiteFileName accepts may be deleted; any other file in the folder is
    // left alone.
    for (const QString &name : files.fileNames(m_siteFolder)) {
        if (!site::isSiteFileName(name) || written.contains(name))
            continue;
        if (const Status removed = files.removeFile(m_siteFolder + name); !removed)
            return removed;
    }
    discard();
    return Status::ok();
}

void SiteStaging::discard() const
{
    QDir(m_staging).removeRecursively();
}

} // namespace zorbin
