#pragma once

#include "platform/ForwardingFileSystem.h"

#include <QSet>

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
        if (!replacement || !failingCommits.contains(path))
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

    bool fails(const QString &path) const { return failingPaths.contains(path); }
    static Status failure(const QString &path)
    {
        return Status::fault(QStringLiteral("The file %1 is in use by another program.").arg(path));
    }
};

} // namespace zorbin::test
