/*
 * Makes and drives the SSH side of an SFTP connection with libssh2 in non-blocking mode. open()
 * connects the socket, shakes hands, checks the server's key against the known_hosts file or a
 * fingerprint the user confirmed, logs in, and starts the sftp subsystem on a channel, all within
 * one deadline of 30 seconds. untilDone() retries each libssh2 call while it asks to be called
 * again, waiting on the socket in steps of at most 100 ms. After that, send(), receive() and
 * wait() give the SFTP client raw channel input and output, with m_halfSent noting which direction
 * a call left half done.
 */
#include "publish/SshConnection.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <cstring>

namespace zorbin {
namespace {

// The longest the connection and the login take, in milliseconds.
constexpr int OpenLimit = 30000;
// The longest a wait lasts before libssh2 is asked again, in milliseconds.
constexpr int WaitStep = 100;

// The function-local static makes libssh2_init run only on the first call; the value is kept only
// to bring that call about.
void startLibssh2()
{
    // Once per process, before the first session; the runs all happen on the main thread.
    static const int started = libssh2_init(0);
    Q_UNUSED(started);
}

// known_hosts' kind of key for the kind libssh2 tells of the server's key.
int knownHostsKeyType(int hostKeyType)
{
    // The known_hosts check takes the kind of key among its flags; a kind not listed here is
    // passed as UNKNOWN.
    switch (hostKeyType) {
    case LIBSSH2_HOSTKEY_TYPE_RSA:
        return LIBSSH2_KNOWNHOST_KEY_SSHRSA;
    case LIBSSH2_HOSTKEY_TYPE_DSS:
        return LIBSSH2_KNOWNHOST_KEY_SSHDSS;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_256:
        return LIBSSH2_KNOWNHOST_KEY_ECDSA_256;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_384:
        return LIBSSH2_KNOWNHOST_KEY_ECDSA_384;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_521:
        return LIBSSH2_KNOWNHOST_KEY_ECDSA_521;
    case LIBSSH2_HOSTKEY_TYPE_ED25519:
        return LIBSSH2_KNOWNHOST_KEY_ED25519;
    default:
        return LIBSSH2_KNOWNHOST_KEY_UNKNOWN;
    }
}

// A refused login, an unsupported method and an unreadable key file all count as LoginDenied;
// socket and channel errors count as Cut.
TransferFault faultKind(int code)
{
    switch (code) {
    case LIBSSH2_ERROR_TIMEOUT:
        return TransferFault::TimedOut;
    case LIBSSH2_ERROR_AUTHENTICATION_FAILED:
    case LIBSSH2_ERROR_PUBLICKEY_UNVERIFIED:
    case LIBSSH2_ERROR_METHOD_NOT_SUPPORTED:
    case LIBSSH2_ERROR_FILE:
        return TransferFault::LoginDenied;
    case LIBSSH2_ERROR_SOCKET_SEND:
    case LIBSSH2_ERROR_SOCKET_RECV:
    case LIBSSH2_ERROR_SOCKET_DISCONNECT:
    case LIBSSH2_ERROR_BANNER_RECV:
    case LIBSSH2_ERROR_CHANNEL_CLOSED:
    case LIBSSH2_ERROR_CHANNEL_EOF_SENT:
    case LIBSSH2_ERROR_CHANNEL_FAILURE:
        return TransferFault::Cut;
    default:
        return TransferFault::Other;
    }
}

} // namespace

SshConnection::SshConnection(const PublishTarget &target) : m_target(target)
{
    startLibssh2();
}

SshConnection::~SshConnection()
{
    // A connection that never opened has nothing to close.
    if (!m_session)
        return;
    // The host is told, but not waited for: closing the channel would cost a round trip.
    libssh2_session_set_timeout(m_session, 2000);
    libssh2_session_set_blocking(m_session, 1);
    libssh2_session_disconnect(m_session, "done");
    // The socket is shut down first, then the channel is freed before the session it belongs to.
    m_socket.shutDown();
    if (m_channel)
        libssh2_channel_free(m_channel);
    libssh2_session_free(m_session);
}

// Runs a libssh2 call until it no longer asks to be called again, waiting for the network
// between; LIBSSH2_ERROR_TIMEOUT once the deadline passed.
template <typename Call> int SshConnection::untilDone(Call call, const QDeadlineTimer &deadline)
{
    for (;;) {
        const int code = call();
        if (code != LIBSSH2_ERROR_EAGAIN)
            return code;
        // The deadline is checked only after a call asked to be retried, so a call that finishes
        // late is still accepted.
        if (deadline.hasExpired())
            return LIBSSH2_ERROR_TIMEOUT;
        // libssh2 tells whether it waits to read, to write or both, and the socket wait watches
        // just those directions.
        const int directions = libssh2_session_block_directions(m_session);
        // Example: with 250 ms left the wait is 100 ms; with 40 ms left it is 40 ms, so no wait
        // runs past the deadline.
        m_socket.wait(directions & LIBSSH2_SESSION_BLOCK_INBOUND, directions & LIBSSH2_SESSION_BLOCK_OUTBOUND,
                      int(std::min<qint64>(WaitStep, deadline.remainingTime())));
    }
}

Status SshConnection::open(const QString &doing)
{
    // The deadline starts before the TCP connect, so the time that takes is counted against the
    // handshake, login and channel too.
    const QDeadlineTimer deadline(OpenLimit);
    if (const auto failed = m_socket.connect(m_target.address.host, m_target.address.port, OpenLimit))
        return refusal(failed->fault, doing, failed->detail);
    // this becomes libssh2's abstract pointer, which answerPrompts() reads back to find the
    // password.
    m_session = libssh2_session_init_ex(nullptr, nullptr, nullptr, this);
    if (!m_session)
        return fault(TransferFault::Other, doing);
    // From here on, every libssh2 call may return EAGAIN, which is why each one goes through
    // untilDone().
    libssh2_session_set_blocking(m_session, 0);
    const int shaken =
        untilDone([&] { return libssh2_session_handshake(m_session, m_socket.handle()); }, deadline);
    if (shaken != 0)
        return faultOf(shaken, doing);
    // The key is checked before the login, so no password is sent to a host whose key is not
    // accepted.
    if (Status checked = checkHostKey(doing); !checked)
        return checked;
    if (Status loggedIn = logIn(doing, deadline); !loggedIn)
        return loggedIn;
    return openChannel(doing, deadline);
}

Status SshConnection::checkHostKey(const QString &doing)
{
    size_t length = 0;
    int type = 0;
    // The blob belongs to the session; it is copied into key before use.
    const char *blob = libssh2_session_hostkey(m_session, &length, &type);
    if (!blob)
        return fault(TransferFault::Other, doing);
    const HostKey key{QByteArray(blob, qsizetype(length))};
    const int match = knownHostsMatch(key, type);
    // Every result other than MATCH and MISMATCH, NOTFOUND and FAILURE included, is handled as a
    // key not yet known.
    if (match == LIBSSH2_KNOWNHOST_CHECK_MATCH)
        return Status::ok();
    const QString host = m_target.address.host;
    const QString known = QDir::toNativeSeparators(m_target.knownHosts);
    QString problem;
    // A key that differs from the recorded one is refused even when a fingerprint was confirmed,
    // and nothing is sent.
    if (match == LIBSSH2_KNOWNHOST_CHECK_MISMATCH) {
        problem = QStringLiteral("המפתח של השרת %1 אינו המפתח שנרשם עבורו ב-%2 (המפתח שהשרת הציג: %3 %4). "
                                 "ייתכן שמישהו מתחזה לשרת, ולכן לא נשלח דבר. אם ספק האירוח החליף את "
                                 "המפתח, הסירו את השורה של השרת מהקובץ (ssh-keygen -R %1) ופרסמו שוב.")
                      .arg(host, known, key.type(), key.fingerprint());
    } else if (m_target.trustedFingerprint.isEmpty()) {
        // The key is kept for unknownHostKey(), so that the caller can show its fingerprint and
        // ask; this open still fails.
        m_unknownKey = key;
        problem = QStringLiteral("המפתח של השרת %1 אינו מוכר: הוא אינו רשום ב-%2. טביעת האצבע שלו היא %3 "
                                 "(%4). ודאו אצל ספק האירוח שזו טביעת האצבע של השרת, ואשרו אותה.")
                      .arg(host, known, key.fingerprint(), key.type());
    } else if (key.fingerprint() != m_target.trustedFingerprint.trimmed()) {
        // The fingerprint confirmed earlier does not match the key presented now, so the key is
        // not recorded.
        problem = QStringLiteral("טביעת האצבע של מפתח השרת %1 היא %2, לא %3 שאושרה; המפתח לא נרשם ולא נשלח "
                                 "דבר. ודאו אצל ספק האירוח מהי טביעת האצבע של השרת.")
                      .arg(host, key.fingerprint(), m_target.trustedFingerprint.trimmed());
    } else {
        // The fingerprint matches: the key is written to known_hosts and the open goes on. A
        // failure to write it becomes the message.
        const Status trusted = trustHostKey(m_target.knownHosts, host, m_target.address.port, key);
        if (trusted)
            return trusted;
        problem = trusted.description();
    }
    return Status::fault(QStringLiteral("לא ניתן %1: %2").arg(doing, problem));
}

// libssh2's verdict on the key in the known_hosts file. Lines that libssh2 cannot read (kinds
// of key or entry it does not know) are passed over, as ssh passes over what does not concern it.
int SshConnection::knownHostsMatch(const HostKey &key, int type) const
{
    // A fresh collection is made for each check and freed before returning, so a key trusted just
    // before is read in.
    LIBSSH2_KNOWNHOSTS *hosts = libssh2_knownhost_init(m_session);
    if (!hosts)
        return LIBSSH2_KNOWNHOST_CHECK_FAILURE;
    QFile file(m_target.knownHosts);
    // A missing or unreadable file leaves the collection empty, so the key comes out as not found.
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            // Blank lines are not handed to libssh2; the result of readline is not looked at.
            if (!line.trimmed().isEmpty())
                libssh2_knownhost_readline(hosts, line.constData(), size_t(line.size()),
                                           LIBSSH2_KNOWNHOST_FILE_OPENSSH);
        }
    }
    // The host is looked up by its plain name together with the port, as known_hosts keeps
    // "[host]:port" entries for ports other than 22.
    const int match = libssh2_knownhost_checkp(
        hosts, m_target.address.host.toUtf8().constData(), m_target.address.port, key.blob.constData(),
        size_t(key.blob.size()),
        LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW | knownHostsKeyType(type), nullptr);
    libssh2_knownhost_free(hosts);
    return match;
}

