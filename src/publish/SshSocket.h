#pragma once

#include "publish/TransferFaults.h"

#include <QString>
#include <libssh2.h>
#include <optional>

namespace zorbin {

// The TCP connection under an SSH session: libssh2 reads and writes it itself; this makes it
// (within a time limit), waits on it and closes it. Non-blocking once connected.
class SshSocket
{
public:
    SshSocket() = default;
    ~SshSocket();
    SshSocket(const SshSocket &) = delete;
    SshSocket &operator=(const SshSocket &) = delete;

    // Why a connection could not be made: the kind, and the system's words.
    struct Failure
    {
        TransferFault fault;
        QString detail;
    };

    // Connects to `host` at `port`, trying each of its addresses, within `timeout` milliseconds.
    std::optional<Failure> connect(const QString &host, int port, int timeout);
    // Waits at most `timeout` milliseconds for the socket to have bytes to read (`reading`) or
    // room to write (`writing`).
    void wait(bool reading, bool writing, int timeout) const;

    // Ends the connection both ways, the socket kept until the end: what is still sent fails at once.
    void shutDown();

    libssh2_socket_t handle() const { return m_socket; }

private:
    std::optional<Failure> connectTo(const void *address, unsigned length, int family, int timeout);
    void close();

    libssh2_socket_t m_socket = LIBSSH2_INVALID_SOCKET;
};

} // namespace zorbin
