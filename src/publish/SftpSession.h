#pragma once

#include "common/Status.h"
#include "publish/PublishTarget.h"
#include "publish/SftpClient.h"
#include "publish/SshConnection.h"

#include <functional>
#include <memory>
#include <optional>

namespace zorbin {

// What the requests of an SftpTransport share: the connection, made at the first request; the
// target folder's paths; and the first failure, after which nothing more is asked of the host.
class SftpSession
{
public:
    explicit SftpSession(const PublishTarget &target);

    // The client, connected; `doing` says what the request that needs it does, for a message.
    Status ready(const QString &doing);
    SftpClient &client() { return *m_client; }
    // Moves the requests on until `done` holds, or the first failure.
    Status until(const std::function<bool()> &done, const QString &doing);
    // Keeps the first failure; the request that met it ends, and no other is made.
    void fail(Status failure);
    // Keeps the first failure and returns it.
    Status failWith(Status failure);
    const std::optional<Status> &failure() const { return m_failure; }

    // A path below the target folder as the server takes it: "/var/www/site/index.html", or
    // relative to the login's folder for an address "/~/...".
    QByteArray remote(const QString &path) const { return shown(path).toUtf8(); }
    QString shown(const QString &path) const;
    // The fault of a reply that refused `doing`.
    Status refused(const SftpClient::Reply &reply, const QString &doing) const;
    // Renames the file `from` over the file `to` (see Transport::rename()) and then hands
    // `then` the reply that ended it: the rename's, or the refusal to remove the old file.
    void renameOver(const QByteArray &from, const QByteArray &to, SftpClient::Answer then);

    const std::optional<HostKey> &unknownHostKey() const { return m_connection.unknownHostKey(); }

private:
    SshConnection m_connection;
    std::unique_ptr<SftpClient> m_client;
    std::optional<Status> m_failure;
    QString m_folder;
};

} // namespace zorbin
