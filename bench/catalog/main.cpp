// The whole catalog run as a user makes it: `zorbin-cli catalog` on the large demo database
// (100,000 items, 1,000 distinct pictures, 8 x 3 cells a page, a file per page) against the peer
// script that writes the same pages, both into a tmpfs, with the split of the run into its
// stages and the floor of reading and writing the same bytes. Prints one table of medians.
//
// --workload shop runs a second workload, made otherwise (ShopData.cpp): a generator's shop of
// items with shared names, keys held twice, items without a picture, 5 x 4 cells a page.
//
//   catalog-benchmark [--runs 5] [--workload demo|shop] [--items 100000] [--pictures 1000]
//                     [--folder /dev/shm/zorbin-catalog-bench] [--cli PATH] [--peer PATH] [--no-peer]
#include "BenchData.h"
#include "ChildRun.h"
#include "ReadWriteFloor.h"
#include "StageSplit.h"
#include "control/Program.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zorbin;
using namespace zorbin::bench;

namespace {

// Keeps every sample of one measure; median, min and max are taken over all of them, and each
// gives 0 when there are none.
struct Figures
{
    std::vector<double> values;

    void add(double value) { values.push_back(value); }
    double median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        // With an odd count the median is the middle value; with an even count it is the mean of
        // the two middle ones, so 1, 2, 4, 9 gives 3.
        return n == 0 ? 0 : n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double min() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

// For one program: the wall seconds, processor seconds and peak memory of each child run.
struct ProgramFigures
{
    Figures seconds;
    Figures cpu;
    Figures peak;

