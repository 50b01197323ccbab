#include "platform/BlockFile.h"

#include "platform/WriteFailure.h"

#include <QFileDevice>
#include <cerrno>

namespace zorbin {
namespace {

constexpr qsizetype BlockSize = 256 * 1024;

} // namespace

BlockFile::BlockFile(QIODevice &device, QString path) : m_device(device), m_path(std::move(path))
{
    m_bytes.reserve(BlockSize + 4096);
}

void BlockFile::append(QByteArrayView bytes)
{
    m_bytes.append(bytes.data(), bytes.size());
    flushIfFull();
}

void BlockFile::flushIfFull()
{
    if (m_bytes.size() >= BlockSize)
        flush();
}

void BlockFile::flush()
{
    if (m_status && !m_bytes.isEmpty()) {
        errno = 0;
        const qint64 written = m_device.write(m_bytes);
        if (written == m_bytes.size())
            m_bytesWritten += written;
        else
            m_status = writeFailure(m_path, systemReason(errno, m_path, m_device.errorString()));
    }
    // truncate, not clear: the block keeps its room for the next bytes.
    m_bytes.truncate(0);
}

Status BlockFile::finish()
{
    flush();
    if (auto *file = qobject_cast<QFileDevice *>(&m_device); file && m_status) {
        errno = 0;
        if (!file->flush())
            m_status = writeFailure(m_path, systemReason(errno, m_path, file->errorString()));
    }
    return m_status;
}

} // namespace zorbin
