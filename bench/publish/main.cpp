// The publishing benchmark. Writes the web catalog of a working database of 100,000 items (the
// web benchmark's: 8 x 3 a page, 1,000 distinct camera pictures) and publishes it to an SFTP
// server on 127.0.0.1 (tests/publish/host-fixture.sh, run as root) by key: the first time, then
// with one page changed, then with nothing changed. Each run is timed, with the bytes sent and
// the requests made.
//
//   publish-benchmark [--items N] [--pictures N] [--folder DIR]
#include "BenchCatalog.h"
#include "CameraPictures.h"
#include "MemoryUse.h"
#include "model/CatalogSettings.h"
#include "model/ConnectionParams.h"
#include "model/RunContext.h"
#include "model/RunState.h"
#include "platform/FileSystem.h"
#include "publish/CurlTransport.h"
#include "publish/LocalSite.h"
#include "publish/Publisher.h"
#include "web/CatalogSite.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace zorbin;
using namespace zorbin::bench;

namespace {

// The transport, counting what goes over the wire.
class CountingTransport final : public Transport
{
public:
    explicit CountingTransport(Transport &host) : m_host(host) {}

    Result<QStringList> list(const QString &folder) override
    {
        ++requests;
        return m_host.list(folder);
    }
    Result<std::optional<QByteArray>> read(const QString &path) override
    {
        auto bytes = m_host.read(path);
        ++requests;
        if (bytes && bytes->has_value())
            received += bytes.value()->size();
        return bytes;
    }
    Status upload(QIODevice &source, qint64 size, const QString &path, const Sending &sending) override
    {
        ++requests;
        sent += size;
        return m_host.upload(source, size, path, sending);
    }
    Status rename(const QString &from, const QString &to) override
    {
        ++requests;
        return m_host.rename(from, to);
    }
    Status remove(const QString &path) override
    {
        ++requests;
        return m_host.remove(path);
    }
    Status makeFolder(const QString &path) override
    {
        ++requests;
        return m_host.makeFolder(path);
    }

    qint64 sent = 0;
    qint64 received = 0;
    int requests = 0;

private:
    Transport &m_host;
};

int fixture(const QString &command, const QString &folder)
{
    return QProcess::execute(QStringLiteral("bash"),
                             {QStringLiteral(ZORBIN_HOST_FIXTURE), command, QStringLiteral("sftp"), folder});
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption itemsOption(QStringLiteral("items"), QStringLiteral("catalog items"),
                                         QStringLiteral("N"), QStringLiteral("100000"));
    const QCommandLineOption picturesOption(QStringLiteral("pictures"), QStringLiteral("distinct pictures"),
                                            QStringLiteral("N"), QStringLiteral("1000"));
    const QCommandLineOption folderOption(
        QStringLiteral("folder"),
        QStringLiteral("work folder, its pictures kept (default: a new temporary one)"),
        QStringLiteral("DIR"));
    parser.addOptions({itemsOption, picturesOption, folderOption});
    parser.process(app);

    QTemporaryDir temporary;
    const QString work = parser.isSet(folderOption) ? parser.value(folderOption) : temporary.path();
    QDir(work).mkpath(QStringLiteral("pictures"));
    const QString site = work + QStringLiteral("/site");
    const QString database = work + QStringLiteral("/zorbindb.tmp");
    const Result<QStringList> pictures = makeCameraPictures(
        work + QStringLiteral("/pictures"), parser.value(picturesOption).toInt(), QSize(1600, 1200));
    fail(pictures.status());
    fail(makeWorkDatabase(database, parser.value(itemsOption).toInt(), pictures.value()));
    CatalogSettings settings;
    useBenchSettings(settings, work + QStringLiteral("/catalog/"), pictures->constFirst());
    ConnectionParams connection;
    RunState state;
    QuietUserPort user;
    RunContext context{settings, connection, state, user, localFileSystem()};
    fail(writeWebCatalog(context, {site, database, true}).status());

    const QString hostFolder = work + QStringLiteral("/host");
    if (fixture(QStringLiteral("start"), hostFolder) != 0)
        qFatal("the SFTP server did not start (the fixture needs root)");
    QSettings host(hostFolder + QStringLiteral("/fixture.ini"), QSettings::IniFormat);
    const auto value = [&](const char *key) {
        return host.value(QStringLiteral("host/") + QLatin1String(key)).toString();
    };
    auto address =
        PublishAddress::parse(QStringLiteral("sftp://127.0.0.1:%1%2/site").arg(value("port"), value("home")));
    fail(address.status());
    const QString knownHosts = work + QStringLiteral("/known_hosts");
    QFile::remove(knownHosts);
    PublishTarget target{address.value(), value("user"),        {}, value("keyFile"),
                         knownHosts,      value("fingerprint"), {}};

    const QStringList leftOut = {QStringLiteral("pictures/thumbnails.txt"),
                                 QStringLiteral(".zorbin-staging")};
    const auto publish = [&](const char *what) {
        resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpu = std::clock();
        auto local = readLocalFiles({site, {}, leftOut});
        fail(local.status());
        const double reading = timer.nsecsElapsed() / 1e9;
        CurlTransport transport(target);
        CountingTransport counting(transport);
        const auto report = publishFiles(counting, local.value(), user, state, false);
        fail(report.status());
        std::printf(
            "%s: %.2f s (of which %.2f s reading and hashing %zu local files), CPU %.2f s, peak memory "
            "%.1f MB; %lld files sent (%.2f MB), %lld removed; %.3f MB sent with the record and "
            "journal, %.3f MB read, %d requests\n",
            what, timer.nsecsElapsed() / 1e9, reading, local->size(),
            static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC, peakMemoryKb() / 1024.0,
            static_cast<long long>(report->sent.size()), report->bytesSent / 1e6,
            static_cast<long long>(report->removed.size()), counting.sent / 1e6, counting.received / 1e6,
            counting.requests);
        target.trustedFingerprint.clear();
    };
    publish("First publish");
    QFile page(site + QStringLiteral("/page-2000.html"));
    if (!page.open(QIODevice::Append) || page.write("<!-- a price changed -->\n") <= 0)
        qFatal("cannot change a page");
    page.close();
    publish("One page changed");
    publish("Nothing changed");
    fail(writeWebCatalog(context, {site, database, true}).status());
    publish("The web catalog written again, nothing changed");
    fixture(QStringLiteral("stop"), hostFolder);
    return 0;
}
