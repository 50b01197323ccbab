/*
 * Drives the publishing benchmark's outside peers on loopback. SftpHost starts and stops the
 * fixture script, reads the host's details from the fixture.ini in its folder, and from them
 * builds targets and runs rsync or the command-line publisher. SlowLink runs a Python relay in
 * front of a port and learns its port from the relay's first line. CountingTransport forwards
 * every call to the transport it owns, counting requests, bytes read and bytes the host pulls from
 * each placed source.
 */
#include "PublishPeers.h"

#include <QDir>
#include <QStandardPaths>

namespace zorbin::bench {
namespace {

// Runs the script with the command, "sftp" and the folder, plus any extra arguments, and returns
// its exit code; QProcess::execute blocks until the script ends.
int fixture(const QString &command, const QString &folder, const QStringList &more = {})
{
    return QProcess::execute(
        QStringLiteral("bash"),
        QStringList{QStringLiteral(ZORBIN_HOST_FIXTURE), command, QStringLiteral("sftp"), folder} + more);
}

} // namespace

SftpHost::SftpHost(const QString &folder) : m_folder(folder)
{
    // The settings file is opened only after the start has succeeded; a failed start ends the
    // benchmark.
    if (fixture(QStringLiteral("start"), folder, {QStringLiteral("shell")}) != 0)
        qFatal("the SFTP server did not start (the fixture needs root)");
    m_details = std::make_unique<QSettings>(folder + QStringLiteral("/fixture.ini"), QSettings::IniFormat);
}

SftpHost::~SftpHost()
{
    // The exit code of the stop is not checked.
    fixture(QStringLiteral("stop"), m_folder);
}

QString SftpHost::value(const char *key) const
{
    // Keys come from the [host] group: value("port") reads host/port. A missing key gives an empty
    // string, so port() then gives 0.
    return m_details->value(QStringLiteral("host/") + QLatin1String(key)).toString();
}

int SftpHost::port() const
{
    return value("port").toInt();
}

PublishTarget SftpHost::target(int port, const QString &name) const
{
    auto address =
        PublishAddress::parse(QStringLiteral("sftp://127.0.0.1:%1%2/%3").arg(port).arg(value("home"), name));
    if (!address)
        qFatal("%s", qPrintable(address.status().description()));
    const QString knownHosts = m_folder + QStringLiteral("/known_hosts");
    // Removed on every call, so each target begins with no known_hosts file in the fixture's
    // folder.
    QFile::remove(knownHosts);
    return {address.value(), value("user"), {}, value("keyFile"), knownHosts, value("fingerprint"), {}};
}

void SftpHost::clear(const QString &name) const
{
    // Deletes through the local file system at the home path on this machine, not over SFTP.
    QDir(value("home") + u'/' + name).removeRecursively();
}

ChildRun SftpHost::rsync(const QString &site, const QString &name, int port) const
{
    // Batch mode, with no host key checks and no known_hosts file, so ssh never stops to ask a
    // question.
    const QString ssh = QStringLiteral("ssh -p %1 -i %2 -o BatchMode=yes -o StrictHostKeyChecking=no "
                                       "-o UserKnownHostsFile=/dev/null -o LogLevel=ERROR")
                            .arg(port)
                            .arg(value("keyFile"));
    QStringList arguments{QStringLiteral("-a"), QStringLiteral("-e"), ssh};
    // The leading slash anchors each exclusion to the root of the transfer.
    for (const QString &out :
         {QStringLiteral("/pictures/thumbnails.txt"), QStringLiteral("/.zorbin-staging")})
        arguments << QStringLiteral("--exclude") << out;
    // The trailing slash on the source copies the site's contents, not the site folder itself,
    // into home/name.
    arguments << site + u'/' << QStringLiteral("%1@127.0.0.1:%2/%3/").arg(value("user"), value("home"), name);
    const ChildRun run = runChild(QStandardPaths::findExecutable(QStringLiteral("rsync")), arguments,
                                  QDir::tempPath(), QDir::tempPath());
    if (run.exitCode != 0)
        qFatal("rsync failed (%d)", run.exitCode);
    return run;
}

ChildRun publishFromTheCommandLine(const SftpHost &host, const QString &site, const QString &name,
                                   const QString &home, bool trust)
{
    const QString settings = home + QStringLiteral("/publish-settings.ini");
    QDir().mkpath(home);
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(settings));
    // The same URL that target() builds, but always through the host's own port, never a link's.
    file.write(
        QStringLiteral("[Params]\nPublishUrl=\"sftp://127.0.0.1:%1%2/%3\"\nPublishUser=%4\nPublishKey=%5\n"
                       "PublishPassword=\n")
            .arg(host.value("port"), host.value("home"), name, host.value("user"), host.value("keyFile"))
            .toUtf8());
    file.close();
    QStringList arguments{QStringLiteral("publish"), QStringLiteral("--settings"), settings,
                          QStringLiteral("--site"), site};
    if (trust)
        arguments << QStringLiteral("--trust-host-key") << host.value("fingerprint");
    // HOME for known_hosts: the user's own is not touched.
    const QByteArray oldHome = qgetenv("HOME");
    // HOME is changed only for the length of the child's run and restored right after it.
    qputenv("HOME", home.toLocal8Bit());
    const ChildRun run = runChild(QStringLiteral(ZORBIN_CLI), arguments, home, QDir::tempPath());
    qputenv("HOME", oldHome);
    if (run.exitCode != 0)
        qFatal("zorbin-cli publish failed (%d)", run.exitCode);
    return run;
}

