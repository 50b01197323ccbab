#pragma once

#include "catalog/ChildRun.h"
#include "common/Status.h"
#include "publish/PublishTarget.h"
#include "publish/Transport.h"

#include <QProcess>
#include <QSettings>
#include <deque>
#include <memory>

namespace zorbin::bench {

// The publishing tests' SFTP host (tests/publish/host-fixture.sh), its login allowed to run
// rsync too; started by the constructor, stopped by the destructor. Needs root.
class SftpHost
{
public:
    explicit SftpHost(const QString &folder);
    ~SftpHost();
    SftpHost(const SftpHost &) = delete;
    SftpHost &operator=(const SftpHost &) = delete;

    int port() const;
    // The target `name` in the login's folder, by key, through `port` (the host's own or a
    // link's); trusting the host's key the first time.
    PublishTarget target(int port, const QString &name) const;
    // Removes the target `name` and everything in it.
    void clear(const QString &name) const;
    // `rsync -a` of `site` (less the web writer's own files) into the target `name`, over ssh
    // through `port`.
    ChildRun rsync(const QString &site, const QString &name, int port) const;
    // The fixture's own words for `key` ("port", "user", "keyFile", "fingerprint", "home").
    QString value(const char *key) const;

private:
    QString m_folder;
    std::unique_ptr<QSettings> m_details;
};

// `zorbin-cli publish` of `site` to the target `name` of `host` on loopback, as a user runs it:
// the settings from a file of its own, HOME (and so known_hosts) in `home`; with `trust` the host's
// key is trusted the first time. Exits the benchmark when it fails.
ChildRun publishFromTheCommandLine(const SftpHost &host, const QString &site, const QString &name,
                                   const QString &home, bool trust);

// tests/publish/slow-link.py between 127.0.0.1 and the host's port, for as long as it lives.
class SlowLink
{
public:
    SlowLink(int port, double delayMs, double rateMbit);
    ~SlowLink();
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

// A transport that counts what goes over the wire: the requests, the bytes of the files placed
// (with the record and journal) and those read.
class CountingTransport final : public Transport
{
public:
    explicit CountingTransport(std::unique_ptr<Transport> host);
    ~CountingTransport() override;

    Result<QStringList> list(const QString &folder) override;
    Result<std::optional<QByteArray>> read(const QString &path) override;
    Status rename(const QString &from, const QString &to) override;
    Status remove(const QString &path) override;
    Status makeFolder(const QString &path) override;
    int width() const override { return m_host->width(); }
    void startPlacing(int tag, const QString &path, Outgoing &source) override;
    void place(int tag) override;
    void startRemoving(int tag, const QString &path) override;
    Result<std::vector<Ended>> collect(int patience) override { return m_host->collect(patience); }
    void abandon() override { m_host->abandon(); }

    qint64 sent = 0;
    qint64 received = 0;
    int requests = 0;

private:
    class Counted;
    std::unique_ptr<Transport> m_host;
    std::deque<std::unique_ptr<Counted>> m_sources;
};

} // namespace zorbin::bench
