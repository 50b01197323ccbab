#include "output/CatalogPages.h"

#include "model/ProgressMeter.h"
#include "model/RunContext.h"
#include "output/CatalogRows.h"
#include "output/FileNaming.h"
#include "output/ImageDimensions.h"
#include "output/ItemCell.h"
#include "output/PageLayout.h"
#include "output/PageTemplate.h"
#include "platform/Windows1255Writer.h"
#include "platform/WorkQueue.h"
#include "platform/WriteBehind.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <thread>

namespace zorbin {
namespace {

// Writes the body of catalog pages (the outer table, the bands and the grid) from catalog rows,
// each cell from the rows' next item; a tick after every cell may end a page where it stands.
// Whatever ends a page, the page it leaves behind is a whole document.
class PageMaker
{
public:
    PageMaker(const PageLayout &layout, CatalogRows &rows, PictureElements &pictures,
              const Separators &separators, QString prefix, long long pageCount)
        : m_layout(layout), m_rows(rows), m_cell(layout, rows, pictures, separators),
          m_prefix(std::move(prefix)), m_pageCount(pageCount)
    {}

    // Moves to the rows' next item, the first of the next page; false when the rows failed.
    bool begin()
    {
        m_hasItem = m_rows.next();
        return m_rows.status().isOk();
    }
    // Moves to the first item of page `page` (from 1) of rows that can be read from any row.
    void beginPage(long long page, long long cellsPerPage)
    {
        (void)m_rows.seek((page - 1) * cellsPerPage);
        (void)begin();
    }

    // The body of page `page` (from 1) into `file`. A tick that returns true, or a failure,
    // ends the page where it stands (see abandon()).
    Result<Finish> body(Windows1255Writer &file, long long page, const std::function<bool()> &tick)
    {
        writeOuterTableStart(file);
        m_tableOpen = true;
        if (m_layout.topPercent > 0)
            writeTopBand(file, m_layout);
        const Result<Finish> grid = writeGrid(file, tick);
        if (!grid || grid.value() == Finish::Stopped)
            return grid;
        if (m_layout.bottomPercent > 0)
            writeBottomBand(file, m_layout, m_prefix, page, m_pageCount);
        writeOuterTableEnd(file);
        m_tableOpen = false;
        return Finish::Done;
    }

    // Ends the page where it stands: closes its grid cell and row and its outer table, so that
    // with the document's end it is a whole page.
    void abandon(Windows1255Writer &file)
    {
        if (m_cellOpen)
            writeCellEnd(file);
        if (m_rowOpen)
            file.writeLine(u"  </tr>");
        if (m_tableOpen)
            writeOuterTableEnd(file);
        m_rowOpen = m_tableOpen = false;
    }

private:
    Result<Finish> writeGrid(Windows1255Writer &file, const std::function<bool()> &tick)
    {
        for (int row = 1; row <= m_layout.grid.rows; ++row) {
            file.writeLine(u"  <tr>");
            m_rowOpen = true;
            for (int column = 1; column <= m_layout.grid.columns; ++column) {
                file.writeLine(u"    <td class=D1>");
                file.writeLine(u"     <table>");
                m_cellOpen = true;
                if (m_hasItem) {
                    if (const Status written = m_cell.write(file); !written)
                        return written;
                    m_hasItem = m_rows.next();
                    if (!m_rows.status())
                        return m_rows.status();
                } else {
                    writeEmptyCellLines(file);
                }
                writeCellEnd(file);
                if (tick())
                    return Finish::Stopped;
            }
            file.writeLine(u"  </tr>");
            m_rowOpen = false;
        }
        return Finish::Done;
    }

    void writeCellEnd(Windows1255Writer &file)
    {
        file.writeLine(u"     </table>");
        file.writeLine(u"    </td>");
        m_cellOpen = false;
    }

    const PageLayout &m_layout;
    CatalogRows &m_rows;
    ItemCell m_cell;
    QString m_prefix;
    long long m_pageCount;
    bool m_hasItem = false;
    bool m_cellOpen = false; // a cell's own table holds the item's lines
    bool m_rowOpen = false;
    bool m_tableOpen = false;
};

// A page made ahead, whole, by either thread of a run that makes them on two (see SharedPages).
struct MadePage
{
    long long page = 0;
    QByteArray content;
    bool whole = false; // false: making it failed, and the run makes it again to say why
};

// One run of the page writer: walks the catalog rows once, filling the grid of each page row
// by row, and keeps every file it leaves behind a whole document, also when it stops early.
class PagesRun
{
public:
    PagesRun(RunContext &context, const PageLayout &layout, CatalogRows &rows, const QString &pagePrefix,
             const QString &imagesFolder)
        : m_context(context), m_layout(layout), m_rows(rows), m_prefix(pagePrefix), m_sizes(context.files),
          m_pictures(layout, imagesFolder, m_sizes), m_separators(Separators::ofSystem()),
          m_meter(context.user, context.state), m_behind(context.files)
    {
        m_cellsPerPage = layout.grid.cellsPerPage();
        m_pageCount = (rows.count() + m_cellsPerPage - 1) / m_cellsPerPage;
        m_cellCount = m_pageCount * m_cellsPerPage;
    }

