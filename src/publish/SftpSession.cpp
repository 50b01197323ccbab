/*
 * Holds what the SFTP requests of one transport share. ready() opens the SSH connection and starts
 * the SFTP client on the first request, and until() turns the client in waits of at most 50 ms
 * until a caller's condition holds. The first failure is kept, and ready() and until() return it
 * from then on. Paths are made relative to the login's folder for "/~" addresses, refusals are
 * turned into transfer faults, and renameOver() removes the old file first where the client cannot
 * rename over one.
 */
#include "publish/SftpSession.h"

namespace zorbin {
namespace {

// The longest one turn waits for the network, in milliseconds.
constexpr int TurnWait = 50;

// An unknown code, or any code not listed here, becomes Other.
TransferFault faultOfCode(quint32 code)
{
    switch (code) {
    case SftpClient::NoSuchFile:
        return TransferFault::NoFolder;
    case SftpClient::PermissionDenied:
    case SftpClient::Failure:
        return TransferFault::Denied;
    case SftpClient::NoConnection:
    case SftpClient::ConnectionLost:
        return TransferFault::Cut;
    default:
        return TransferFault::Other;
    }
}

} // namespace

SftpSession::SftpSession(const PublishTarget &target) : m_connection(target)
{
    // "/~/site" is below the login's folder, where SFTP servers take relative paths from.
    m_folder = target.address.folder;
    // Example: "/~" becomes empty, so shown() gives "."; "/~/site" becomes "site"; "/var/www"
    // stays as it is.
    if (m_folder == QLatin1String("/~"))
        m_folder.clear();
    else if (m_folder.startsWith(QLatin1String("/~/")))
        m_folder = m_folder.mid(3);
}

Status SftpSession::ready(const QString &doing)
{
    // Once a failure is kept, the connection is never tried again, and every later request gets
    // the same Status.
    if (m_failure)
        return *m_failure;
    if (m_client)
        return Status::ok();
    if (Status opened = m_connection.open(doing); !opened)
        return failWith(opened);
    // If start() fails, m_client stays set, but the kept failure stops ready() before anything
    // uses it.
    m_client = std::make_unique<SftpClient>(m_connection);
    if (Status started = m_client->start(doing); !started)
        return failWith(started);
    return Status::ok();
}

Status SftpSession::until(const std::function<bool()> &done, const QString &doing)
{
    // done() is checked before each turn, so a condition that already holds costs no wait. A
    // failure kept by a reply callback inside turn() ends the loop at the next check.
    while (!m_failure && !done()) {
        if (Status turned = m_client->turn(TurnWait, doing); !turned)
            return failWith(turned);
    }
    return m_failure ? *m_failure : Status::ok();
}

void SftpSession::fail(Status failure)
{
    // Later failures are dropped, so a cut connection is not reported over the first refusal.
    if (!m_failure)
        m_failure = std::move(failure);
}

Status SftpSession::failWith(Status failure)
{
    fail(std::move(failure));
    return *m_failure;
}

QString SftpSession::shown(const QString &path) const
{
    if (m_folder.isEmpty())
        return path.isEmpty() ? QStringLiteral(".") : path;
    // Example: folder "site" with path "a/b.html" gives "site/a/b.html"; an empty path gives the
    // folder itself.
    return path.isEmpty() ? m_folder : m_folder + u'/' + path;
}

Status SftpSession::refused(const SftpClient::Reply &reply, const QString &doing) const
{
    return m_connection.refusal(faultOfCode(reply.code), doing, reply.message);
}

void SftpSession::renameOver(const QByteArray &from, const QByteArray &to, SftpClient::Answer then)
{
    if (m_client->renamesOver()) {
        m_client->renameOver(from, to, std::move(then));
        return;
    }
    // Plain version 3 renames only to a name that is free: the old file goes just before.
    m_client->remove(to, [this, from, to, then = std::move(then)](const SftpClient::Reply &removal) mutable {
        // A missing old file is no obstacle. Any other refusal ends the rename with the removal's
        // reply, and the rename is never asked.
        if (!removal.isOk() && removal.code != SftpClient::NoSuchFile)
            then(removal);
        else
            m_client->rename(from, to, std::move(then));
    });
}

} // namespace zorbin
