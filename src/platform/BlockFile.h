#pragma once

#include "common/Status.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <utility>

namespace zorbin {

// The bytes of a file being written, gathered and handed to its device in large blocks, so that
// the system calls cost little next to making the text. The device, open for writing, belongs
// to the caller and must outlive this object; the caller closes or commits it after finish().
//
// The first failure to write is kept and every later write is dropped; finish() reports it.
//
// Without a device, the bytes are gathered whole, for a writer that hands the file over at its
// end (take()); nothing fails then.
class BlockFile
{
public:
    BlockFile(QIODevice &device, QString path);
    // Gathers the file whole, with room for `expected` bytes from the start.
    BlockFile(QString path, qsizetype expected);
    BlockFile(const BlockFile &) = delete;
    BlockFile &operator=(const BlockFile &) = delete;

    // The bytes not yet handed to the device, for a writer that appends to them in place; it
    // calls flushIfFull() after.
    QByteArray &pending() { return m_bytes; }
    void flushIfFull();
    void append(QByteArrayView bytes);

    // Whether every write so far reached the device; the first failure.
    bool isOk() const { return m_status.isOk(); }
    const Status &status() const { return m_status; }
    // Hands what is held to the device and flushes it: the first failure, if any.
    Status finish();
    // The bytes gathered, for a file without a device; nothing is held after.
    QByteArray take() { return std::move(m_bytes); }

    const QString &path() const { return m_path; }
    // Bytes handed to the device so far.
    qint64 bytesWritten() const { return m_bytesWritten; }

private:
    void flush();

    QIODevice *m_device; // none: the bytes are gathered whole
    QString m_path;
    QByteArray m_bytes;
    Status m_status;
    qint64 m_bytesWritten = 0;
};

// Writes `bytes` to `device` (open for writing) at once and flushes it: the failure worded as a
// BlockFile words it, naming `path`.
Status writeWhole(QIODevice &device, const QString &path, QByteArrayView bytes);

} // namespace zorbin
