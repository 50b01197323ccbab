/*
 * Feeds bytes to the transport through the Outgoing interface: OutgoingBytes from memory,
 * OutgoingFile from disk with a running hash and progress. placeBytes drives a single placing from
 * start until the transport reports it done.
 */
#include "publish/OutgoingFiles.h"

#include "publish/LocalSite.h"

#include <QDir>
#include <cstring>

namespace zorbin {

Result<qint64> OutgoingBytes::read(char *into, qint64 most)
{
    // Returns 0 once every byte has been given, which ends the transfer.
    const qint64 size = std::min(most, m_bytes.size() - m_read);
    std::memcpy(into, m_bytes.constData() + m_read, size_t(size));
    m_read += size;
    return size;
}

OutgoingFile::OutgoingFile(const QString &source, std::function<void(qint64)> reading)
    : m_file(source), m_reading(std::move(reading))
{}

Result<qint64> OutgoingFile::read(char *into, qint64 most)
{
    if (m_ended)
        return qint64(0);
    // Opened only at the first read, so files waiting to be sent hold no descriptor; a failed open
    // is reported through the read fault below.
    if (!m_file.isOpen())
        m_file.open(QIODevice::ReadOnly);
    const qint64 got = m_file.isOpen() ? m_file.read(into, most) : -1;
    if (got < 0)
        return Status::fault(QStringLiteral("לא ניתן לקרוא את הקובץ %1 כדי לשלוח אותו: %2.")
                                 .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
    // Only the bytes actually read are hashed, so hash() matches what the host got.
    m_hash.addData(QByteArrayView(into, got));
    m_read += got;
    if (got == 0) { // read whole: no descriptor held while the placing waits for the host
        m_ended = true;
        m_file.close();
    }
    // Also called after the final read of 0 bytes.
    if (m_reading)
        m_reading(m_read);
    return got;
}

QByteArray OutgoingFile::hash() const
{
    return recordHash(m_hash.resultView().toByteArray());
}

Status placeBytes(Transport &host, const QString &path, const QByteArray &bytes)
{
    OutgoingBytes source(bytes);
    // Tag 0 is used because this is the only transfer under way.
    host.startPlacing(0, path, source);
    for (;;) {
        auto ended = host.collect(1000);
        if (!ended)
            return ended.status();
        for (const Transport::Ended &end : ended.value()) {
            // When the bytes are written, the placing is asked for with place(); the next end that
            // is not Written ends the wait.
            if (end.outcome == Transport::Outcome::Written)
                host.place(end.tag);
            else
                return Status::ok();
        }
    }
}

} // namespace zorbin
