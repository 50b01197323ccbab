#pragma once

#include "publish/Transport.h"

#include <QCryptographicHash>
#include <QFile>
#include <functional>

namespace zorbin {

// Bytes in memory on their way to the host: the record, the journal.
class OutgoingBytes final : public Outgoing
{
public:
    explicit OutgoingBytes(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    Result<qint64> read(char *into, qint64 most) override;

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

// A local file on its way to the host, opened at its first read and closed after its last, its
// bytes counted and hashed as they are read: what the host got, for the record.
class OutgoingFile final : public Outgoing
{
public:
    // `reading`, when given, is told the bytes read so far after each read.
    explicit OutgoingFile(const QString &source, std::function<void(qint64 read)> reading = {});
    Result<qint64> read(char *into, qint64 most) override;

    qint64 bytesRead() const { return m_read; }
    // The record's hash of the bytes read (recordHash()); whole once read() returned 0.
    QByteArray hash() const;

private:
    QFile m_file;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_read = 0;
    bool m_ended = false;
    std::function<void(qint64)> m_reading;
};

// Places `bytes` as the file `path` on the host, written and placed (Transport::startPlacing()),
// while nothing else is under way, and waits for it.
Status placeBytes(Transport &host, const QString &path, const QByteArray &bytes);

} // namespace zorbin
