/*
 * Gathers written bytes into blocks of 256 KiB and hands each block to the device in one write,
 * keeping the first failure. Without a device, the object only gathers the whole file for take().
 * writeWhole does a single write and flush for bytes that are already complete.
 */
#include "platform/BlockFile.h"

#include "common/ByteAppend.h"
#include "platform/WriteFailure.h"

#include <QFileDevice>
#include <cerrno>

namespace zorbin {
namespace {

constexpr qsizetype BlockSize = 256 * 1024;

} // namespace

BlockFile::BlockFile(QIODevice &device, QString path) : m_device(&device), m_path(std::move(path))
{
    // With room for a block plus 4096 bytes, an append that carries the block up to 4096 bytes
    // past BlockSize needs no new allocation before it is flushed.
    m_bytes.reserve(BlockSize + 4096);
}

BlockFile::BlockFile(QString path, qsizetype expected) : m_device(nullptr), m_path(std::move(path))
{
    m_bytes.reserve(expected);
}

void BlockFile::append(QByteArrayView bytes)
{
    appendBytes(m_bytes, bytes);
    flushIfFull();
}

void BlockFile::flushIfFull()
{
    if (m_device && m_bytes.size() >= BlockSize)
        flush();
}

void BlockFile::flush()
{
    if (!m_device) {
        // Nothing goes anywhere; the count reports the bytes gathered so far.
        m_bytesWritten = m_bytes.size();
        return;
    }
    // After a failure the block is still emptied below, so every later write is dropped.
    if (m_status && !m_bytes.isEmpty()) {
        // Cleared so that systemReason reads the error of this write alone.
        errno = 0;
        const qint64 written = m_device->write(m_bytes);
        if (written == m_bytes.size())
            m_bytesWritten += written;
        else
            m_status = writeFailure(m_path, systemReason(errno, m_path, m_device->errorString()));
    }
    // truncate, not clear: the block keeps its room for the next bytes.
    m_bytes.truncate(0);
}

Status BlockFile::finish()
{
    flush();
    // Only a file device buffers on its own side and needs its own flush; the flush is skipped
    // once a write has already failed.
    if (auto *file = qobject_cast<QFileDevice *>(m_device); file && m_status) {
        errno = 0;
        if (!file->flush())
            m_status = writeFailure(m_path, systemReason(errno, m_path, file->errorString()));
    }
    return m_status;
}

Status writeWhole(QIODevice &device, const QString &path, QByteArrayView bytes)
{
    errno = 0;
    if (device.write(bytes.data(), bytes.size()) != bytes.size())
        return writeFailure(path, systemReason(errno, path, device.errorString()));
    if (auto *file = qobject_cast<QFileDevice *>(&device)) {
        errno = 0;
        if (!file->flush())
            return writeFailure(path, systemReason(errno, path, file->errorString()));
    }
    return Status::ok();
}

} // namespace zorbin