    // The first page's file name (also after a stop), or the failure.
    Result<Written> run()
    {
        if (m_rows.count() == 0)
            return Written{};
        m_firstPage = catalogPageFileName(m_prefix, 1);
        const Result<Finish> written = shared() ? writeShared() : writeInTurn();
        // Every page made is on the disk before the run goes on, also after a stop; the first
        // failure is the one to report.
        const Status behind = m_behind.finish();
        if (!written)
            return written.status();
        if (!behind)
            return behind;
        // After a stop the bar stays where the writing stopped.
        if (written.value() == Finish::Done)
            m_meter.reset();
        return Written{written.value(), m_firstPage};
    }

private:
    // Pages are made on two threads where each can read the rows from any page's first.
    bool shared() const { return m_layout.filePerPage && m_pageCount > 1 && m_rows.readerAt(0) != nullptr; }

    bool tick() { return m_meter.tick(++m_cellsDone, m_cellCount); }

    // The pages in turn on this thread: a file per page, or one for all.
    Result<Finish> writeInTurn()
    {
        PageMaker maker(m_layout, m_rows, m_pictures, m_separators, m_prefix, m_pageCount);
        if (!maker.begin())
            return m_rows.status();
        if (m_layout.filePerPage) {
            for (long long page = 1; page <= m_pageCount; ++page) {
                const Result<Finish> written = writePage(maker, page, [this] { return tick(); });
                if (!written || written.value() == Finish::Stopped)
                    return written;
            }
            return Finish::Done;
        }
        return writeOneFile(maker);
    }

    // A page's file, written behind, from the maker's next item; ended where it stands, and
    // written so, when a tick stops it or it fails.
    Result<Finish> writePage(PageMaker &maker, long long page, const std::function<bool()> &tick)
    {
        auto created = Windows1255Writer::behind(m_behind, catalogPageFileName(m_prefix, page));
        if (!created)
            return created.status();
        Windows1255Writer &file = *created.value();
        writeDocumentHead(file);
        const Result<Finish> body = maker.body(file, page, tick);
        if (!body || body.value() == Finish::Stopped)
            maker.abandon(file);
        writeDocumentEnd(file);
        const Status closed = file.close();
        if (!body)
            return body;
        if (!closed)
            return closed;
        return body;
    }

    // Every page one after the other into the first page's file.
    Result<Finish> writeOneFile(PageMaker &maker)
    {
        auto created = Windows1255Writer::create(m_context.files, m_firstPage);
        if (!created)
            return created.status();
        Windows1255Writer &file = *created.value();
        writeDocumentHead(file);
        Result<Finish> written = Finish::Done;
        for (long long page = 1; page <= m_pageCount && written && written.value() == Finish::Done; ++page) {
            written = maker.body(file, page, [this] { return tick(); });
            if (written && !file.isOk())
                written = file.close();
        }
        if (!written || written.value() == Finish::Stopped)
            maker.abandon(file);
        writeDocumentEnd(file);
        const Status closed = file.close();
        if (!written)
            return written;
        if (!closed)
            return closed;
        return written;
    }

    Result<Finish> writeShared();
    MadePage makeAhead(PageMaker &maker, long long page);
    Result<Finish> handOver(MadePage made);

