#pragma once

#include "common/Status.h"
#include "platform/BlockFile.h"
#include "platform/Windows1255Encoder.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <memory>

namespace zorbin {

class FileSystem;
class WriteBehind;

// A text file of the catalog, written line by line in windows-1255, every line ended by
// carriage return and line feed (see Windows1255Encoder for characters the code page lacks).
//
// Text is encoded as it comes and the bytes handed to the file in large blocks (see BlockFile for
// failures). A writer destroyed without close() closes the file, ignoring failures.
class Windows1255Writer
{
public:
    // Deletes a file of that name and creates it anew through `files`.
    static Result<std::unique_ptr<Windows1255Writer>> create(FileSystem &files, const QString &path);
    // A file that is made in memory and handed to `behind` whole at close(): for the many
    // small files of a run. Failures to write it come from `behind`: at close(), or later.
    static Result<std::unique_ptr<Windows1255Writer>> behind(WriteBehind &behind, const QString &path);
    // A file that is made in memory only, `expected` bytes long or so, for takeContent() after
    // close(): for a file that may be written later, or not at all.
    static Result<std::unique_ptr<Windows1255Writer>> inMemory(const QString &path, qsizetype expected);

    ~Windows1255Writer();
    Windows1255Writer(const Windows1255Writer &) = delete;
    Windows1255Writer &operator=(const Windows1255Writer &) = delete;

    // Text without a line end.
    void write(QStringView text);
    // Text and a line end.
    void writeLine(QStringView text);
    // A line end.
    void endLine();
    // Text of a working-database value: markup characters go in as their references (see
    // htmlReference), so that the value can neither break the page nor add markup to it.
    void writeEscaped(QStringView text);
    // Bytes already in the code page, such as the fixed parts of a page encoded once a run.
    void writeEncoded(QByteArrayView bytes);

    // Whether every write so far reached the file.
    bool isOk() const { return m_file.isOk(); }
    bool isOpen() const { return m_open; }
    // Writes what is held and closes the file: the first failure, if any (for a file written
    // behind, the first of those handed over so far).
    Status close();
    // The bytes of a file made in memory only, after close().
    QByteArray takeContent() { return m_file.take(); }

    const QString &path() const { return m_file.path(); }
    // Bytes handed to the file so far.
    qint64 bytesWritten() const { return m_file.bytesWritten(); }

private:
    Windows1255Writer(std::unique_ptr<QIODevice> device, QString path);
    Windows1255Writer(WriteBehind *behind, QString path, qsizetype expected);
    Windows1255Encoder m_encoder;
    std::unique_ptr<QIODevice> m_device; // none for a file made in memory
    BlockFile m_file;
    WriteBehind *m_behind; // where a file made in memory goes at close(); none: it stays there
    bool m_open;
};

} // namespace zorbin