Status SshConnection::logIn(const QString &doing, const QDeadlineTimer &deadline)
{
    const QByteArray user = m_target.user.toUtf8();
    const QByteArray password = m_target.password.toUtf8();
    const auto userLength = unsigned(user.size());
    int code = 0;
    // With a key file, only public-key login is tried, the password serving as the key's
    // passphrase; a refusal is final.
    if (!m_target.keyFile.isEmpty()) {
        const QByteArray keyFile = QFile::encodeName(m_target.keyFile);
        code = untilDone(
            [&] {
                return libssh2_userauth_publickey_fromfile_ex(m_session, user.constData(), userLength,
                                                              nullptr, keyFile.constData(),
                                                              password.constData());
            },
            deadline);
        return code == 0 ? Status::ok() : faultOf(code, doing);
    }
    const char *methods = nullptr;
    code = untilDone(
        [&] {
            // Listing the methods can itself log in where the host needs none. A null answer with
            // EAGAIN is retried like any other call.
            methods = libssh2_userauth_list(m_session, user.constData(), userLength);
            return methods ? 0 : libssh2_session_last_errno(m_session);
        },
        deadline);
    if (libssh2_userauth_authenticated(m_session))
        return Status::ok(); // the host asks for nothing
    if (!methods)
        return faultOf(code, doing);
    // Password login is used where the host offers it, or where it offers keyboard-interactive
    // neither. Example: "publickey,keyboard-interactive" takes the interactive path.
    if (std::strstr(methods, "password") || !std::strstr(methods, "keyboard-interactive")) {
        code = untilDone(
            [&] {
                return libssh2_userauth_password_ex(m_session, user.constData(), userLength,
                                                    password.constData(), unsigned(password.size()), nullptr);
            },
            deadline);
    } else {
        code = untilDone(
            [&] {
                return libssh2_userauth_keyboard_interactive_ex(m_session, user.constData(), userLength,
                                                                &SshConnection::answerPrompts);
            },
            deadline);
    }
    return code == 0 ? Status::ok() : faultOf(code, doing);
}

