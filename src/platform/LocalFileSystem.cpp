/*
 * Implements FileSystem on this machine's disk through Qt, with a copy that skips syncing to disk.
 * On Linux that copy uses open/sendfile/read/write, and elsewhere a QFile stream. Whole-file
 * replacement is delegated to replaceLocalFile. Failures become Hebrew sentences that name the
 * native path and the system's reason; the reason is taken from errno, which each step clears
 * first.
 */
#include "platform/FileSystem.h"
#include "platform/LocalReplacement.h"
#include "platform/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>
#endif

namespace zorbin {
namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// errno is read when this is called, so a caller must build the failure before any other call can
// change errno, as the open failure of the target does before closing the source.
Status copyFailure(const QString &from, const QString &to, const QString &failing, const QString &deviceText)
{
    return Status::fault(QStringLiteral("לא ניתן להעתיק את הקובץ %1 אל %2: %3")
                             .arg(native(from), native(to), systemReason(errno, failing, deviceText)));
}

#ifdef Q_OS_LINUX
// The content of `from` into a new file `to` by the system's own calls, a few a file (a catalog
// copies thousands of pictures), without waiting for the disk; a copy cut short is removed.
Status copyContent(const QString &from, const QString &to)
{
    // Encoded the way Qt encodes names for the file system, so the system calls see the same file
    // QFile would.
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    errno = 0;
    const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return copyFailure(from, to, from, {});
    // Created with mode 0666, which the process's umask narrows.
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        const Status failed = copyFailure(from, to, to, {});
        ::close(in);
        return failed;
    }
    Status copied = Status::ok();
    bool inKernel = true; // sendfile, until the system says it cannot copy these files so
    char block[64 * 1024];
    for (;;) {
        errno = 0;
        // With a null offset, sendfile moves up to 1 GiB a call and advances the source's
        // position; the loop ends when a call returns 0 at the end of the source.
        ssize_t moved = inKernel ? ::sendfile(out, in, nullptr, 1 << 30) : ::read(in, block, sizeof block);
        // EINVAL or ENOSYS means sendfile cannot serve this pair of files; the same step is
        // retried with read and write, since nothing has moved yet.
        if (moved < 0 && inKernel && (errno == EINVAL || errno == ENOSYS)) {
            inKernel = false;
            continue;
        }
        // A write that takes fewer bytes than were read counts as a failure.
        if (moved > 0 && !inKernel && ::write(out, block, static_cast<std::size_t>(moved)) != moved)
            moved = -1;
        if (moved < 0)
            copied = copyFailure(from, to, to, {});
        if (moved <= 0)
            break;
    }
    ::close(in);
    // Closing the target can report a write error late; it is recorded only when no earlier
    // failure was.
    if (::close(out) != 0 && copied)
        copied = copyFailure(from, to, to, {});
    // A copy cut short is removed, so a half-written picture is never left under the target name.
    if (!copied)
        ::unlink(target.constData());
    return copied;
}
#else
// A plain stream copy: QFile::copy syncs every copy to the disk, which makes the thousand
// pictures of a catalog take seconds; a catalog copy needs no such guarantee.
Status copyContent(const QString &from, const QString &to)
{
    QFile source(from);
    QFile target(to);
    errno = 0;
    if (!source.open(QIODevice::ReadOnly))
        return copyFailure(from, to, source.fileName(), source.errorString());
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return copyFailure(from, to, target.fileName(), target.errorString());
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        errno = 0;
        const qint64 read = source.read(block.data(), block.size());
        // Flushing after every block makes a write error show up with its block; an error from
        // reading names the source, any other names the target.
        if (read < 0 || (read > 0 && target.write(block.constData(), read) != read) || !target.flush()) {
            const Status status = read < 0 ? copyFailure(from, to, source.fileName(), source.errorString())
                                           : copyFailure(from, to, target.fileName(), target.errorString());
            // The partly written target is removed before returning.
            target.remove();
            return status;
        }
        if (read == 0)
            return Status::ok();
    }
}
#endif

