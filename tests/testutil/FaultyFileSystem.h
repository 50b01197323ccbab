#pragma once

#include "platform/ForwardingFileSystem.h"

#include <QDir>
#include <QSet>
#include <algorithm>

namespace zorbin::test {

// The real file system, except that removing, copying to, or writing the paths in
// `failingPaths` fails as a file held open by another program would, and so does the commit of
// a replacement of the paths in `failingCommits` (after the new content was written).
class FaultyFileSystem final : public ForwardingFileSystem
{
public:
    Status makeFolder(const QString &path) override
    {
        return fails(path) ? failure(path) : ForwardingFileSystem::makeFolder(path);
    }
    Status removeFile(const QString &path) override
    {
        return fails(path) ? failure(path) : ForwardingFileSystem::removeFile(path);
    }
    Status copyFile(const QString &from, const QString &to) override
    {
        return fails(to) ? failure(to) : ForwardingFileSystem::copyFile(from, to);
    }
    Result<std::unique_ptr<QIODevice>> openForWriting(const QString &path) override
    {
        return fails(path) ? failure(path) : ForwardingFileSystem::openForWriting(path);
    }
    Result<std::unique_ptr<QIODevice>> openForAppending(const QString &path) override
    {
        return fails(path) ? failure(path) : ForwardingFileSystem::openForAppending(path);
    }

    Result<std::unique_ptr<FileReplacement>> replaceWhole(const QString &path) override
    {
        auto replacement = fails(path) ? failure(path) : ForwardingFileSystem::replaceWhole(path);
        if (!replacement || !listed(failingCommits, path))
            return replacement;
        auto failing = std::make_unique<FailingCommit>();
        failing->inner = std::move(replacement).value();
        failing->path = path;
        return std::unique_ptr<FileReplacement>(std::move(failing));
    }

    QSet<QString> failingPaths;
    QSet<QString> failingCommits;

private:
    // A replacement whose commit fails after the new content was written: the content goes.
    struct FailingCommit final : FileReplacement
    {
        std::unique_ptr<FileReplacement> inner;
        QString path;
        QIODevice &device() override { return inner->device(); }
        Status commit() override { return inner->cancel(), failure(path); }
        void cancel() override { inner->cancel(); }
    };

    // One file however its path is spelled: on Windows "c:/a\\b" and "c:\\a\\b" are one.
    static QString sameFile(const QString &path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); }
    static bool listed(const QSet<QString> &paths, const QString &path)
    {
        return std::any_of(paths.cbegin(), paths.cend(), [&path](const QString &listedPath) {
            return sameFile(listedPath) == sameFile(path);
        });
    }
    bool fails(const QString &path) const { return listed(failingPaths, path); }
    static Status failure(const QString &path)
    {
        return Status::fault(QStringLiteral("The file %1 is in use by another program.").arg(path));
    }
};

} // namespace zorbin::test
