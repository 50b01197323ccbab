#pragma once

#include "publish/HostKey.h"
#include "publish/PublishTarget.h"
#include "publish/Transport.h"

#include <memory>
#include <optional>

namespace zorbin {

// The transport over libcurl: SFTP (through libssh2), FTP, and FTP over TLS (through OpenSSL).
// libcurl is Debian's well-kept library for all three: one interface for the protocols a web
// host offers, with host-key checking against known_hosts, certificate checking, time-outs and
// reuse of one connection for every request of a run.
//
// One connection, made at the first request and made again when the host dropped it. SFTP
// checks the server's key against target.knownHosts before logging in: an unknown key ends the
// request with a message holding its fingerprint, and unknownHostKey() tells it; a key that
// differs from the known one is always refused. Not for use by two threads at once.
class CurlTransport final : public Transport
{
public:
    explicit CurlTransport(PublishTarget target);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport &) = delete;
    CurlTransport &operator=(const CurlTransport &) = delete;

    // The server key that the last failed request stopped at because known_hosts lacks it.
    const std::optional<HostKey> &unknownHostKey() const;

    Result<QStringList> list(const QString &folder) override;
    Result<std::optional<QByteArray>> read(const QString &path) override;
    Status upload(QIODevice &source, qint64 size, const QString &path, const Sending &sending) override;
    Status rename(const QString &from, const QString &to) override;
    Status remove(const QString &path) override;
    Status makeFolder(const QString &path) override;

private:
    class Session;
    std::unique_ptr<Session> m_session;
};

} // namespace zorbin
