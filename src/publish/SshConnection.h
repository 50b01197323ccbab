#pragma once

#include "common/Status.h"
#include "publish/HostKey.h"
#include "publish/PublishTarget.h"
#include "publish/SshSocket.h"
#include "publish/TransferFaults.h"

#include <QDeadlineTimer>
#include <libssh2.h>
#include <optional>

namespace zorbin {

// An SSH connection to the host, through libssh2, with the channel of its SFTP subsystem.
//
// open() connects, checks the server's key against target.knownHosts before anything else is
// sent (an unknown key ends it with a message holding the fingerprint, and unknownHostKey()
// tells the key, unless it has the fingerprint target.trustedFingerprint: then it is added to
// known_hosts), logs in by the key file or the password, and opens the channel. After that the
// connection does not block: send() and receive() move what they can at once, and wait() waits
// for the network. Not for use by two threads at once.
class SshConnection
{
public:
    explicit SshConnection(const PublishTarget &target);
    ~SshConnection();
    SshConnection(const SshConnection &) = delete;
    SshConnection &operator=(const SshConnection &) = delete;

    // Connects; `doing` is what the request that needs the connection does, for a message.
    Status open(const QString &doing);
    const std::optional<HostKey> &unknownHostKey() const { return m_unknownKey; }

    // Writes up to `size` bytes to the channel: how many it took, 0 when it can take none now;
    // below 0 libssh2's code of a failure (see faultOf()).
    qint64 send(const char *data, qint64 size);
    // Reads up to `size` bytes from the channel: how many, 0 when none came yet; below 0 libssh2's
    // code of a failure, the end of the channel among them.
    qint64 receive(char *into, qint64 size);
    // Waits at most `timeout` milliseconds for the network to let send() (when `sending`) or
    // receive() move bytes.
    void wait(bool sending, int timeout) const;

    // The message for a failure of `fault` while doing `doing`, with libssh2's last words.
    Status fault(TransferFault fault, const QString &doing) const;
    // The message for a request the server refused, with the server's own words.
    Status refusal(TransferFault fault, const QString &doing, const QString &words) const;
    // The fault of a libssh2 call that ended with `code`.
    Status faultOf(int code, const QString &doing) const;

private:
    template <typename Call> int untilDone(Call call, const QDeadlineTimer &deadline);
    Status checkHostKey(const QString &doing);
    int knownHostsMatch(const HostKey &key, int type) const;
    Status logIn(const QString &doing, const QDeadlineTimer &deadline);
    Status openChannel(const QString &doing, const QDeadlineTimer &deadline);
    static void answerPrompts(const char *, int, const char *, int, int prompts,
                              const LIBSSH2_USERAUTH_KBDINT_PROMPT *,
                              LIBSSH2_USERAUTH_KBDINT_RESPONSE *responses, void **abstract);

    // Which call left a packet half sent: only that call may go on (libssh2 refuses another).
    enum class HalfSent { None, Send, Receive };

    PublishTarget m_target;
    SshSocket m_socket;
    LIBSSH2_SESSION *m_session = nullptr;
    LIBSSH2_CHANNEL *m_channel = nullptr;
    std::optional<HostKey> m_unknownKey;
    HalfSent m_halfSent = HalfSent::None;
};

} // namespace zorbin
