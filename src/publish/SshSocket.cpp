/*
 * Opens the TCP connection that libssh2 then drives, with Winsock or POSIX calls chosen when
 * compiling and wrapped in the same small helpers. connect() resolves the host, then hands each
 * address in turn to connectTo() under one shared deadline, stopping at the first that connects.
 * connectTo() makes a fresh non-blocking socket, starts the connect, polls until it can write, and
 * reads SO_ERROR to learn how the attempt ended. Once connected, wait() polls for the caller, and
 * close() runs from the destructor and before every new attempt.
 */
#include "publish/SshSocket.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace zorbin {
namespace {

#ifdef Q_OS_WIN
using PollEntry = WSAPOLLFD;
// Returns the number of ready entries, 0 when the timeout passed, and below 0 on an error.
int pollOn(PollEntry *entries, int count, int timeout)
{
    return WSAPoll(entries, ULONG(count), timeout);
}
int lastSocketError()
{
    return WSAGetLastError();
}
bool connectionPending(int error)
{
    // On Winsock a non-blocking connect that is still under way reports WSAEWOULDBLOCK rather than
    // an in-progress code.
    return error == WSAEWOULDBLOCK || error == WSAEINPROGRESS;
}
void makeNonBlocking(libssh2_socket_t socket)
{
    u_long on = 1;
    ioctlsocket(socket, FIONBIO, &on);
}
void closeSocket(libssh2_socket_t socket)
{
    closesocket(socket);
}
void startSockets()
{
    // Runs WSAStartup once per process, on the first connect, because the function-local static is
    // set only once.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    Q_UNUSED(started);
}
#else
using PollEntry = pollfd;
int pollOn(PollEntry *entries, int count, int timeout)
{
    return ::poll(entries, nfds_t(count), timeout);
}
int lastSocketError()
{
    return errno;
}
bool connectionPending(int error)
{
    // A connect interrupted by a signal goes on by itself, so EINTR is handled like EINPROGRESS
    // and the poll below sees how it ends.
    return error == EINPROGRESS || error == EINTR;
}
void makeNonBlocking(libssh2_socket_t socket)
{
    ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
}
void closeSocket(libssh2_socket_t socket)
{
    ::close(socket);
}
void startSockets() {}
#endif

// The system's words for a socket's error code: errno's, or Winsock's.
QString systemWords(int error)
{
    return qt_error_string(error);
}

QString lookupWords(int error)
{
#ifdef Q_OS_WIN
    // Winsock's lookup errors are its socket error codes, which the system's message table words.
    return systemWords(error);
#else
    // getaddrinfo reports its own EAI_ codes, not errno values, so they need gai_strerror and not
    // the socket error text.
    return QString::fromLocal8Bit(gai_strerror(error));
#endif
}

TransferFault faultOf(int error)
{
#ifdef Q_OS_WIN
    // Only a refused connection and a timeout get a fault of their own; every other code is Other,
    // whose message relies on the system text in the detail.
    return error == WSAECONNREFUSED ? TransferFault::Refused
           : error == WSAETIMEDOUT  ? TransferFault::TimedOut
                                    : TransferFault::Other;
#else
    return error == ECONNREFUSED ? TransferFault::Refused
           : error == ETIMEDOUT  ? TransferFault::TimedOut
                                 : TransferFault::Other;
#endif
}

} // namespace

SshSocket::~SshSocket()
{
    close();
}

void SshSocket::close()
{
    // Marking the socket invalid makes repeated calls harmless, from connectTo() and again from
    // the destructor.
    if (m_socket != LIBSSH2_INVALID_SOCKET)
        closeSocket(m_socket);
    m_socket = LIBSSH2_INVALID_SOCKET;
}

std::optional<SshSocket::Failure> SshSocket::connect(const QString &host, int port, int timeout)
{
    // Winsock must be started before getaddrinfo can be called.
    startSockets();
    addrinfo hints{};
    // AF_UNSPEC asks for both IPv4 and IPv6 addresses, which are tried in the order getaddrinfo
    // gives them.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int lookup =
        ::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found);
    if (lookup != 0)
        return Failure{TransferFault::HostNotFound, lookupWords(lookup)};
    // One deadline covers every address: with a timeout of 10000 ms and a first address that uses
    // 7000 ms, the second gets about 3000 ms.
    QDeadlineTimer deadline(timeout);
    std::optional<Failure> failure;
    // failure keeps the reason of the last address tried; a success breaks out of the loop with
    // nullopt.
    for (const addrinfo *address = found; address; address = address->ai_next) {
        failure = connectTo(address->ai_addr, unsigned(address->ai_addrlen), address->ai_family,
                            int(deadline.remainingTime()));
        if (!failure)
            break;
    }
    ::freeaddrinfo(found);
    return failure;
}

std::optional<SshSocket::Failure> SshSocket::connectTo(const void *address, unsigned length, int family,
                                                       int timeout)
{
    close();
    m_socket = ::socket(family, SOCK_STREAM, 0);
    if (m_socket == LIBSSH2_INVALID_SOCKET)
        return Failure{TransferFault::Other, systemWords(lastSocketError())};
    // Non-blocking before connect, so that connect returns at once and the poll below bounds the
    // wait.
    makeNonBlocking(m_socket);
    // The requests are small and answered one after another at times: none waits for more.
    int on = 1;
    ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&on), sizeof on);
    // A connect that succeeds at once also falls through to the poll, which returns at once
    // because the socket is already writable.
    if (::connect(m_socket, static_cast<const sockaddr *>(address), length) != 0 &&
        !connectionPending(lastSocketError()))
        return Failure{faultOf(lastSocketError()), systemWords(lastSocketError())};
    PollEntry entry{};
    entry.fd = m_socket;
    entry.events = POLLOUT;
    // A poll that timed out (0) or failed (below 0) counts as TimedOut, with no system text.
    if (pollOn(&entry, 1, std::max(timeout, 0)) <= 0)
        return Failure{TransferFault::TimedOut, {}};
    // Being writable only means the attempt has ended; SO_ERROR tells whether it worked, for
    // example ECONNREFUSED becomes Refused.
    int error = 0;
    socklen_t size = sizeof error;
    ::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&error), &size);
    if (error != 0)
        return Failure{faultOf(error), systemWords(error)};
    return std::nullopt;
}

void SshSocket::shutDown()
{
#ifdef Q_OS_WIN
    ::shutdown(m_socket, SD_BOTH);
#else
    ::shutdown(m_socket, SHUT_RDWR);
#endif
}

void SshSocket::wait(bool reading, bool writing, int timeout) const
{
    PollEntry entry{};
    entry.fd = m_socket;
    entry.events = short((reading ? POLLIN : 0) | (writing ? POLLOUT : 0));
    // The poll's result is not needed: the caller tries its libssh2 call again whether the socket
    // became ready, the time ran out or the wait was interrupted.
    pollOn(&entry, 1, timeout);
}

} // namespace zorbin
