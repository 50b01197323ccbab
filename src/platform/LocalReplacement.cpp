/*
 * Saves a file all or nothing. The writer's bytes go in 256 KiB blocks to a hidden temporary file
 * beside the target. commit() writes the last block and flushes, gives the temporary file the
 * target's permissions, and renames it over the target. A failed write, a failed commit, a cancel,
 * or destruction without commit removes the temporary file. replaceLocalFile creates and starts
 * the replacement, and moveReplacing is its rename, worded with the system's message.
 */
#include "platform/LocalReplacement.h"

#include "platform/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace zorbin {
namespace {

constexpr qsizetype BlockSize = 256 * 1024;

// The device the writer sees: it gathers the bytes into blocks and hands each to the temporary
// file, so that errno tells why a block did not go whole.
class ReplacementDevice final : public QIODevice
{
public:
    explicit ReplacementDevice(QString path) : m_path(std::move(path)) {}
    ~ReplacementDevice() override { cancel(); }

    Status start()
    {
        const QFileInfo target(m_path);
        // An existing file's permissions are set at commit(); until then the content is its owner's.
        const bool replaces = target.exists();
        // Up to 100 random names are tried, such as ".report.pdf.0000002a.tmp" for the value 0x2a;
        // NewOnly fails with EEXIST when a name is taken, and any other error stops the attempts.
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_file.setFileName(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                               QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                             QLatin1Char('0')));
            errno = 0;
            // While it replaces a file, the temporary file is readable and writable by its owner
            // alone; a new file gets the default permissions.
            const bool created = replaces
                                     ? m_file.open(WriteOnly | NewOnly, QFile::ReadOwner | QFile::WriteOwner)
                                     : m_file.open(WriteOnly | NewOnly);
            if (created) {
                // The device is opened too, so that the writer's writes reach writeData.
                open(WriteOnly);
                return Status::ok();
            }
            if (errno != EEXIST)
                break;
        }
        return writeFailure(m_path, systemReason(errno, m_path, m_file.errorString()));
    }

    Status commit()
    {
        // The last, partial block goes out only while no earlier block has failed.
        if (m_failure.isEmpty() && writeBlock()) {
            errno = 0;
            if (!m_file.flush())
                m_failure = systemReason(errno, m_path, m_file.errorString());
        }
        if (!m_failure.isEmpty()) {
            cancel();
            return writeFailure(m_path, m_failure);
        }
        close();
        m_file.close();
        // The permissions are read from the file being replaced, just before the rename.
        if (QFileInfo::exists(m_path))
            (void)m_file.setPermissions(QFile::permissions(m_path));
        // On a failed rename the temporary file is removed and the target stays as it was.
        if (const Status moved = moveReplacing(m_file.fileName(), m_path); !moved) {
            (void)m_file.remove();
            return moved;
        }
        return Status::ok();
    }

    void cancel()
    {
        close();
        // After commit() the temporary file is closed, so the destructor's cancel() leaves the
        // renamed file alone.
        if (m_file.isOpen()) {
            m_file.close();
            (void)m_file.remove();
        }
    }

protected:
    // The device is for writing only, so every read fails.
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 size) override
    {
        // Once a block has failed, every later write fails as well.
        if (!m_failure.isEmpty())
            return -1;
        m_block.append(data, size);
        // Bytes that are only gathered still count as taken in full.
        if (m_block.size() >= BlockSize && !writeBlock())
            return -1;
        return size;
    }

private:
    bool writeBlock()
    {
        errno = 0;
        const qint64 written = m_file.write(m_block);
        if (written != m_block.size()) {
            m_failure = systemReason(errno, m_path, m_file.errorString());
            // Set on the device, so a writer that checks errorString() sees the system's reason.
            setErrorString(m_failure);
            return false;
        }
        // Truncating keeps the block's allocated room for the next bytes.
        m_block.truncate(0);
        return true;
    }

    QString m_path;
    QFile m_file; // the temporary file
    QByteArray m_block;
    QString m_failure; // why a block did not go whole; empty while every write did
};

class LocalReplacement final : public FileReplacement
{
public:
    explicit LocalReplacement(const QString &path) : m_device(path) {}

    Status start() { return m_device.start(); }
    QIODevice &device() override { return m_device; }
    Status commit() override { return m_device.commit(); }
    void cancel() override { m_device.cancel(); }

private:
    ReplacementDevice m_device;
};

} // namespace

Result<std::unique_ptr<FileReplacement>> replaceLocalFile(const QString &path)
{
    auto replacement = std::make_unique<LocalReplacement>(path);
    // When start fails, the replacement is destroyed here; no temporary file was created, so its
    // cancel removes nothing.
    if (const Status started = replacement->start(); !started)
        return started;
    return std::unique_ptr<FileReplacement>(std::move(replacement));
}

Status moveReplacing(const QString &from, const QString &to)
{
    std::error_code error;
    // The standard rename replaces an existing file at `to` instead of failing.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), error);
    if (error)
        return Status::fault(QStringLiteral("לא ניתן להעביר את הקובץ %1 אל %2: %3")
                                 .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to),
                                      QString::fromLocal8Bit(error.message())));
    return Status::ok();
}

} // namespace zorbin
