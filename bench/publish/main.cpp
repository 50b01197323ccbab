// The publishing benchmark. Writes two web catalogs (the web benchmark's: 8 x 3 a page, camera
// pictures; 100,000 items with 1,000 pictures, and 5,000 with 90) and publishes them by key to an
// SFTP server on 127.0.0.1 (tests/publish/host-fixture.sh, run as root):
//
// 1. Over a slow link (tests/publish/slow-link.py: 20 ms each way, 100 Mbit/s, as a shop's host
//    far away), the first publishing of each into an empty folder, against `rsync -a` over ssh
//    through the same link to the same host, interleaved, --runs times each.
// 2. On loopback, the large catalog: the first publishing, then with nothing changed (the quick
//    check, and --checksum), one page changed, and the catalog written again (every file's time
//    new, its bytes the same); `rsync -a` with nothing changed beside it.
//
// Every figure is printed with the load average of the last minute beside it.
//
//   publish-benchmark [--items N] [--pictures N] [--small-items N] [--small-pictures N]
//                     [--runs N] [--folder DIR] [--delay-ms MS] [--rate-mbit R] [--settle LOAD]
#include "BenchCatalog.h"
#include "CameraPictures.h"
#include "MemoryUse.h"
#include "PublishPeers.h"
#include "catalog/ChildRun.h"
#include "model/CatalogSettings.h"
#include "model/ConnectionParams.h"
#include "model/RunContext.h"
#include "model/RunState.h"
#include "platform/FileSystem.h"
#include "publish/CatalogPublishing.h"
#include "publish/LocalSite.h"
#include "publish/Publisher.h"
#include "web/CatalogSite.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace zorbin;
using namespace zorbin::bench;

namespace {

const QStringList LeftOut = {QStringLiteral("pictures/thumbnails.txt"), QStringLiteral(".zorbin-staging")};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Writes the web catalog of `items` items showing `pictures` distinct pictures into `site`.
void makeSite(const QString &work, const QString &site, int items, const QStringList &pictures)
{
    const QString database = work + QStringLiteral("/zorbindb.tmp");
    fail(makeWorkDatabase(database, items, pictures));
    CatalogSettings settings;
    useBenchSettings(settings, work + QStringLiteral("/catalog/"), pictures.constFirst());
    ConnectionParams connection;
    RunState state;
    QuietUserPort user;
    RunContext context{settings, connection, state, user, localFileSystem()};
    fail(writeWebCatalog(context, {site, database, true}).status());
}

// One publishing of `site` to `target`, timed; prints a line and returns the wall time.
double publish(const char *what, const QString &site, PublishTarget &target, Comparison comparison)
{
    RunState state;
    QuietUserPort user;
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu = std::clock();
    auto local = listLocalFiles({site, {}, LeftOut});
    fail(local.status());
    const auto files = local->size();
    CountingTransport host(transportTo(target));
    const auto report = publishFiles(host, std::move(local).value(), user, state, {false, comparison});
    fail(report.status());
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf(
        "%s: %.2f s, CPU %.2f s, peak memory %.1f MB; %zu local files, %lld sent (%.2f MB), "
        "%lld removed; %.3f MB sent with the record and journal, %.3f MB read, %d calls to the transport "
        "[load %.2f]\n",
        what, seconds, static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC, peakMemoryKb() / 1024.0,
        files, static_cast<long long>(report->sent.size()), report->bytesSent / 1e6,
        static_cast<long long>(report->removed.size()), host.sent / 1e6, host.received / 1e6, host.requests,
        loadAverage());
    std::fflush(stdout);
    target.trustedFingerprint.clear(); // trusted the first time
    return seconds;
}

// The first publishing of `site` through the slow link against rsync's, `runs` times each,
// interleaved; prints every run and the medians.
void compareFirstPublishing(const char *name, const QString &site, SftpHost &host, const SlowLink &link,
                            int runs)
{
    std::vector<double> ours, theirs;
    for (int run = 0; run < runs; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (run % 2 == 0)) {
                PublishTarget target = host.target(link.port(), QStringLiteral("zorbin"));
                host.clear(QStringLiteral("zorbin"));
                ours.push_back(
                    publish(qPrintable(QStringLiteral("%1, first publishing through the link, run %2")
                                           .arg(QLatin1String(name))
                                           .arg(run + 1)),
                            site, target, Comparison::QuickCheck));
            } else {
                host.clear(QStringLiteral("rsync"));
                const ChildRun rsync = host.rsync(site, QStringLiteral("rsync"), link.port());
                std::printf(
                    "%s, rsync -a through the link, run %d: %.2f s, CPU %.2f s (rsync and ssh) [load %.2f]\n",
                    name, run + 1, rsync.seconds, rsync.cpuSeconds, loadAverage());
                std::fflush(stdout);
                theirs.push_back(rsync.seconds);
            }
        }
    }
    std::printf(
        "%s through the link, medians of %d: publishing %.2f s, rsync -a %.2f s, ratio %.2f [load %.2f]\n\n",
        name, runs, median(ours), median(theirs), median(ours) / median(theirs), loadAverage());
}

