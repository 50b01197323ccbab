/*
 * Builds a windows-1255 text file in one of three modes. It is written to a device opened through
 * FileSystem, built in memory and handed to a WriteBehind at close(), or built in memory and kept
 * for takeContent(). Every factory first checks that the encoder can be made, so a missing
 * converter fails before any file is touched. Text goes through the encoder into BlockFile's
 * pending bytes, and each call that appends ready-made bytes first finishes the encoder.
 */
#include "platform/Windows1255Writer.h"

#include "platform/FileSystem.h"
#include "platform/HtmlReference.h"
#include "platform/WriteBehind.h"
#include "platform/WriteFailure.h"

namespace zorbin {
namespace {

// Without the converter the old file would be replaced by an empty one.
Status converterPresent(const QString &path)
{
    if (Windows1255Encoder().isValid())
        return Status::ok();
    return writeFailure(path, QStringLiteral("הממיר windows-1255 של ICU חסר במערכת"));
}

} // namespace

Result<std::unique_ptr<Windows1255Writer>> Windows1255Writer::create(FileSystem &files, const QString &path)
{
    if (const Status present = converterPresent(path); !present)
        return present;
    // The old file is deleted before opening; a failure to delete ends create() with that status
    // and no device.
    if (const Status removed = files.removeFile(path); !removed)
        return removed;
    auto device = files.openForWriting(path);
    if (!device)
        return device.status();
    return std::unique_ptr<Windows1255Writer>(new Windows1255Writer(std::move(device).value(), path));
}

Result<std::unique_ptr<Windows1255Writer>> Windows1255Writer::behind(WriteBehind &behind, const QString &path)
{
    if (const Status present = converterPresent(path); !present)
        return present;
    // The in-memory buffer starts at the size of the last file handed to `behind`.
    return std::unique_ptr<Windows1255Writer>(new Windows1255Writer(&behind, path, behind.usualSize()));
}

Result<std::unique_ptr<Windows1255Writer>> Windows1255Writer::inMemory(const QString &path,
                                                                       qsizetype expected)
{
    if (const Status present = converterPresent(path); !present)
        return present;
    return std::unique_ptr<Windows1255Writer>(new Windows1255Writer(nullptr, path, expected));
}

Windows1255Writer::Windows1255Writer(std::unique_ptr<QIODevice> device, QString path)
    : m_device(std::move(device)), m_file(*m_device, std::move(path)), m_behind(nullptr), m_open(true)
{}

Windows1255Writer::Windows1255Writer(WriteBehind *behind, QString path, qsizetype expected)
    : m_file(std::move(path), expected), m_behind(behind), m_open(true)
{}

Windows1255Writer::~Windows1255Writer()
{
    if (isOpen())
        (void)close();
}

void Windows1255Writer::write(QStringView text)
{
    m_encoder.encode(text, m_file.pending());
    m_file.flushIfFull();
}

void Windows1255Writer::writeLine(QStringView text)
{
    m_encoder.encode(text, m_file.pending());
    endLine();
}

void Windows1255Writer::endLine()
{
    writeEncoded("\r\n");
}

void Windows1255Writer::writeEscaped(QStringView text)
{
    QByteArray &bytes = m_file.pending();
    const qsizetype size = text.size();
    qsizetype run = 0;
    // Each character that has a reference ends a run. The run before it is encoded, the encoder is
    // finished, and the reference is appended as bytes. For "a<b", "a" is encoded, the reference
    // follows, and run becomes 2.
    for (qsizetype i = 0; i < size; ++i) {
        const QLatin1StringView reference = htmlReference(text[i].unicode());
        if (reference.isEmpty())
            continue;
        m_encoder.encode(text.sliced(run, i - run), bytes);
        m_encoder.finish(bytes);
        bytes.append(reference.data(), reference.size());
        run = i + 1;
    }
    // This is the text after the last reference, or all of it when there was none.
    m_encoder.encode(text.sliced(run), bytes);
    m_file.flushIfFull();
}

void Windows1255Writer::writeEncoded(QByteArrayView bytes)
{
    // Encoded bytes never start with the second half of a surrogate pair.
    m_encoder.finish(m_file.pending());
    m_file.append(bytes);
}

Status Windows1255Writer::close()
{
    // A second close(), including the destructor's, only reports the file's status and writes
    // nothing again.
    if (!isOpen())
        return m_file.status();
    m_open = false;
    m_encoder.finish(m_file.pending());
    const Status finished = m_file.finish();
    if (m_device)
        m_device->close();
    // A file written directly, one kept for takeContent(), or one whose finish failed is not
    // handed over.
    if (!m_behind || !finished)
        return finished;
    // The result is WriteBehind::put()'s, so it can report an earlier file's failure.
    return m_behind->put(path(), m_file.take());
}

} // namespace zorbin
