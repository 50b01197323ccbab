/*
 * Speaks SFTP version 3 over an SshConnection, with any number of requests under way at once. Each
 * request is built as a Packet, given the next id, appended to a queue of send blocks, and its
 * Answer is stored under that id. turn() drives everything: it pushes queued blocks to the
 * connection, pulls in whatever arrived, and lets takeReplies() split the stream into
 * length-prefixed replies. The first reply is read as the version reply and later ones as answers,
 * each parsed by Reader and handed once to the answer stored for its id.
 */
#include "publish/SftpClient.h"

#include "publish/SshConnection.h"

#include <QtEndian>

namespace zorbin {
namespace {

// The requests' numbers.
enum Request : quint8 {
    Init = 1,
    Version = 2,
    Open = 3,
    Close = 4,
    Read = 5,
    Write = 6,
    OpenFolder = 11,
    ReadFolder = 12,
    Remove = 13,
    MakeFolder = 14,
    Stat = 17,
    Rename = 18,
    Extended = 200,
};

// The bytes sent to the connection at once: one channel packet (32 KB) at most.
constexpr qsizetype BlockSize = 32 * 1024;
// The longest reply taken: OpenSSH's own limit, with room.
constexpr quint32 LongestReply = 512 * 1024;
// How long the server may say nothing while replies are awaited, in milliseconds.
constexpr qint64 SilenceLimit = 60000;
// FolderBits and TypeBits are octal: attributes() masks the permissions with TypeBits, and a path
// is a folder only when the result equals FolderBits.
constexpr quint32 FolderBits = 0040000;
constexpr quint32 TypeBits = 0170000;
// The same bit that attributes() tests is sent with an open for writing, followed by
// ReadWriteByOwner as the new file's permissions.
constexpr quint32 PermissionsAttribute = 0x4;
constexpr quint32 ReadWriteByOwner = 0644;

// The fields of a reply, read in turn; a field past its end leaves the reader failed.
class Reader
{
public:
    // The reader does not copy the bytes, so `data` must outlive it.
    Reader(const char *data, qint64 size) : m_data(data), m_left(size) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_left == 0; }
    // take() moves m_data past the field first, so the field's bytes sit just behind m_data; a
    // failed take gives 0.
    quint8 byte() { return take(1) ? quint8(m_data[-1]) : 0; }
    quint32 number() { return take(4) ? qFromBigEndian<quint32>(m_data - 4) : 0; }
    quint64 longNumber() { return take(8) ? qFromBigEndian<quint64>(m_data - 8) : 0; }
    QByteArray string()
    {
        // A length longer than the bytes left fails the reader and gives an empty array: for
        // example, a length of 10 with 6 bytes left.
        const quint32 length = number();
        return take(length) ? QByteArray(m_data - length, qsizetype(length)) : QByteArray();
    }
    // A file's attributes: its permissions' type bits, or 0 when they are not told.
    quint32 attributes()
    {
        // Every optional field that the flags announce is read past so that later fields line up,
        // but only the permissions are kept.
        const quint32 flags = number();
        quint32 permissions = 0;
        if (flags & 0x1)
            longNumber(); // size
        if (flags & 0x2)
            number(), number(); // owner and group
        if (flags & PermissionsAttribute)
            permissions = number();
        if (flags & 0x8)
            number(), number(); // times
        if (flags & 0x80000000) {
            // The loop also stops once the reader fails, so a huge count on a short reply cannot
            // spin.
            for (quint32 count = number(); count > 0 && m_ok; --count)
                string(), string();
        }
        // For example, permissions 040755 masked with 0170000 give 040000, which is FolderBits.
        return permissions & TypeBits;
    }

private:
    bool take(quint64 size)
    {
        // The size is compared as 64 bits, so a 32-bit length near its maximum cannot wrap. Once
        // failed, every later take fails, so a caller can check ok() just once at the end.
        if (!m_ok || size > quint64(m_left))
            return m_ok = false;
        m_data += size;
        m_left -= qint64(size);
        return true;
    }

    const char *m_data;
    qint64 m_left;
    bool m_ok = true;
};

} // namespace

