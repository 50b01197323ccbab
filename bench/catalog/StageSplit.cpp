/*
 * Splits one catalog run made in this process into stage timings. TimedStages wraps the standard
 * stages and adds the wall and processor time of the stages it times into StageSplit fields.
 * splitRun builds the control around it, times start-up and the whole run, and afterwards times a
 * plain read of the catalog query. Clock takes its readings when made and adds the differences on
 * each stop, so one Clock stopped twice gives two timings, both counted from its making.
 */
#include "StageSplit.h"

#include "BenchData.h"
#include "control/CatalogControl.h"
#include "control/StandardStages.h"
#include "model/UserPort.h"
#include "output/BenchCatalog.h"
#include "output/CatalogRows.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"

#include <QElapsedTimer>
#include <time.h>

namespace zorbin::bench {
namespace {

double cpuOf(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Adds what the calls between its making and stop() take to a timing.
class Clock
{
public:
    // The process clock counts every thread, the thread clock only the calling one; their
    // difference over a stage shows work done on other threads.
    Clock() : m_cpu(cpuOf(CLOCK_PROCESS_CPUTIME_ID)), m_ownCpu(cpuOf(CLOCK_THREAD_CPUTIME_ID))
    {
        m_timer.start();
    }
    void stop(Timing &timing) const
    {
        // Adds rather than assigns, so a stage called several times accumulates into one Timing.
        timing.seconds += static_cast<double>(m_timer.nsecsElapsed()) / 1e9;
        timing.cpuSeconds += cpuOf(CLOCK_PROCESS_CPUTIME_ID) - m_cpu;
        timing.ownCpuSeconds += cpuOf(CLOCK_THREAD_CPUTIME_ID) - m_ownCpu;
    }

private:
    QElapsedTimer m_timer;
    double m_cpu;
    double m_ownCpu;
};

// Returns the call's result after stopping the clock, so the timing covers the call alone.
template <typename Call> auto timed(Timing &timing, Call call)
{
    const Clock clock;
    auto result = call();
    clock.stop(timing);
    return result;
}

// The real stages, each call timed into the split.
class TimedStages final : public CatalogStages
{
public:
    TimedStages(std::unique_ptr<CatalogStages> stages, StageSplit &split)
        : m_stages(std::move(stages)), m_split(split)
    {}

    // These three stages pass straight through untimed.
    void loadConnectionParams(RunContext &context) override { m_stages->loadConnectionParams(context); }
    void fillExtraNoteLists(RunContext &context) override { m_stages->fillExtraNoteLists(context); }
    void fillPriceLists(RunContext &context) override { m_stages->fillPriceLists(context); }
    Result<CollectionReport> runCollection(RunContext &context) override
    {
        return timed(m_split.collection, [&] { return m_stages->runCollection(context); });
    }
    Status readCatalogRows(RunContext &context, const QString &dbFile, KeptCatalogRows &kept) override
    {
        return timed(m_split.rows, [&] { return m_stages->readCatalogRows(context, dbFile, kept); });
    }
    Result<Finish> copyPictures(RunContext &context, const QString &imagesFolder, const QString &dbFile,
                                KeptCatalogRows &kept) override
    {
        return timed(m_split.pictures,
                     [&] { return m_stages->copyPictures(context, imagesFolder, dbFile, kept); });
    }
    Result<Written> writeCatalogPages(RunContext &context, const QString &pagePrefix, const QString &dbFile,
                                      const QString &imagesFolder, KeptCatalogRows &kept) override
    {
        return timed(m_split.pages, [&] {
            return m_stages->writeCatalogPages(context, pagePrefix, dbFile, imagesFolder, kept);
        });
    }
    Status writeStylesheet(RunContext &context, const QString &outputFolder, bool replace) override
    {
        return timed(m_split.stylesheet,
                     [&] { return m_stages->writeStylesheet(context, outputFolder, replace); });
    }
    // Item list, PDF, web and publishing also pass through untimed; their time shows only in the
    // whole run.
    Result<Finish> writeItemList(RunContext &context, const QString &fileName, const QString &dbFile) override
    {
        return m_stages->writeItemList(context, fileName, dbFile);
    }
    Result<PdfWritten> writePdfCatalog(RunContext &context, const PdfRequest &request) override
    {
        return m_stages->writePdfCatalog(context, request);
    }
    Result<SiteWritten> writeWebCatalog(RunContext &context, const SiteRequest &request) override
    {
        return m_stages->writeWebCatalog(context, request);
    }
    PublishResult publishCatalog(RunContext &context, const PublishRequest &request) override
    {
        return m_stages->publishCatalog(context, request);
    }

private:
    std::unique_ptr<CatalogStages> m_stages;
    // Held by reference; split is declared before control in splitRun, so it outlives this object,
    // which control owns.
    StageSplit &m_split;
};

Timing readQuery(const QString &workDatabase, const CatalogSettings &settings)
{
    // The clock covers opening the query as well as stepping through its rows.
    const Clock clock;
    auto rows = CatalogRows::open(workDatabase, settings);
    if (!rows)
        qFatal("The catalog query failed: %s", qPrintable(rows.status().description()));
    // The first six columns of each row are read; the count of non-null values is checked, so an
    // empty result ends the benchmark instead of timing nothing.
    const int columns = 6;
    long long values = 0;
    while (rows.value()->next()) {
        for (int column = 0; column < columns; ++column)
            values += rows.value()->value(column).isNull() ? 0 : 1;
    }
    if (values == 0)
        qFatal("The catalog query gave no rows");
    Timing timing;
    clock.stop(timing);
    return timing;
}

} // namespace

StageSplit splitRun(const BenchData &data, const QString &tmpdir)
{
    // Set in this process's environment, so the run's temporary files go under the same TMPDIR as
    // the child runs'.
    qputenv("TMPDIR", tmpdir.toLocal8Bit());
    StageSplit split;
    QuietUserPort user;
    const std::unique_ptr<SettingsStore> store = openIniSettingsStore(data.settings);
    // Made before the control, so the whole-run timing includes constructing it as well as
    // start-up and makeCatalog.
    const Clock clock;
    CatalogControl control(user, *store, localFileSystem(),
                           std::make_unique<TimedStages>(makeStandardStages(*store), split));
    control.startUp();
    // The same clock is stopped again for whole, which counts from its making and therefore
    // includes start-up.
    clock.stop(split.startUp);
    const RunOutcome outcome = control.makeCatalog();
    clock.stop(split.whole);
    if (outcome.ending != RunOutcome::Ending::Complete)
        qFatal("The catalog run did not complete");
    // Timed after the run, on the working database the run left and with the settings it used.
    split.query = readQuery(control.runState().workDatabase, control.settings());
    return split;
}

} // namespace zorbin::bench