    void add(const ChildRun &run)
    {
        seconds.add(run.seconds);
        cpu.add(run.cpuSeconds);
        peak.add(run.peakMb);
    }
};

void printProgram(const char *label, const ProgramFigures &figures)
{
    // Prints the median, least and most wall time, the median processor time and the highest peak
    // memory among the runs.
    std::printf("  %-24s %7.2f s %7.2f s %7.2f s %9.2f s %9.1f MB\n", label, figures.seconds.median(),
                figures.seconds.min(), figures.seconds.max(), figures.cpu.median(), figures.peak.max());
}

// Counts the files in folder and all its subfolders; a missing folder counts 0.
qint64 filesIn(const QString &folder)
{
    qint64 count = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    prepareProcess();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("runs of each program"),
                                        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption itemsOption(QStringLiteral("items"), QStringLiteral("catalog items"),
                                         QStringLiteral("N"), QStringLiteral("100000"));
    const QCommandLineOption picturesOption(QStringLiteral("pictures"),
                                            QStringLiteral("distinct pictures (1000; the shop's 4000)"),
                                            QStringLiteral("N"), QStringLiteral("1000"));
    const QCommandLineOption folderOption(
        QStringLiteral("folder"), QStringLiteral("work folder, in a tmpfs (made when missing)"),
        QStringLiteral("DIR"), QStringLiteral("/dev/shm/zorbin-catalog-bench"));
    const QCommandLineOption cliOption(QStringLiteral("cli"), QStringLiteral("the zorbin-cli to run"),
                                       QStringLiteral("PATH"), QStringLiteral(ZORBIN_CLI));
    const QCommandLineOption peerOption(QStringLiteral("peer"), QStringLiteral("the peer script"),
                                        QStringLiteral("PATH"), QStringLiteral(ZORBIN_PEER_SCRIPT));
    const QCommandLineOption noPeerOption(QStringLiteral("no-peer"), QStringLiteral("run zorbin-cli only"));
    const QCommandLineOption workloadOption(QStringLiteral("workload"),
                                            QStringLiteral("demo (the large demo) or shop (made otherwise)"),
                                            QStringLiteral("NAME"), QStringLiteral("demo"));
    parser.addOptions({runsOption, itemsOption, picturesOption, folderOption, cliOption, peerOption,
                       noPeerOption, workloadOption});
    parser.process(app);
    // At least one run, so a zero, negative or non-numeric --runs still runs once.
    const int runs = std::max(1, parser.value(runsOption).toInt());
    // Made absolute because the children run with the data folder as their working directory,
    // where a relative path would point elsewhere.
    const QString work = QDir(parser.value(folderOption)).absolutePath();
    const QString cli = parser.value(cliOption);
    const QString peer = parser.value(peerOption);
    const bool withPeer = !parser.isSet(noPeerOption);

    // Any workload name other than shop selects the demo data.
    const bool shop = parser.value(workloadOption) == QLatin1String("shop");
    // The shop's default: 4,000 pictures.
    const int pictures = shop && !parser.isSet(picturesOption) ? 4000 : parser.value(picturesOption).toInt();
    const Result<BenchData> prepared =
        shop ? prepareShopData(work, parser.value(itemsOption).toInt(), pictures)
             : prepareBenchData(work, parser.value(itemsOption).toInt(), pictures);
    if (!prepared)
        qFatal("%s", qPrintable(prepared.status().description()));
    const BenchData &data = prepared.value();
    // The TMPDIR of both children and of the in-process run, inside the work folder.
    const QString tmpdir = work + QStringLiteral("/tmp");
    const QString peerOutput = work + QStringLiteral("/peer-out");
    QDir().mkpath(tmpdir);

    ProgramFigures zorbin;
    ProgramFigures script;
    Figures floor;
    // Pairs a label with a member pointer into StageSplit, so one loop collects every stage's
    // timing from each split.
    struct Part
    {
        const char *label;
        Timing StageSplit::*timing;
        Figures seconds;
        Figures cpu;
        Figures ownCpu;
    };
    // Listed in the order printed; whole covers the stages above it and query is measured apart,
    // so neither adds to the others.
    Part parts[] = {
        {"start-up (lists read)", &StageSplit::startUp, {}, {}, {}},
        {"collection", &StageSplit::collection, {}, {}, {}},
        {"the catalog's rows", &StageSplit::rows, {}, {}, {}},
        {"pictures", &StageSplit::pictures, {}, {}, {}},
        {"query and pages", &StageSplit::pages, {}, {}, {}},
        {"stylesheet", &StageSplit::stylesheet, {}, {}, {}},
        {"whole run", &StageSplit::whole, {}, {}, {}},
        {"the query's rows alone", &StageSplit::query, {}, {}, {}},
    };
    FloorRun lastFloor;
    // Read before and after all the rounds, and printed above the table.
    const double loadBefore = loadAverage();
    // The programs are interleaved: each round runs zorbin-cli, the peer, the floor and the split
    // once, in that order.
    for (int round = 0; round < runs; ++round) {
        // The output is removed before each program, so every run writes into an empty folder.
        QDir(data.output).removeRecursively();
        const ChildRun run =
            runChild(cli, {QStringLiteral("catalog"), QStringLiteral("--settings"), data.settings},
                     data.folder, tmpdir);
        // A failing run ends the benchmark at once, so its times are never counted.
        if (run.exitCode != 0)
            qFatal("zorbin-cli catalog ended with %d", run.exitCode);
        zorbin.add(run);
        if (withPeer) {
            QDir(peerOutput).removeRecursively();
            // The peer gets the database, its own output folder and the grid, so it writes pages
            // of the same layout.
            const ChildRun peerRun = runChild(
                QStringLiteral("/usr/bin/python3"),
                {peer, data.database, peerOutput, QString::number(data.rows), QString::number(data.columns)},
                data.folder, tmpdir);
            if (peerRun.exitCode != 0)
                qFatal("the peer script ended with %d", peerRun.exitCode);
            script.add(peerRun);
        }
        // The floor writes files shaped like the output zorbin-cli has just made, so it must run
        // after zorbin-cli and before that output is removed below.
        lastFloor = readWriteFloor({data.database, data.picturesFolder}, data.output,
                                   work + QStringLiteral("/floor"));
        floor.add(lastFloor.seconds);
        QDir(data.output).removeRecursively();
        // The in-process split runs last in each round, over an empty output folder.
        const StageSplit split = splitRun(data, tmpdir);
        for (Part &part : parts) {
            // split.*part.timing picks the Timing this part's member pointer names.
            part.seconds.add((split.*part.timing).seconds);
            part.cpu.add((split.*part.timing).cpuSeconds);
            part.ownCpu.add((split.*part.timing).ownCpuSeconds);
        }
        // script.seconds.values.back() is this round's peer run, added just above.
        std::fprintf(stderr, "round %d of %d: zorbin-cli %.2f s, peer %.2f s, floor %.2f s, load %.1f\n",
                     round + 1, runs, run.seconds, withPeer ? script.seconds.values.back() : 0.0,
                     lastFloor.seconds, loadAverage());
    }
    const double loadAfter = loadAverage();

    std::printf(
        "Catalog run (%s): %d items, %d distinct pictures, %d x %d cells a page, a file per page; %s\n",
        shop ? "a shop, made otherwise" : "the large demo", data.items, data.pictures, data.rows,
        data.columns, qPrintable(QDateTime::currentDateTime().toString(Qt::ISODate)));
    std::printf("Files in %s (TMPDIR %s)\n", qPrintable(work), qPrintable(tmpdir));
    std::printf("%d runs of each, interleaved; load average (1 minute) %.2f before, %.2f after\n\n", runs,
                loadBefore, loadAfter);
    std::printf("  %-24s %9s %9s %9s %11s %12s\n", "", "median", "min", "max", "processor", "peak memory");
    printProgram("zorbin-cli catalog", zorbin);
    if (withPeer)
        printProgram("peer_catalog.py", script);
    // The floor row has no processor or memory columns, since readWriteFloor measures only wall
    // time.
    std::printf("  %-24s %7.2f s %7.2f s %7.2f s\n", "read-and-write floor", floor.median(), floor.min(),
                floor.max());
    // The byte and file counts are those of the last round's floor.
    std::printf(
        "    (reads %.1f MB: the accounting database and the pictures; writes %.1f MB in %lld files as the "
        "catalog does)\n",
        lastFloor.bytesRead / 1e6, lastFloor.bytesWritten / 1e6, lastFloor.filesWritten);
    // Counts the output left by the in-process split run, the last one to write it in the final
    // round.
    std::printf("  zorbin-cli's output: %lld files\n\n", filesIn(data.output));
    if (withPeer)
        std::printf("  zorbin-cli / peer:  %.2f (the issue: at most 0.6, goal 0.5)\n",
                    zorbin.seconds.median() / script.seconds.median());
    std::printf("  zorbin-cli / floor: %.2f (the issue: at most 2.5)\n\n",
                zorbin.seconds.median() / floor.median());
    std::printf("  Split of the same run made in this process (medians):\n");
    std::printf("    %-26s %9s %11s %13s\n", "", "seconds", "processor", "run's thread");
    // Each stage's median is taken on its own, so the rows need not add up to the whole run's
    // median.
    for (const Part &part : parts)
        std::printf("    %-26s %7.3f s %9.3f s %11.3f s\n", part.label, part.seconds.median(),
                    part.cpu.median(), part.ownCpu.median());
    return 0;
}