// A request on its way: its length, kind and number (filled in by request()), then its fields.
class SftpClient::Packet
{
public:
    // Writes a placeholder length, the kind and, for every kind but Init, a placeholder id (Init
    // carries a version instead). This puts the id at byte 5, where request() overwrites it.
    explicit Packet(quint8 kind, qsizetype reserve = 64)
    {
        m_bytes.reserve(reserve);
        number(0);
        m_bytes.append(char(kind));
        if (kind != Init)
            number(0);
    }
    Packet &number(quint32 value)
    {
        char bytes[4];
        qToBigEndian(value, bytes);
        m_bytes.append(bytes, 4);
        return *this;
    }
    Packet &longNumber(quint64 value)
    {
        char bytes[8];
        qToBigEndian(value, bytes);
        m_bytes.append(bytes, 8);
        return *this;
    }
    Packet &string(QByteArrayView text)
    {
        number(quint32(text.size()));
        m_bytes.append(text.data(), text.size());
        return *this;
    }
    QByteArray take()
    {
        // The length counts everything after its own 4 bytes: a Close with a 6-byte handle is
        // 4+1+4+4+6 = 19 bytes, so the length is 15.
        qToBigEndian(quint32(m_bytes.size() - 4), m_bytes.data());
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
};

SftpClient::SftpClient(SshConnection &connection) : m_connection(connection)
{
    // Started here so that hasExpired() in turn() always reads a running timer.
    m_heard.start();
}

Status SftpClient::start(const QString &doing)
{
    // Init goes straight to the queue, without an id or an answer; its reply goes to
    // takeVersion().
    queue(Packet(Init).number(3).take());
    // Init registers no answer, so the silence limit in turn() does not cover this wait unless
    // other requests are already awaited.
    while (!m_started) {
        if (Status turned = turn(100, doing); !turned)
            return turned;
    }
    return Status::ok();
}

quint32 SftpClient::request(Packet &&packet, Answer answer)
{
    // Ids start at 1 and grow by one for each request.
    const quint32 id = m_nextId++;
    if (m_answers.empty())
        m_heard.restart(); // the silence counts from the first request awaited
    QByteArray bytes = packet.take();
    qToBigEndian(id, bytes.data() + 5);
    queue(bytes);
    m_answers.emplace(id, std::move(answer));
    return id;
}

// An open carries the path, the opening flags and an attribute set, which is empty (flags 0) when
// reading.
void SftpClient::open(const QByteArray &path, Opening opening, Answer answer)
{
    Packet packet(Open);
    packet.string(path).number(opening);
    if (opening == ForWriting)
        packet.number(PermissionsAttribute).number(ReadWriteByOwner);
    else
        packet.number(0);
    request(std::move(packet), std::move(answer));
}

void SftpClient::close(const QByteArray &handle, Answer answer)
{
    request(std::move(Packet(Close).string(handle)), std::move(answer));
}

void SftpClient::read(const QByteArray &handle, quint64 offset, quint32 length, Answer answer)
{
    request(std::move(Packet(Read).string(handle).longNumber(offset).number(length)), std::move(answer));
}

void SftpClient::write(const QByteArray &handle, quint64 offset, QByteArrayView bytes, Answer answer)
{
    // Reserves the header's numbers plus the handle and the data, so that building the packet does
    // not reallocate.
    Packet packet(Write, 32 + handle.size() + bytes.size());
    request(std::move(packet.string(handle).longNumber(offset).string(bytes)), std::move(answer));
}

void SftpClient::openFolder(const QByteArray &path, Answer answer)
{
    request(std::move(Packet(OpenFolder).string(path)), std::move(answer));
}

void SftpClient::readFolder(const QByteArray &handle, Answer answer)
{
    request(std::move(Packet(ReadFolder).string(handle)), std::move(answer));
}

void SftpClient::remove(const QByteArray &path, Answer answer)
{
    request(std::move(Packet(Remove).string(path)), std::move(answer));
}

void SftpClient::makeFolder(const QByteArray &path, Answer answer)
{
    // The trailing 0 is an empty attribute set.
    request(std::move(Packet(MakeFolder).string(path).number(0)), std::move(answer));
}

void SftpClient::stat(const QByteArray &path, Answer answer)
{
    request(std::move(Packet(Stat).string(path)), std::move(answer));
}

void SftpClient::rename(const QByteArray &from, const QByteArray &to, Answer answer)
{
    request(std::move(Packet(Rename).string(from).string(to)), std::move(answer));
}

// The extension's reply comes as a status reply, handled like any other.
void SftpClient::renameOver(const QByteArray &from, const QByteArray &to, Answer answer)
{
    request(std::move(Packet(Extended).string("posix-rename@openssh.com").string(from).string(to)),
            std::move(answer));
}

void SftpClient::queue(const QByteArray &packet)
{
    // m_unsent counts every queued byte and falls only as the connection takes them.
    m_unsent += packet.size();
    // A packet joins the last block only if that block is not the front one whose sending began
    // and the sum stays within BlockSize. For example, a 30 KB block plus a 4 KB packet starts a
    // new block. A packet larger than BlockSize gets a block of its own, which sendQueued() sends
    // in slices.
    const bool growable = !m_blocks.empty() && (m_blocks.size() > 1 || !m_frontTried);
    if (growable && m_blocks.back().size() + packet.size() <= BlockSize)
        m_blocks.back().append(packet);
    else
        m_blocks.push_back(packet);
}

// What the connection took, or its failure's code.
qint64 SftpClient::sendQueued()
{
    // Stops as soon as the connection takes nothing. A failure returns the code, even after some
    // bytes were taken.
    qint64 sent = 0;
    while (!m_blocks.empty()) {
        const QByteArray &front = m_blocks.front();
        m_frontTried = true;
        const qint64 taken = m_connection.send(front.constData() + m_frontSent,
                                               std::min<qint64>(front.size() - m_frontSent, BlockSize));
        if (taken <= 0)
            return taken < 0 ? taken : sent;
        sent += taken;
        m_unsent -= taken;
        m_frontSent += taken;
        // When the front block is wholly sent, the next block becomes the front and may still grow
        // until a send of it begins.
        if (m_frontSent == front.size()) {
            m_blocks.pop_front();
            m_frontSent = 0;
            m_frontTried = false;
        }
    }
    return sent;
}

// What came, or the connection's failure's code.
qint64 SftpClient::receive()
{
    // Reads until the connection has nothing more, appending everything to m_received.
    qint64 got = 0;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 read = m_connection.receive(buffer, sizeof buffer);
        if (read <= 0)
            return read < 0 ? read : got;
        m_received.append(buffer, read);
        got += read;
    }
}