class LocalFileSystem final : public FileSystem
{
public:
    bool fileExists(const QString &path) const override
    {
        const QFileInfo info(path);
        return info.exists() && info.isFile();
    }

    bool folderExists(const QString &path) const override { return QFileInfo(path).isDir(); }

    std::optional<QString> findFile(const QString &path) const override
    {
        if (path.isEmpty())
            return std::nullopt;
        if (fileExists(path))
            return path;
#ifdef Q_OS_WIN
        // Windows names already ignore letter case, so a miss on the exact path is final.
        return std::nullopt;
#else
        const QFileInfo info(path);
        const QDir folder = info.dir();
        if (!folder.exists())
            return std::nullopt;
        const QString wanted = info.fileName();
        // Hidden and system files are included; the first name the listing gives that matches
        // regardless of case is returned, spelled as on disk.
        const auto names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                return folder.filePath(name);
        }
        return std::nullopt;
#endif
    }

    Status makeFolder(const QString &path) override
    {
        // "c:\\out\\" names the folder "out": its parent is the folder above it.
        const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(path));
        const QFileInfo info(folder);
        if (info.isDir())
            return Status::ok();
        // Only one level is made: a missing parent fails here instead of being created.
        if (!QFileInfo(info.absolutePath()).isDir())
            return Status::fault(
                QStringLiteral("לא ניתן ליצור את המחיצה %1: המחיצה שמעליה אינה קיימת.").arg(native(path)));
        if (!QDir().mkdir(folder))
            return Status::fault(QStringLiteral("לא ניתן ליצור את המחיצה %1.").arg(native(path)));
        return Status::ok();
    }

    Status removeFile(const QString &path) override
    {
        // Removed first, asked after: a run clears thousands of old pages, and they exist.
        QFile file(path);
        // A file that could not be removed but no longer exists counts as removed, and an empty
        // path is a no-op.
        if (path.isEmpty() || file.remove() || !file.exists())
            return Status::ok();
        return Status::fault(
            QStringLiteral("לא ניתן למחוק את הקובץ %1: %2").arg(native(path), file.errorString()));
    }

    Status copyFile(const QString &from, const QString &to) override
    {
        // Copying a file onto itself does nothing; otherwise removing the target would first
        // delete the source.
        if (QFileInfo(from).absoluteFilePath() == QFileInfo(to).absoluteFilePath())
            return Status::ok();
        // An existing target is removed before the copy, and a failure to remove it ends the copy
        // with that failure.
        if (const Status removed = removeFile(to); !removed)
            return removed;
        return copyContent(from, to);
    }

    QStringList fileNames(const QString &folder) const override
    {
        // Sorted by name, hidden and system files included.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    Result<std::unique_ptr<QIODevice>> openForReading(const QString &path) const override
    {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly))
            return Status::fault(
                QStringLiteral("לא ניתן לקרוא את הקובץ %1: %2").arg(native(path), file->errorString()));
        return std::unique_ptr<QIODevice>(std::move(file));
    }

    Result<std::unique_ptr<QIODevice>> openForWriting(const QString &path) override
    {
        return open(path, QIODevice::WriteOnly | QIODevice::Truncate);
    }

    Result<std::unique_ptr<QIODevice>> openForAppending(const QString &path) override
    {
        return open(path, QIODevice::WriteOnly | QIODevice::Append);
    }

    Result<std::unique_ptr<FileReplacement>> replaceWhole(const QString &path) override
    {
        return replaceLocalFile(path);
    }

private:
    // errno is cleared so the failure carries this open's reason; the caller owns and closes the
    // returned QFile.
    static Result<std::unique_ptr<QIODevice>> open(const QString &path, QIODevice::OpenMode mode)
    {
        auto file = std::make_unique<QFile>(path);
        errno = 0;
        if (!file->open(mode))
            return writeFailure(path, systemReason(errno, path, file->errorString()));
        return std::unique_ptr<QIODevice>(std::move(file));
    }
};

} // namespace

FileSystem &localFileSystem()
{
    // One instance for the process, made on the first call.
    static LocalFileSystem instance;
    return instance;
}

} // namespace zorbin
