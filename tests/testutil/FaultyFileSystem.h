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
        return std::unique_ptr<FileReplacement>(new FailingCommit(std::move(replacement).value(), path));
    }

    QSet<QString> failingPaths;
    QSet<QString> failingCommits;

private:
    class FailingCommit final : public FileReplacement
    {
    public:
        FailingCommit(std::unique_ptr<FileReplacement> inner, QString path)
            : m_inner(std::move(inner)), m_path(std::move(path))
        {}
        QIODevice &device() override { return m_inner->device(); }
        Status commit() override
        {
            m_inner->cancel();
            return failure(m_path);
        }
        void cancel() override { m_inner->cancel(); }

    private:
        std::unique_ptr<FileReplacement> m_inner;
        QString m_path;
    };

    bool fails(const QString &path) const { return failingPaths.contains(path); }
    static Status failure(const QString &path)
    {
        return Status::fault(QStringLiteral("The file %1 is in use by another program.").arg(path));
    }
};

} // namespace zorbin::test
