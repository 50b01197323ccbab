/*
 * Decides what a run does on the host: which local files to send, which folders to make first, and
 * which recorded files to remove. It compares each local file with the known record and with what
 * the host listed. Sends are ordered by sendingStage, folders parents first, and removals put
 * pages first.
 */
#include "publish/PublishPlan.h"

#include <algorithm>
#include <set>

namespace zorbin {
namespace {

bool hidden(const QString &path)
{
    // Any part of the path starting with a dot counts, e.g. "css/.htaccess".
    return path.startsWith(u'.') || path.contains(QStringLiteral("/."));
}

bool isFirstPage(const QString &path)
{
    return path == QLatin1String("index.html") || path.endsWith(QStringLiteral("/index.html"));
}

} // namespace

int sendingStage(const QString &path)
{
    // Example: "logo.png" gives 0, "about.html" 1, and "docs/index.html" 2.
    return isPage(path) ? (isFirstPage(path) ? 2 : 1) : 0;
}

bool isPage(const QString &path)
{
    // Matches ".html" and ".htm" in any case; isFirstPage matches only the exact lowercase
    // "index.html".
    return path.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive);
}

PublishPlan planPublishing(const std::vector<LocalFile> &local, const PublishRecord &previous,
                           const QSet<QString> &onHost)
{
    PublishPlan plan;
    QSet<QString> localPaths;
    // The set orders by depth and then by name, so "a" (depth 0) comes before "a/b" (depth 1).
    std::set<std::pair<int, QString>> folders; // by depth, so that a parent comes first
    for (const LocalFile &file : local) {
        localPaths.insert(file.path);
        const auto recorded = previous.find(file.path);
        const bool there = onHost.contains(file.path) || hidden(file.path);
        if (recorded != previous.end() && !recorded->second.hash.isEmpty() &&
            recorded->second.sameContent(file.content) && there)
            continue;
        plan.sends.push_back(file);
        // Takes each prefix ending before a slash: "a/b/c.jpg" gives "a" and "a/b".
        for (qsizetype slash = file.path.indexOf(u'/'); slash > 0;
             slash = file.path.indexOf(u'/', slash + 1)) {
            const QString folder = file.path.left(slash);
            if (!onHost.contains(folder))
                folders.insert({int(folder.count(u'/')), folder});
        }
    }
    // The stable sort keeps the path order within each stage, because local arrives sorted.
    std::stable_sort(plan.sends.begin(), plan.sends.end(), [](const LocalFile &a, const LocalFile &b) {
        return sendingStage(a.path) < sendingStage(b.path);
    });
    for (const auto &[depth, folder] : folders)
        plan.folders << folder;
    for (const auto &[path, file] : previous) {
        // Only recorded files the host lists (or hidden ones) are removed, so a file already gone
        // is not removed again.
        if (!localPaths.contains(path) && (onHost.contains(path) || hidden(path)))
            plan.removals << path;
    }
    // The stable partition keeps the pages in path order; Publisher's remove relies on the pages
    // coming first.
    std::stable_partition(plan.removals.begin(), plan.removals.end(), isPage);
    return plan;
}

} // namespace zorbin