SlowLink::SlowLink(int port, double delayMs, double rateMbit)
{
    m_process.start(QStringLiteral("python3"),
                    {QStringLiteral(ZORBIN_SLOW_LINK), QStringLiteral("--to"),
                     QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("--delay-ms"),
                     QString::number(delayMs), QStringLiteral("--rate-mbit"), QString::number(rateMbit)});
    // The loop body is empty: it waits until a whole line is ready or 10 s pass with nothing new.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
    }
    // mid(5) drops "port " from "port N". If no line came, this parses as 0 and the benchmark
    // ends.
    m_port = m_process.readLine().mid(5).trimmed().toInt(); // "port N"
    if (m_port <= 0)
        qFatal("the slow link did not start");
}

SlowLink::~SlowLink()
{
    // Waits up to 5 s for the relay to end after the request.
    m_process.terminate();
    m_process.waitForFinished(5000);
}

// A source whose bytes are counted as they are read.
class CountingTransport::Counted final : public Outgoing
{
public:
    // Holds references only, so the source and the counter must outlive it.
    Counted(Outgoing &source, qint64 &count) : m_source(source), m_count(count) {}
    Result<qint64> read(char *into, qint64 most) override
    {
        auto got = m_source.read(into, most);
        // Only successful reads add to the count.
        if (got)
            m_count += got.value();
        return got;
    }

private:
    Outgoing &m_source;
    qint64 &m_count;
};

CountingTransport::CountingTransport(std::unique_ptr<Transport> host) : m_host(std::move(host)) {}

CountingTransport::~CountingTransport() = default;

Result<QStringList> CountingTransport::list(const QString &folder)
{
    // Each forwarded call counts as one request, whatever its outcome.
    ++requests;
    return m_host->list(folder);
}

Result<std::optional<QByteArray>> CountingTransport::read(const QString &path)
{
    ++requests;
    auto bytes = m_host->read(path);
    // Bytes count only when the file existed, that is, when the optional holds a value.
    if (bytes && bytes->has_value())
        received += bytes.value()->size();
    return bytes;
}

Status CountingTransport::rename(const QString &from, const QString &to)
{
    ++requests;
    return m_host->rename(from, to);
}

Status CountingTransport::remove(const QString &path)
{
    ++requests;
    return m_host->remove(path);
}

Status CountingTransport::makeFolder(const QString &path)
{
    ++requests;
    return m_host->makeFolder(path);
}

void CountingTransport::startPlacing(int tag, const QString &path, Outgoing &source)
{
    ++requests;
    // The wrapper is kept in the deque for the transport's whole life, because the host is given a
    // reference to it. Every byte the host reads goes into sent.
    m_sources.push_back(std::make_unique<Counted>(source, sent));
    m_host->startPlacing(tag, path, *m_sources.back());
}

void CountingTransport::place(int tag)
{
    ++requests;
    m_host->place(tag);
}

void CountingTransport::startRemoving(int tag, const QString &path)
{
    ++requests;
    m_host->startRemoving(tag, path);
}

} // namespace zorbin::bench