// Every question of a keyboard-interactive login is answered with the password.
void SshConnection::answerPrompts(const char *, int, const char *, int, int prompts,
                                  const LIBSSH2_USERAUTH_KBDINT_PROMPT *,
                                  LIBSSH2_USERAUTH_KBDINT_RESPONSE *responses, void **abstract)
{
    const auto *connection = static_cast<const SshConnection *>(*abstract);
    const QByteArray password = connection->m_target.password.toUtf8();
    for (int i = 0; i < prompts; ++i) {
        // libssh2 frees the answers with free().
        responses[i].text = static_cast<char *>(std::malloc(size_t(password.size()) + 1));
        // If an allocation fails, that prompt gets an empty answer while the others still get
        // theirs.
        if (!responses[i].text) {
            responses[i].length = 0;
            continue;
        }
        std::memcpy(responses[i].text, password.constData(), size_t(password.size()) + 1);
        responses[i].length = unsigned(password.size());
    }
}

Status SshConnection::openChannel(const QString &doing, const QDeadlineTimer &deadline)
{
    const int opened = untilDone(
        [&] {
            // m_channel is assigned again on each retry and stays null until libssh2 hands the
            // channel out.
            m_channel = libssh2_channel_open_session(m_session);
            return m_channel ? 0 : libssh2_session_last_errno(m_session);
        },
        deadline);
    if (opened != 0)
        return faultOf(opened, doing);
    const int started = untilDone(
        [&] { return libssh2_channel_process_startup(m_channel, "subsystem", 9, "sftp", 4); }, deadline);
    return started == 0 ? Status::ok() : faultOf(started, doing);
}