    RunContext &m_context;
    const PageLayout &m_layout;
    CatalogRows &m_rows;
    QString m_prefix;
    ImageSizes m_sizes;
    PictureElements m_pictures;
    const Separators m_separators;
    ProgressMeter m_meter;
    WriteBehind m_behind; // outlives the pages' writers, which hand it the pages when they close
    long long m_cellsPerPage = 0;
    long long m_pageCount = 0;
    long long m_cellCount = 0;
    long long m_cellsDone = 0;
    QString m_firstPage;
};

// Pages made ahead by the second thread that wait for this one, at most.
constexpr std::size_t PagesWaiting = 64;
// Pages this thread makes ahead of the one it hands over next, at most.
constexpr long long PagesAhead = 8;

// Makes the pages on this thread and a second one, each taking the next page not taken yet,
// whole and in memory, without a tick; this thread hands them over in their order, ticking
// through each page's cells as it goes (see handOver()). Each thread makes the picture
// elements it meets first.
Result<Finish> PagesRun::writeShared()
{
    if (auto probe = Windows1255Writer::inMemory(m_firstPage, 0); !probe)
        return probe.status();
    std::atomic<long long> nextPage{1};
    WorkQueue<MadePage> fromSecond(PagesWaiting); // its pages, in the order it made them
    std::thread second([&] {
        const std::unique_ptr<CatalogRows> rows = m_rows.readerAt(0);
        PageMaker maker(m_layout, *rows, m_pictures, m_separators, m_prefix, m_pageCount);
        for (long long page = nextPage++; page <= m_pageCount; page = nextPage++) {
            MadePage made = makeAhead(maker, page);
            const bool whole = made.whole;
            if (!fromSecond.put(std::move(made)) || !whole)
                break;
        }
        fromSecond.close();
    });
    const std::unique_ptr<CatalogRows> rows = m_rows.readerAt(0);
    PageMaker maker(m_layout, *rows, m_pictures, m_separators, m_prefix, m_pageCount);
    std::map<long long, MadePage> made;
    Result<Finish> outcome = Finish::Done;
    for (long long page = 1; page <= m_pageCount && outcome && outcome.value() == Finish::Done; ++page) {
        while (!made.contains(page)) {
            std::optional<MadePage> taken = fromSecond.tryTake();
            long long claim = nextPage.load();
            // While the second thread makes the page wanted, this one makes the next.
            while (!taken && claim <= std::min(m_pageCount, page + PagesAhead) &&
                   !nextPage.compare_exchange_weak(claim, claim + 1)) {
            }
            if (!taken && claim <= std::min(m_pageCount, page + PagesAhead))
                taken = makeAhead(maker, claim);
            else if (!taken)
                taken = fromSecond.take();
            if (!taken) // the second thread ended after a page that failed, before this one
                taken = makeAhead(maker, page);
            made.emplace(taken->page, std::move(*taken));
        }
        outcome = handOver(std::move(made.at(page)));
        made.erase(page);
    }
    fromSecond.cancel();
    second.join();
    return outcome;
}

// A page made whole in memory, from its first item; not whole when its making failed.
MadePage PagesRun::makeAhead(PageMaker &maker, long long page)
{
    maker.beginPage(page, m_cellsPerPage);
    auto created = Windows1255Writer::inMemory(catalogPageFileName(m_prefix, page), 16 * 1024);
    if (!created)
        return {page, {}, false};
    Windows1255Writer &file = *created.value();
    writeDocumentHead(file);
    if (const Result<Finish> body = maker.body(file, page, [] { return false; }); !body)
        return {page, {}, false};
    writeDocumentEnd(file);
    if (!file.close())
        return {page, {}, false};
    return {page, file.takeContent(), true};
}

// A page made ahead, handed over after a tick for each of its cells, as if it were made now.
// Where a tick stops the run, or making it failed, this thread makes the page again as the
// pages are made in turn, to end it where the tick did or to fail as it did.
Result<Finish> PagesRun::handOver(MadePage made)
{
    const auto again = [&](const std::function<bool()> &tick) {
        const std::unique_ptr<CatalogRows> rows = m_rows.readerAt(0);
        PageMaker maker(m_layout, *rows, m_pictures, m_separators, m_prefix, m_pageCount);
        maker.beginPage(made.page, m_cellsPerPage);
        return writePage(maker, made.page, tick);
    };
    if (!made.whole)
        return again([this] { return tick(); });
    for (long long cell = 1; cell <= m_cellsPerPage; ++cell) {
        if (tick())
            return again([cell, passed = 0LL]() mutable { return ++passed == cell; });
    }
    if (const Status put = m_behind.put(catalogPageFileName(m_prefix, made.page), std::move(made.content));
        !put)
        return put;
    return Finish::Done;
}

} // namespace

Result<Written> writeCatalogPages(RunContext &context, const QString &pagePrefix, const QString &dbFile,
                                  const QString &imagesFolder, KeptCatalogRows *kept)
{
    ProgressMeter(context.user, context.state).reset();
    const auto layout = PageLayout::read(context.settings, imagesFolder);
    if (!layout)
        return layout.status();
    auto rows = CatalogRows::open(dbFile, context.settings, kept);
    if (!rows)
        return rows.status();
    PagesRun run(context, layout.value(), *rows.value(), pagePrefix, imagesFolder);
    return run.run();
}

} // namespace zorbin
