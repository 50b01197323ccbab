#pragma once

#include "publish/SftpClient.h"
#include "publish/Transport.h"

#include <list>
#include <vector>

namespace zorbin {

class SftpSession;

// The placings and removals of an SftpTransport, under way at once (see Transport).
//
// A placing opens its temporary name, writes its bytes as they are read from its source and
// closes the file, with no wait for the host between; once the host confirmed the writes and the
// close it is Written, and renamed into place when asked. The earliest started placings write
// first, while at most WritesAhead bytes wait for the host's confirmation and at most QueueAhead
// wait for the connection, so that the link stays full and a stop is not held up by much.
class SftpPlacings
{
public:
    // The placings worth having under way at once: enough to fill a link whose round trip is
    // long with files of a few kilobytes.
    static constexpr int Width = 256;
    // The temporary files open at once, of the placings under way: a server keeps a file handle
    // for each.
    static constexpr int OpenLimit = 128;

    explicit SftpPlacings(SftpSession &session) : m_session(session) {}

    void startPlacing(int tag, const QString &path, Outgoing &source);
    void place(int tag);
    void startRemoving(int tag, const QString &path);
    Result<std::vector<Transport::Ended>> collect(int patience);
    void abandon();

private:
    struct Placing
    {
        enum class Stage {
            Waiting,    // for a file handle to be free (OpenLimit)
            Opening,    // the temporary name asked for
            Writing,    // its handle came: the bytes go as write() gets to them
            Closing,    // all written and the close asked for: Written once all is confirmed
            Written,    // waits to be asked to take its place
            Renaming,   // the rename asked for: it ends with the answer
            Discarding, // given up: closed, and then what was written removed
            Removing,   // given up and closed: it ends when the temporary file was removed
        };

        int tag = 0;
        QString path;
        Outgoing *source = nullptr;
        QByteArray temporary; // the server's paths
        QByteArray target;
        Stage stage = Stage::Waiting;
        bool abandoned = false; // given up while its handle or close was awaited
        QByteArray handle;
        qint64 written = 0;
        int writes = 0; // writes not yet confirmed
        bool closed = false;
    };

    bool underWay() const;
    void openNext();
    void write();
    void writeNext(Placing &placing);
    void discard(Placing &placing);
    void closed(Placing &placing);
    void advance(Placing &placing);
    void removeTemporary(Placing &placing);
    void end(Placing &placing, Transport::Outcome outcome);
    void failed(const SftpClient::Reply &reply, const Placing &placing);
    QString doing(const QString &path) const;

    SftpSession &m_session;
    std::list<Placing> m_placings; // in the order they started; each stays where it is until it ends
    int m_removals = 0;            // removals under way
    int m_open = 0;                // temporary files open
    qint64 m_writtenAhead = 0;     // bytes written that the host has not confirmed
    std::vector<Transport::Ended> m_ended;
    QByteArray m_buffer;
};

} // namespace zorbin