// The later publishings of the large site on loopback, with rsync's quick check beside them.
void measureLoopback(const QString &site, SftpHost &host, const std::function<void()> &writeAgain, int runs)
{
    PublishTarget target = host.target(host.port(), QStringLiteral("loopback"));
    host.clear(QStringLiteral("loopback"));
    publish("Loopback, first publishing", site, target, Comparison::QuickCheck);
    std::vector<double> quick, checksum, rsync;
    for (int run = 0; run < runs; ++run)
        quick.push_back(publish("Loopback, nothing changed", site, target, Comparison::QuickCheck));
    for (int run = 0; run < std::min(runs, 3); ++run)
        checksum.push_back(
            publish("Loopback, nothing changed, --checksum", site, target, Comparison::Checksum));
    host.clear(QStringLiteral("rsync"));
    host.rsync(site, QStringLiteral("rsync"), host.port());
    for (int run = 0; run < runs; ++run) {
        const ChildRun again = host.rsync(site, QStringLiteral("rsync"), host.port());
        std::printf("Loopback, rsync -a with nothing changed: %.2f s, CPU %.2f s [load %.2f]\n",
                    again.seconds, again.cpuSeconds, loadAverage());
        rsync.push_back(again.seconds);
    }
    std::vector<double> command;
    const QString home = QFileInfo(site).absolutePath() + QStringLiteral("/cli-home");
    publishFromTheCommandLine(host, site, QStringLiteral("loopback"), home, true);
    for (int run = 0; run < runs; ++run) {
        const ChildRun cli = publishFromTheCommandLine(host, site, QStringLiteral("loopback"), home, false);
        std::printf(
            "Loopback, zorbin-cli publish with nothing changed (the whole program): %.2f s, CPU %.2f s "
            "[load %.2f]\n",
            cli.seconds, cli.cpuSeconds, loadAverage());
        command.push_back(cli.seconds);
    }
    std::printf("Loopback, nothing changed, medians: %.2f s (goal within 0.5 s), zorbin-cli publish %.2f s, "
                "--checksum %.2f s, rsync -a %.2f s [load %.2f]\n",
                median(quick), median(command), median(checksum), median(rsync), loadAverage());
    QFile page(site + QStringLiteral("/page-2000.html"));
    if (!page.open(QIODevice::Append) || page.write("<!-- a price changed -->\n") <= 0)
        qFatal("cannot change a page");
    page.close();
    publish("Loopback, one page changed", site, target, Comparison::QuickCheck);
    writeAgain();
    publish("Loopback, the web catalog written again (new times, the same bytes)", site, target,
            Comparison::QuickCheck);
    publish("Loopback, nothing changed after that", site, target, Comparison::QuickCheck);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const auto option = [&](const char *name, const char *description, const char *value) {
        QCommandLineOption added(QLatin1String(name), QLatin1String(description), QStringLiteral("N"),
                                 QLatin1String(value));
        parser.addOption(added);
        return added;
    };
    const auto items = option("items", "items of the large catalog", "100000");
    const auto pictures = option("pictures", "distinct pictures of the large catalog", "1000");
    const auto smallItems = option("small-items", "items of the small catalog", "5000");
    const auto smallPictures = option("small-pictures", "distinct pictures of the small catalog", "90");
    const auto runs = option("runs", "runs of each comparison", "5");
    const auto delay = option("delay-ms", "the link's delay in each direction", "20");
    const auto rate = option("rate-mbit", "the link's rate in each direction", "100");
    const auto settle =
        option("settle", "the load average to wait for (3 minutes at most) before measuring", "1.5");
    const QCommandLineOption folderOption(
        QStringLiteral("folder"),
        QStringLiteral("work folder, its pictures kept (default: a new temporary one)"),
        QStringLiteral("DIR"));
    parser.addOption(folderOption);
    parser.process(app);

    QTemporaryDir temporary;
    const QString work = parser.isSet(folderOption) ? parser.value(folderOption) : temporary.path();
    QDir(work).mkpath(QStringLiteral("pictures"));
    const Result<QStringList> camera = makeCameraPictures(work + QStringLiteral("/pictures"),
                                                          parser.value(pictures).toInt(), QSize(1600, 1200));
    fail(camera.status());
    const QString large = work + QStringLiteral("/large"), small = work + QStringLiteral("/small");
    const auto writeLarge = [&] { makeSite(work, large, parser.value(items).toInt(), camera.value()); };
    writeLarge();
    makeSite(work, small, parser.value(smallItems).toInt(),
             camera->mid(0, parser.value(smallPictures).toInt()));

    // Writing the catalogs kept both cores busy: the load average of the last minute is let fall first.
    QElapsedTimer settling;
    settling.start();
    while (loadAverage() > parser.value(settle).toDouble() && settling.elapsed() < 180000)
        QThread::sleep(5);
    SftpHost host(work + QStringLiteral("/host"));
    const SlowLink link(host.port(), parser.value(delay).toDouble(), parser.value(rate).toDouble());
    const int count = parser.value(runs).toInt();
    std::printf("The link: %s ms each way, %s Mbit/s each way\n\n", qPrintable(parser.value(delay)),
                qPrintable(parser.value(rate)));
    compareFirstPublishing("Small catalog", small, host, link, count);
    compareFirstPublishing("Large catalog", large, host, link, count);
    measureLoopback(large, host, writeLarge, count);
    return 0;
}
