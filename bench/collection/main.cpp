// Times the collection run on a large demo database (100,000 items, two price lists, two note
// kinds by default) as a database file and through ODBC, against two floors: the same rows
// copied inside SQLite by INSERT ... SELECT, and the same statements merely fetched.
//
//   zorbin-bench-collection [--items N]
#include "FetchOnly.h"
#include "Floor.h"
#include "LargeDemo.h"
#include "SqliteOdbcDriver.h"
#include "StepClock.h"
#include "model/CatalogSettings.h"
#include "model/RunContext.h"
#include "model/RunState.h"
#include "platform/FileSystem.h"
#include "source/ConnectionString.h"
#include "testutil/AccountingFixture.h"
#include "workdb/CollectionRun.h"
#include "workdb/SourceStatements.h"
#include "workdb/SqliteEngine.h"
#include "workdb/WorkDatabase.h"
#include "workdb/WorkDatabasePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <cstdio>
#include <sys/resource.h>
#include <time.h>

using namespace zorbin;
using namespace zorbin::bench;

namespace {

// Processor time, in seconds, of the calling thread or of the whole process: on a machine
// that other work shares, the wall-clock figures vary from run to run and these much less.
double cpuSeconds(clockid_t clock)
{
    // Whole seconds plus nanoseconds: 2 s and 500,000,000 ns give 2.5.
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Peak resident size of the process so far; it never falls, so a later call reports the same or
// more.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Replaces the list with a single entry labelled "list N" that carries itemData, and selects it.
void chooseData(ChoiceList &list, int itemData)
{
    list.clear();
    list.setCurrentIndex(list.addEntry(QStringLiteral("list %1").arg(itemData), itemData));
}

// Picture from the file field, standard name, both price lists and both note kinds.
void chooseEverything(CatalogSettings &settings)
{
    settings.pictureSource = PictureSource::FileField;
    settings.itemName = ItemNameSource::Standard;
    settings.collectPrice1 = true;
    chooseData(settings.priceList1, 1);
    settings.collectPrice2 = true;
    chooseData(settings.priceList2, 2);
    settings.collectNote1 = true;
    chooseData(settings.extraNote1, 1);
    settings.collectNote2 = true;
    chooseData(settings.extraNote2, 2);
}

// The six statements in the same order as Tables[1] to Tables[6], which runFetch relies on to
// label its rows.
QStringList statementsOf(const CatalogSettings &settings)
{
    return {buildItemStatement(settings).value(),         buildSortGroupStatement(),
            buildPriceStatement(settings, 1).value(),     buildPriceStatement(settings, 2).value(),
            buildExtraNoteStatement(settings, 1).value(), buildExtraNoteStatement(settings, 2).value()};
}

// Opens the work database a second time after the run and counts one table; returns -1 when
// opening or counting fails.
long long rowsIn(const QString &workPath, const QString &table)
{
    Result<std::unique_ptr<WorkDatabase>> work = WorkDatabase::open(workPath);
    if (!work)
        return -1;
    Result<QSqlQuery> counted = work.value()->select(QStringLiteral("SELECT count(*) FROM ") + table);
    return counted && counted->next() ? counted->value(0).toLongLong() : -1;
}

// Indexed by step number: step 0 creates the database and has no table, steps 1 to 6 fill these
// tables, and any later step is printed as "end".
const char *const Tables[] = {
    "", "tItems", "tItemSort", "tItemPrice1", "tItemPrice2", "tExtraNote1", "tExtraNote2"};

// Sums over one run, handed back to main for the summary; a failed run returns all zeros.
struct Totals
{
    long long rows = 0;
    double seconds = 0;
    double threadCpu = 0;  // of the thread that ran it
    double processCpu = 0; // of every thread
};

// Reads both processor clocks when constructed, so it must be built before the work it measures;
// stop stores the differences.
struct CpuClock
{
    double thread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    double process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);

    void stop(Totals &totals) const
    {
        totals.threadCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread;
        totals.processCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
    }
};

void printCpu(const Totals &totals)
{
    std::printf("  processor time: %.2f s in the run's own thread, %.2f s in all threads\n", totals.threadCpu,
                totals.processCpu);
}

// Runs the real collection once over the given connection, with a StepClock recording each step's
// time. The run counts as failed if it returned an error or the clock received any message. Rows
// are counted in the work database afterwards, not during the run.
Totals runCollection(const char *label, CatalogSettings &settings, ConnectionParams connection)
{
    RunState state;
    StepClock clock;
    RunContext context{settings, connection, state, clock, localFileSystem()};
    const CpuClock cpu;
    clock.start();
    const Result<CollectionReport> collected = runCollection(context);
    clock.finish();
    // When a report came back, its steps status decides success; otherwise the error of the call
    // itself does.
    const Status failure = collected ? collected->steps : collected.status();
    if (!failure || clock.messageCount() > 0) {
        std::fprintf(stderr, "The collection (%s) failed: %s\n", label, qPrintable(failure.description()));
        return {};
    }
    std::printf("\nCollection, %s\n  %-28s %9s %9s %11s\n", label, "step", "rows", "seconds", "rows/s");
    Totals totals;
    const auto &steps = clock.steps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Only steps 1 to 6 copy rows; the create and end steps print 0 rows.
        const bool copies = i > 0 && i < std::size(Tables);
        const long long rows = copies ? rowsIn(state.workDatabase, QLatin1String(Tables[i])) : 0;
        totals.rows += rows;
        totals.seconds += steps[i].seconds;
        // Rows a second prints as 0 when either rows or seconds is zero.
        std::printf("  %-28s %9lld %9.3f %11.0f\n", copies ? Tables[i] : (i == 0 ? "create" : "end"), rows,
                    steps[i].seconds, steps[i].seconds > 0 && rows > 0 ? rows / steps[i].seconds : 0.0);
    }
    std::printf("  %-28s %9lld %9.3f %11.0f\n", "whole collection", totals.rows, totals.seconds,
                totals.rows / totals.seconds);
    // Stopped after the row counts and printing, so the processor figures include those rowsIn
    // queries.
    cpu.stop(totals);
    printCpu(totals);
    std::printf("  events handled %d times at %d progress points: %.2f s\n", clock.eventRounds(),
                clock.yields(), clock.yieldSeconds());
    return totals;
}

