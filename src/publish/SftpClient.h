#pragma once

#include "common/Status.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <unordered_map>

namespace zorbin {

class SshConnection;

// The SFTP protocol, version 3 (the one OpenSSH speaks), over an SshConnection.
//
// Requests are queued and sent as the connection takes them, any number under way at once, and
// each reply is handed to the answer given with its request as it comes: a request never waits
// for the replies of those before it. OpenSSH carries requests out in the order they came; the
// protocol promises no more than that those on one open file are, so a caller that needs one
// done before the next sends the next from the first's answer. Paths are the server's, in UTF-8.
class SftpClient
{
public:
    // The codes of a status reply.
    enum Code : quint32 {
        Ok = 0,
        EndOfFile = 1,
        NoSuchFile = 2,
        PermissionDenied = 3,
        Failure = 4,
        BadMessage = 5,
        NoConnection = 6,
        ConnectionLost = 7,
        Unsupported = 8,
    };
    // The kinds of reply.
    enum Kind : quint8 {
        StatusReply = 101,
        HandleReply = 102,
        DataReply = 103,
        NameReply = 104,
        AttributesReply = 105
    };
    // What open() asks for.
    enum Opening : quint32 {
        ForReading = 0x01,
        ForWriting = 0x02 | 0x08 | 0x10
    }; // writing: created, emptied

    struct Reply
    {
        quint8 kind = StatusReply;
        quint32 code = Ok;   // StatusReply: how the request ended
        QString message;     // StatusReply: the server's words
        QByteArray bytes;    // HandleReply: the handle; DataReply: the bytes read
        QStringList names;   // NameReply: the names in a folder
        bool folder = false; // AttributesReply: the path is a folder

        bool isOk() const { return kind != StatusReply || code == Ok; }
    };
    using Answer = std::function<void(const Reply &)>;

    explicit SftpClient(SshConnection &connection);

    // Says hello and learns what the server offers beyond the version; `doing` names the
    // request that needs it, for a message.
    Status start(const QString &doing);
    // Whether the server renames over an existing file at once (OpenSSH's extension
    // "posix-rename@openssh.com"); renameOver() is for those only.
    bool renamesOver() const { return m_renamesOver; }

    void open(const QByteArray &path, Opening opening, Answer answer);
    void close(const QByteArray &handle, Answer answer);
    void read(const QByteArray &handle, quint64 offset, quint32 length, Answer answer);
    void write(const QByteArray &handle, quint64 offset, QByteArrayView bytes, Answer answer);
    void openFolder(const QByteArray &path, Answer answer);
    void readFolder(const QByteArray &handle, Answer answer);
    void remove(const QByteArray &path, Answer answer);
    void makeFolder(const QByteArray &path, Answer answer);
    void stat(const QByteArray &path, Answer answer);
    void rename(const QByteArray &from, const QByteArray &to, Answer answer);
    void renameOver(const QByteArray &from, const QByteArray &to, Answer answer);

    // Sends what the connection takes, reads what came and hands each reply to its answer;
    // waits at most `timeout` milliseconds for the network when nothing moved. Fails (with
    // `doing` in the message) when the connection failed, the host's replies are no SFTP, or
    // nothing came for a minute while replies were awaited; the client is not used after that.
    Status turn(int timeout, const QString &doing);
    // The bytes of requests that the connection has not taken yet.
    qint64 unsent() const { return m_unsent; }
    // The requests whose replies have not come.
    int awaited() const { return int(m_answers.size()); }

private:
    class Packet;
    quint32 request(Packet &&packet, Answer answer);
    void queue(const QByteArray &packet);
    qint64 sendQueued();
    qint64 receive();
    bool takeReplies();
    bool takeReply(const char *data, qint64 size);
    bool takeVersion(const char *data, qint64 size);

    SshConnection &m_connection;
    std::deque<QByteArray> m_blocks; // the bytes to send, in blocks of about a channel packet
    qint64 m_frontSent = 0;          // of the first block
    bool m_frontTried = false;       // a send of the first block began: it may not grow
    qint64 m_unsent = 0;
    QByteArray m_received;
    qint64 m_receivedTaken = 0;
    std::unordered_map<quint32, Answer> m_answers;
    quint32 m_nextId = 1;
    bool m_started = false;
    bool m_renamesOver = false;
    QElapsedTimer m_heard; // since bytes last came
};

} // namespace zorbin