qint64 SshConnection::send(const char *data, qint64 size)
{
    // While a receive() left libssh2 with something of its own to send, no write is started: 0 is
    // returned until receive() has been called again.
    if (m_halfSent == HalfSent::Receive)
        return 0;
    const auto sent = libssh2_channel_write(m_channel, data, size_t(size));
    if (sent == LIBSSH2_ERROR_EAGAIN) {
        const bool half = libssh2_session_block_directions(m_session) & LIBSSH2_SESSION_BLOCK_OUTBOUND;
        // Outbound blocking means part of this write is held in libssh2 and must be finished by
        // send(); otherwise only the window is full.
        m_halfSent = half ? HalfSent::Send : HalfSent::None;
        return 0;
    }
    m_halfSent = HalfSent::None;
    return qint64(sent);
}

qint64 SshConnection::receive(char *into, qint64 size)
{
    // The mirror of send(): a write that was left half done is finished before any read.
    if (m_halfSent == HalfSent::Send)
        return 0;
    const auto got = libssh2_channel_read(m_channel, into, size_t(size));
    if (got == LIBSSH2_ERROR_EAGAIN) {
        // Reading may send: a larger window for what the host sends.
        const bool half = libssh2_session_block_directions(m_session) & LIBSSH2_SESSION_BLOCK_OUTBOUND;
        m_halfSent = half ? HalfSent::Receive : HalfSent::None;
        return 0;
    }
    m_halfSent = HalfSent::None;
    // No bytes together with the host's EOF means that the channel has ended. It is returned as an
    // error code, so the caller stops instead of waiting for more.
    if (got == 0 && libssh2_channel_eof(m_channel))
        return LIBSSH2_ERROR_CHANNEL_CLOSED;
    return qint64(got);
}

void SshConnection::wait(bool sending, int timeout) const
{
    // With a direction half done, only writability matters: the wait ends once the pending bytes
    // can go.
    if (m_halfSent != HalfSent::None) {
        m_socket.wait(false, true, timeout);
        return;
    }
    const bool outbound = libssh2_session_block_directions(m_session) & LIBSSH2_SESSION_BLOCK_OUTBOUND;
    // Otherwise the wait always wakes for incoming data, and for writability only when there is
    // something to send and libssh2 is blocked writing.
    m_socket.wait(true, sending && outbound, timeout);
}

Status SshConnection::fault(TransferFault fault, const QString &doing) const
{
    QString detail;
    // Without a session (the connect or the init failed), the detail stays empty.
    if (m_session) {
        char *words = nullptr;
        libssh2_session_last_error(m_session, &words, nullptr, 0);
        detail = QString::fromUtf8(words);
    }
    return refusal(fault, doing, detail);
}

Status SshConnection::refusal(TransferFault fault, const QString &doing, const QString &words) const
{
    QString detail = words.trimmed();
    // Any server or libssh2 text shown has the password replaced by stars; a password shorter than
    // 3 characters is left as it is.
    if (m_target.password.size() >= 3)
        detail.replace(m_target.password, QStringLiteral("***"));
    return transferFault(fault, {doing, m_target.address.host, m_target.address.port, m_target.user,
                                 !m_target.keyFile.isEmpty(), detail});
}

Status SshConnection::faultOf(int code, const QString &doing) const
{
    return fault(faultKind(code), doing);
}

} // namespace zorbin