// The ODBC floor: the same statements are executed through the connection string and their rows
// only read. Each row is labelled with Tables[i + 1] because the statement list begins at tItems.
Totals runFetch(const char *label, const QString &connectionString, const QStringList &statements)
{
    const CpuClock cpu;
    Result<std::vector<FetchTiming>> fetched = measureFetch(connectionString, statements);
    if (!fetched) {
        std::fprintf(stderr, "Fetching (%s) failed: %s\n", label, qPrintable(fetched.status().description()));
        return {};
    }
    std::printf("\nStatements merely fetched, %s\n  %-28s %9s %9s %11s %9s\n", label, "statement", "rows",
                "seconds", "rows/s", "count s");
    Totals totals;
    for (std::size_t i = 0; i < fetched->size(); ++i) {
        const FetchTiming &timing = fetched.value()[i];
        totals.rows += timing.rows;
        totals.seconds += timing.fetchSeconds;
        std::printf("  %-28s %9lld %9.3f %11.0f %9.3f\n", Tables[i + 1], timing.rows, timing.fetchSeconds,
                    timing.rows / timing.fetchSeconds, timing.countSeconds);
    }
    std::printf("  %-28s %9lld %9.3f %11.0f\n", "all statements", totals.rows, totals.seconds,
                totals.rows / totals.seconds);
    cpu.stop(totals);
    printCpu(totals);
    return totals;
}

// The totals include the floor's "create" entry, just as the collection totals include its create
// step.
Totals runFloor(const CatalogSettings &settings, const QString &sourcePath, const QString &workPath)
{
    const CpuClock cpu;
    Result<std::vector<TableTiming>> floor = measureFloor(settings, sourcePath, workPath);
    if (!floor) {
        std::fprintf(stderr, "The floor failed: %s\n", qPrintable(floor.status().description()));
        return {};
    }
    std::printf("\nFloor: INSERT ... SELECT inside SQLite from the attached source\n  %-28s %9s %9s %11s\n",
                "table", "rows", "seconds", "rows/s");
    Totals totals;
    for (const TableTiming &timing : floor.value()) {
        totals.rows += timing.rows;
        totals.seconds += timing.seconds;
        std::printf("  %-28s %9lld %9.3f %11.0f\n", qPrintable(timing.name), timing.rows, timing.seconds,
                    timing.rows > 0 ? timing.rows / timing.seconds : 0.0);
    }
    std::printf("  %-28s %9lld %9.3f %11.0f\n", "whole floor", totals.rows, totals.seconds,
                totals.rows / totals.seconds);
    cpu.stop(totals);
    printCpu(totals);
    return totals;
}

} // namespace