Status SftpClient::turn(int timeout, const QString &doing)
{
    // Sends first, then receives, then hands out replies. Answers may queue new requests, which
    // the next turn sends.
    const qint64 sent = sendQueued();
    if (sent < 0)
        return m_connection.faultOf(int(sent), doing);
    const qint64 got = receive();
    if (got < 0)
        return m_connection.faultOf(int(got), doing);
    if (got > 0)
        m_heard.restart();
    if (!takeReplies())
        return m_connection.fault(TransferFault::Other, doing);
    // Waits only when nothing moved, so a busy turn returns at once; a timeout of 0 never waits
    // and never times out. The wait is told whether queued bytes remain.
    if (sent == 0 && got == 0 && timeout > 0) {
        if (!m_answers.empty() && m_heard.hasExpired(SilenceLimit))
            return m_connection.fault(TransferFault::TimedOut, doing);
        m_connection.wait(!m_blocks.empty(), timeout);
    }
    return Status::ok();
}

// Hands every whole reply received to its answer; false when the bytes are not SFTP.
bool SftpClient::takeReplies()
{
    while (m_received.size() - m_receivedTaken >= 4) {
        const char *at = m_received.constData() + m_receivedTaken;
        const quint32 length = qFromBigEndian<quint32>(at);
        // A length of zero or beyond LongestReply means the stream is not SFTP, and the whole turn
        // fails.
        if (length == 0 || length > LongestReply)
            return false;
        // A reply not yet wholly received stays for a later turn.
        if (m_received.size() - m_receivedTaken - 4 < qint64(length))
            break;
        m_receivedTaken += 4 + length;
        if (!(m_started ? takeReply(at + 4, length) : takeVersion(at + 4, length)))
            return false;
    }
    // Consumed bytes are dropped all at once when nothing is left, or once more than 256 KB are
    // consumed, so the buffer neither grows without end nor shifts after each reply.
    if (m_receivedTaken > 0 && m_receivedTaken == m_received.size()) {
        m_received.clear();
        m_receivedTaken = 0;
    } else if (m_receivedTaken > BlockSize * 8) {
        m_received.remove(0, m_receivedTaken);
        m_receivedTaken = 0;
    }
    return true;
}

bool SftpClient::takeVersion(const char *data, qint64 size)
{
    Reader reader(data, size);
    // Any version of 3 or above is accepted. The remaining fields are name and data pairs of
    // extensions.
    if (reader.byte() != Version || reader.number() < 3)
        return false;
    while (reader.ok() && !reader.atEnd()) {
        const QByteArray name = reader.string();
        reader.string();
        m_renamesOver = m_renamesOver || name == "posix-rename@openssh.com";
    }
    // The client counts as started only if every extension pair parsed.
    m_started = reader.ok();
    return m_started;
}

bool SftpClient::takeReply(const char *data, qint64 size)
{
    Reader reader(data, size);
    Reply reply;
    reply.kind = reader.byte();
    // An id with no stored answer fails the turn, like malformed bytes.
    const auto answer = m_answers.find(reader.number());
    if (!reader.ok() || answer == m_answers.end())
        return false;
    switch (reply.kind) {
    case StatusReply:
        reply.code = reader.number();
        if (!reader.atEnd())
            reply.message = QString::fromUtf8(reader.string()); // some servers leave it out
        break;
    case HandleReply:
    case DataReply:
        reply.bytes = reader.string();
        break;
    case NameReply:
        for (quint32 count = reader.number(); count > 0 && reader.ok(); --count) {
            reply.names << QString::fromUtf8(reader.string());
            reader.string(); // the long form, as ls prints it
            reader.attributes();
        }
        break;
    case AttributesReply:
        // When the attributes do not include permissions, attributes() gives 0 and the path is not
        // a folder.
        reply.folder = reader.attributes() == FolderBits;
        break;
    default:
        return false;
    }
    if (!reader.ok())
        return false;
    // The answer is moved out and erased before it runs, because it may issue requests that insert
    // into m_answers and invalidate the iterator.
    const Answer take = std::move(answer->second);
    m_answers.erase(answer);
    take(reply);
    return true;
}

} // namespace zorbin
