#pragma once

#include "publish/PublishTarget.h"
#include "publish/Transport.h"

#include <memory>

namespace zorbin {

// The transport over SFTP, spoken directly on an SSH connection of libssh2 (SshConnection): the
// requests of many files are under way at once, so that a file costs no round trip of its own
// to a host far away (libcurl's SFTP waits for each answer before the next request).
//
// A file is placed in three exchanges: it is opened under its temporary name; its bytes are
// written and it is closed; once the host confirmed all of that and the caller asks, it is
// renamed into place (at once where the server renames over a file, as OpenSSH does; elsewhere
// after the old one was removed). width() files go at once, with at most a few megabytes written and not yet
// confirmed. The connection is made at the first request. Not for use by two threads at once.
class SftpTransport final : public Transport
{
public:
    explicit SftpTransport(PublishTarget target);
    ~SftpTransport() override;
    SftpTransport(const SftpTransport &) = delete;
    SftpTransport &operator=(const SftpTransport &) = delete;

    Result<std::vector<Fetched>> fetch(const std::vector<Fetch> &requests) override;
    Result<QStringList> list(const QString &folder) override;
    Result<std::optional<QByteArray>> read(const QString &path) override;
    Status rename(const QString &from, const QString &to) override;
    Status remove(const QString &path) override;
    Status makeFolder(const QString &path) override;

    int width() const override;
    void startPlacing(int tag, const QString &path, Outgoing &source) override;
    void place(int tag) override;
    void startRemoving(int tag, const QString &path) override;
    Result<std::vector<Ended>> collect(int patience) override;
    void abandon() override;

    std::optional<HostKey> unknownHostKey() const override;

private:
    std::unique_ptr<class SftpSession> m_session;
    std::unique_ptr<class SftpPlacings> m_placings;
};

} // namespace zorbin