int main(int argc, char *argv[])
{
    zorbin::setUpSqliteEngine();
    QCoreApplication app(argc, argv);
    int items = 100000;
    const QStringList arguments = app.arguments();
    // The value after --items is taken wherever it appears; a non-number reads as 0 and fails the
    // check below.
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--items"));
        at > 0 && at + 1 < arguments.size())
        items = arguments[at + 1].toInt();
    if (items < 1) {
        std::fprintf(stderr, "usage: zorbin-bench-collection [--items N]\n");
        return 2;
    }
    const QString folder = QStringLiteral(ZORBIN_BENCH_DATA_DIR);
    QDir().mkpath(folder);
    const Result<QString> source = largeDemoDatabase(folder, items);
    if (!source) {
        std::fprintf(stderr, "%s\n", qPrintable(source.status().description()));
        return 1;
    }
    if (Status registered = registerSqliteOdbcAsSqlServer(); !registered) {
        std::fprintf(stderr, "%s\n", qPrintable(registered.description()));
        return 1;
    }
    const QString workFolder = QDir(folder).filePath(QStringLiteral("work"));
    QDir().mkpath(workFolder);
    // Files that honour TMPDIR are written beside the benchmark data instead of the system
    // temporary folder.
    qputenv("TMPDIR", QFile::encodeName(workFolder));

    CatalogSettings settings;
    chooseEverything(settings);
    std::printf("Source: %s (%d items)\n", qPrintable(source.value()), items);

    const ConnectionParams file = test::fileConnection(source.value());
    const ConnectionParams odbc = test::odbcConnection(source.value());
    // For profiling one path alone: --only file, --only odbc.
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--only"));
        at > 0 && at + 1 < arguments.size()) {
        // Any value other than "odbc" selects the file path, and only that path is followed by the
        // floor.
        const bool viaOdbc = arguments[at + 1] == QLatin1String("odbc");
        runCollection(viaOdbc ? "ODBC" : "database file", settings, viaOdbc ? odbc : file);
        if (!viaOdbc)
            runFloor(settings, source.value(), QDir(workFolder).filePath(QStringLiteral("floor.tmp")));
        return 0;
    }
    const Totals fileRun = runCollection("database file (Qt SQLite driver)", settings, file);
    const Totals odbcRun = runCollection("ODBC (SQLite3 ODBC driver as \"SQL Server\")", settings, odbc);
    // Read right after the two collections, before fetching and the floor can raise the peak; the
    // last summary line reports the peak at the end.
    const double collectionPeak = peakMegabytes();

    const QStringList statements = statementsOf(settings);
    const Totals odbcFetch = runFetch("ODBC", buildConnectionString(odbc), statements);
    const Totals floor =
        runFloor(settings, source.value(), QDir(workFolder).filePath(QStringLiteral("floor.tmp")));

    std::printf("\nSummary\n");
    // A collection of 6 s against a floor of 4 s prints 1.50x.
    std::printf("  database file: whole collection %.2f s, floor %.2f s: %.2fx the floor (goal: within 2x)\n",
                fileRun.seconds, floor.seconds, fileRun.seconds / floor.seconds);
    // 80,000 rows/s collected against 100,000 rows/s fetched prints 80%.
    const double odbcRate = odbcRun.rows / odbcRun.seconds;
    const double fetchRate = odbcFetch.rows / odbcFetch.seconds;
    std::printf(
        "  ODBC: collection %.0f rows/s, statements fetched %.0f rows/s: %.0f%% (goal: at least 80%%)\n",
        odbcRate, fetchRate, 100.0 * odbcRate / fetchRate);
    std::printf(
        "  peak memory during the two collections: %.1f MB (goal: under 150 MB); at the end %.1f MB\n",
        collectionPeak, peakMegabytes());
    return 0;
}
