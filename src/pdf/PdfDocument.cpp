/*
 * Draws one catalog file with Qt's PDF writer: a cover, contents pages, then each section's grid
 * of item cells. It also collects the links, bookmarks, QR overlays and document information that
 * the finishing step adds later. drawPdfDocument makes a DocumentRun, whose draw opens the writer
 * and painter. drawPages then calls prepare, planPages and setInformation in that order before any
 * page is drawn, since planning reads the contents object that prepare made. Pages are begun only
 * through nextPage, and its counter m_pageIndex, less one, gives the page numbers stored in the
 * marks. PdfProgress is ticked once per grid cell, empty or not, and the run stops as soon as it
 * says so.
 */
#include "pdf/PdfDocument.h"

#include "model/ProgressMeter.h"
#include "output/CatalogRows.h"
#include "output/PictureReference.h"
#include "pdf/PdfBands.h"
#include "pdf/PdfCell.h"
#include "pdf/PdfContents.h"
#include "pdf/PdfCover.h"
#include "pdf/PdfLayout.h"
#include "pdf/PdfPage.h"
#include "pdf/PdfQrCode.h"
#include "pdf/PdfQrPages.h"
#include "pdf/PdfUnits.h"
#include "pdf/SiteLink.h"
#include "platform/WriteFailure.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <optional>

namespace zorbin {

bool PdfProgress::cell()
{
    // Counts the cell first, so the meter sees the cells done including this one; a true from tick
    // stops the run.
    return m_meter.tick(++m_done, m_total);
}

bool PdfProgress::finishing(long long cells, int percent)
{
    // Integer steps in this order: for 1000 cells at 50 percent, 1000 / 10 = 100, times 50 is
    // 5000, over 100 is 50 units past the drawn cells; a file under ten cells adds nothing.
    return m_meter.point(m_done + cells / 10 * percent / 100, m_total);
}

void PdfProgress::finished(long long cells)
{
    // Adds the whole tenth, the amount finishing reaches at 100 percent, so the next file's
    // progress starts after it.
    m_done += cells / 10;
}

// Each section starts on a page of its own, so pages round up per section: with 12 cells a page,
// sections of 13 and 5 items take 2 + 1 = 3 pages, while 18 items without sections take 2.
long long PdfDocumentPlan::gridPages(long long cellsPerPage) const
{
    if (sections.empty())
        return (items + cellsPerPage - 1) / cellsPerPage;
    long long pages = 0;
    for (const Section &run : sections)
        pages += (run.count + cellsPerPage - 1) / cellsPerPage;
    return pages;
}

namespace {

constexpr double HeadingMillimetres = 11; // a section's heading above the grid
constexpr double FramePoints = 0.5;

// Where a rectangle of the printable area (device units from its top left) lies in the page's
// default user space (points from the page's bottom left).
class PageSpace
{
public:
    // Keeps the printable rectangle in points and the full page height, which is needed to turn y
    // from top-down into bottom-up.
    explicit PageSpace(const QPageLayout &page)
        : m_paint(page.paintRect(QPageLayout::Point)), m_height(page.fullRect(QPageLayout::Point).height())
    {}
    QRectF operator()(const QRectF &area) const
    {
        // An empty area maps to an empty rectangle.
        if (area.isEmpty())
            return {};
        // The area's bottom edge becomes its lower y in points: on a page 842 points high, with
        // the printable area 28 points down, an area whose bottom is 100 points into it starts at
        // 842 - 28 - 100 = 714.
        return {m_paint.left() + area.left() / UnitsPerPoint,
                m_height - m_paint.top() - area.bottom() / UnitsPerPoint, area.width() / UnitsPerPoint,
                area.height() / UnitsPerPoint};
    }

private:
    QRectF m_paint;
    double m_height;
};

// A section's heading above the grid: its title on its first page, and again, smaller and
// marked as continued, on its other pages; a rule under it.
class Heading
{
public:
    // Both fonts are bold and right aligned for right-to-left titles, 16 on a section's first page
    // and 11 on later ones; the rule is 0.75 points thick, in device units.
    explicit Heading(QPaintDevice &device) : m_device(device)
    {
        PdfTextFormat first = bandFormat(16, PdfAlign::Right);
        first.weight = PdfWeight::Bold;
        m_first = pdfFont(first);
        PdfTextFormat later = bandFormat(11, PdfAlign::Right);
        later.weight = PdfWeight::Bold;
        m_later = pdfFont(later);
        m_rule.setColor(Qt::black);
        m_rule.setWidthF(0.75 * UnitsPerPoint);
    }

    void draw(QPainter &painter, const QRectF &strip, const QString &title, bool firstPage) const
    {
        const PdfText text(firstPage ? title : title + QStringLiteral(" (המשך)"),
                           firstPage ? m_first : m_later, &m_device, Qt::RightToLeft, PdfAlign::Right,
                           strip.width());
        // Save and restore undo the clip and pen before the cells are drawn; the clip keeps a long
        // title out of the grid.
        painter.save();
        painter.setClipRect(strip);
        text.draw(painter,
                  QPointF(strip.left(), strip.top() + std::max(0.0, (strip.height() - text.height()) / 2)));
        painter.setPen(m_rule);
        // Raised by the pen's width so that the rule stays inside the clip rectangle.
        const double y = strip.bottom() - m_rule.widthF();
        painter.drawLine(QPointF(strip.left(), y), QPointF(strip.right(), y));
        painter.restore();
    }

private:
    QPaintDevice &m_device;
    QFont m_first;
    QFont m_later;
    QPen m_rule;
};

// Holds one document's drawing and is used for a single draw call, which moves its gathered result
// out; its references to the caller's layout, plan, rows, request, time, progress and name must
// outlive it.
class DocumentRun
{
public:
    DocumentRun(const PdfLayout &layout, const PdfDocumentPlan &plan, CatalogRows &rows,
                const FileSystem &files, const PdfRequest &request, const QDateTime &runTime,
                PdfProgress &progress, const QString &shownName)
        : m_layout(layout), m_plan(plan), m_rows(rows), m_files(files), m_request(request),
          m_runTime(runTime), m_progress(progress), m_shownName(shownName)
    {}

    Result<DrawnDocument> draw(QIODevice &out, QHash<QString, int> pictureUses)
    {
        // Kept so that a failed newPage can report the device's own error.
        m_out = &out;
        QPdfWriter writer(&out);
        // The same margin on all four sides; Letter only when asked for, A4 otherwise.
        writer.setPageLayout(QPageLayout(
            QPageSize(m_request.choices.pageSize == PdfPageSize::Letter ? QPageSize::Letter : QPageSize::A4),
            QPageLayout::Portrait,
            QMarginsF(PdfMarginMillimetres, PdfMarginMillimetres, PdfMarginMillimetres, PdfMarginMillimetres),
            QPageLayout::Millimeter));
        writer.setResolution(PdfResolution);
        writer.setCreator(QStringLiteral("Zorbin"));
        QPainter painter;
        // begin already opens the first page, which is why nextPage asks for no new page the first
        // time.
        if (!painter.begin(&writer))
            return Status::fault(
                QStringLiteral("לא ניתן ליצור את קובץ ה-PDF %1.").arg(QDir::toNativeSeparators(m_shownName)));
        const Result<Finish> drawn = drawPages(painter, writer, std::move(pictureUses));
        // The painter is ended before the result is checked, so the writer is finished on failure
        // and on stop too.
        painter.end();
        if (!drawn)
            return drawn.status();
        // A stop also lands here, recorded as Finish::Stopped together with the marks gathered so
        // far.
        m_drawn.finish = drawn.value();
        return std::move(m_drawn);
    }

private:
    // The cover, the contents, then each section's pages.
    Result<Finish> drawPages(QPainter &painter, QPdfWriter &writer, QHash<QString, int> pictureUses)
    {
        // Set before prepare, which reads the writer's size and page layout through it.
        m_writer = &writer;
        prepare(std::move(pictureUses));
        // Must follow prepare: it asks the contents object how many pages its lines need.
        planPages();
        setInformation();
        // QR codes are gathered only when the layout has a site address, the same case in which
        // markItem adds codes.
        if (!m_layout.siteAddress.isEmpty())
            m_codes.emplace(PdfQrPages::threadsForRun());
        if (m_plan.cover) {
            if (const Status next = nextPage(); !next)
                return next;
            drawCover(painter, writer, m_page.printable, m_layout, m_logo, m_plan.section, m_runTime.date());
        }
        if (const Status drawn = drawContents(painter); !drawn)
            return drawn;
        const Result<Finish> items = drawItems(painter);
        // A failure or a stop returns here, before the closing figures and overlays; on a stop,
        // drawGrid has already recorded the figures.
        if (!items || items.value() == Finish::Stopped)
            return items;
        // The page count includes the cover and contents pages.
        figures(*m_cell, m_pageIndex);
        if (m_codes) {
            // Each page's codes become one overlay, which the finishing step adds to that page.
            for (PdfQrPages::Page &codes : m_codes->take())
                m_drawn.marks.overlays.push_back({codes.page, std::move(codes.content)});
        }
        return Finish::Done;
    }

    // What every page is drawn with: the page's geometry, the logo, the bands, the cell, the
    // heading and the contents.
    void prepare(QHash<QString, int> pictureUses)
    {
        QPdfWriter &writer = *m_writer;
        // The heading strip gets a height only in a catalog with sections.
        m_page = pageGeometry(QSizeF(writer.width(), writer.height()), m_layout.topPercent,
                              m_layout.bottomPercent, m_layout.rows, m_layout.columns,
                              m_plan.sections.empty() ? 0 : HeadingMillimetres * UnitsPerMillimetre);
        m_space.emplace(writer.pageLayout());
        // Screen quality decodes pictures at 150 dots per inch, any other choice at 300.
        const double dotsPerInch = m_request.choices.pictures == PdfPictureQuality::Screen ? 150 : 300;
        // The logo, decoded once for the largest box it is drawn in, so that the file holds it once.
        if (const std::optional<QString> file = logoSourceFile(m_files, m_layout.logo)) {
            QSizeF box = bandLogoBox(m_page);
            // With a cover, the box grows to hold both the band's and the cover's logo box, so one
            // decoded picture serves both sizes.
            if (m_plan.cover)
                box = box.expandedTo(coverLogoBox(m_page.printable).size());
            // An empty box leaves m_logo null, and the bands and cover then draw no logo.
            if (!box.isEmpty()) {
                m_logoPictures.emplace(m_files, box / UnitsPerPoint, dotsPerInch);
                m_logo = m_logoPictures->picture(*file);
            }
        }
        m_bands.emplace(m_layout, m_page, writer, m_logo);
        PdfCell::Options options;
        options.cellSize = m_page.cellSize();
        options.unitsPerPoint = UnitsPerPoint;
        options.dotsPerInch = dotsPerInch;
        // A zero side leaves no room for a QR code when there is no site address.
        options.codeSide = m_layout.siteAddress.isEmpty() ? 0 : QrCodeMillimetres * UnitsPerMillimetre;
        options.pictureUses = std::move(pictureUses);
        m_cell.emplace(m_layout, m_rows, writer, m_files, Separators::ofSystem(), std::move(options));
        m_heading.emplace(writer);
        // The contents go where the heading and the grid go on the other pages.
        m_contents.emplace(writer,
                           m_page.heading.isEmpty() ? m_page.grid : m_page.heading.united(m_page.grid));
        // Looked up once here and read for each item by markItem.
        m_keyColumn = m_rows.column(QStringLiteral("ItemKey"));
    }

    // How many pages there are, and the contents' lines: each section's title, first page and
    // number of items.
    void planPages()
    {
        const long long cellsPerPage = m_layout.cellsPerPage();
        // Without contents there are no contents pages, though m_lines is still filled below.
        m_contentsPages = m_plan.contents ? m_contents->pageCount(m_plan.sections.size()) : 0;
        const long long front = (m_plan.cover ? 1 : 0) + m_contentsPages;
        // At least one grid page, even with no items, as in drawItems. With a cover, one contents
        // page and sections of 13 and 5 items at 12 cells a page, that gives 2 + 3 = 5 pages.
        m_pageCount = front + std::max(m_plan.gridPages(cellsPerPage), 1LL);
        long long first = front;
        for (const Section &section : m_plan.sections) {
            // Pages here count from 1: in that example the two lines show pages 3 and 5.
            m_lines.push_back({section.title, first + 1, section.count});
            first += (section.count + cellsPerPage - 1) / cellsPerPage;
        }
    }

    Status nextPage()
    {
        // After the first page, each page must be asked for, and a refusal is reported as a write
        // failure.
        if (m_pageIndex > 0 && !m_writer->newPage())
            return writeFailure(m_shownName, m_out->errorString());
        // From here on, m_pageIndex is the number of the page being drawn, counted from 1; the
        // marks store it less one.
        ++m_pageIndex;
        return Status::ok();
    }

    // The contents pages, each line a link to its section's first page.
    Status drawContents(QPainter &painter)
    {
        for (long long n = 0; n < m_contentsPages; ++n) {
            if (const Status next = nextPage(); !next)
                return next;
            m_bands->draw(painter, m_pageIndex, m_pageCount);
            // The areas come back in the order of the lines drawn on this page, so area a belongs
            // to line m_linesDone + a.
            const std::vector<QRectF> areas = m_contents->draw(painter, n, m_lines);
            for (std::size_t a = 0; a < areas.size(); ++a)
                m_drawn.marks.pageLinks.push_back({static_cast<int>(m_pageIndex - 1), (*m_space)(areas[a]),
                                                   static_cast<int>(m_lines[m_linesDone + a].page - 1)});
            m_linesDone += areas.size();
        }
        return Status::ok();
    }

    // The items, section by section (or as one run of pages without sections).
    Result<Finish> drawItems(QPainter &painter)
    {
        const bool sections = !m_plan.sections.empty();
        // Without sections, all m_plan.items items are drawn as one section, and its heading and
        // bookmark are skipped.
        const std::vector<Section> whole{Section{{}, {}, {}, 0, m_plan.items}};
        const long long cellsPerPage = m_layout.cellsPerPage();
        painter.setPen(Qt::black);
        for (const Section &section : sections ? m_plan.sections : whole) {
            // Even an empty section gets one page, with its heading and empty cells.
            const long long pages = std::max((section.count + cellsPerPage - 1) / cellsPerPage, 1LL);
            // Passed by reference to drawGrid, so each page carries on where the last one stopped.
            long long left = section.count;
            for (long long sectionPage = 0; sectionPage < pages; ++sectionPage) {
                if (const Status next = nextPage(); !next)
                    return next;
                if (sections && sectionPage == 0)
                    m_drawn.marks.bookmarks.push_back({section.title, static_cast<int>(m_pageIndex - 1)});
                m_bands->draw(painter, m_pageIndex, m_pageCount, sections ? section.title : QString());
                if (sections)
                    m_heading->draw(painter, m_page.heading, section.title, sectionPage == 0);
                if (m_layout.frames)
                    drawFrames(painter, m_page);
                const Result<Finish> grid = drawGrid(painter, left);
                if (!grid || grid.value() == Finish::Stopped)
                    return grid;
                // The page's codes are handed over once the page is done; clear leaves the
                // moved-from vector empty for the next page.
                if (m_codes)
                    m_codes->add(static_cast<int>(m_pageIndex - 1), std::move(m_pageCodes));
                m_pageCodes.clear();
            }
        }
        return Finish::Done;
    }

    // The cells of one page, row by row, with the next `left` items of the rows; the cells after
    // the last item stay empty.
    Result<Finish> drawGrid(QPainter &painter, long long &left)
    {
        // Cells are filled row by row, then column by column, one catalog row for each item.
        for (int row = 0; row < m_page.rows; ++row) {
            for (int column = 0; column < m_page.columns; ++column) {
                // When the rows run out early, a read failure is returned; otherwise the rest of
                // the section's cells stay empty.
                if (left > 0 && !m_rows.next()) {
                    if (!m_rows.status())
                        return m_rows.status();
                    left = 0; // fewer rows than counted: the cells stay empty
                }
                if (left > 0) {
                    if (const Status drawnCell = m_cell->draw(painter, m_page.cell(row, column)); !drawnCell)
                        return drawnCell;
                    // Runs while the cell's row is still current, so the link carries this item's
                    // key and index.
                    markItem(*m_cell, *m_space, m_itemsDrawn, m_keyColumn, m_pageIndex - 1);
                    --left;
                    ++m_itemsDrawn;
                }
                // Progress ticks for every cell, empty ones too; on a stop the figures so far are
                // still recorded.
                if (m_progress.cell()) {
                    figures(*m_cell, m_pageIndex);
                    return Finish::Stopped;
                }
            }
        }
        return Finish::Done;
    }

    void setInformation()
    {
        PdfMarks &marks = m_drawn.marks;
        // The titles may hold markup; their plain lines are joined by spaces for the document
        // information.
        marks.title = plainLinesOfMarkup(m_layout.topTitle).join(QLatin1Char(' '));
        marks.author = plainLinesOfMarkup(m_layout.topTitle2).join(QLatin1Char(' '));
        // A section's own file takes the section's title as its subject; the whole catalog gets a
        // fixed Hebrew subject.
        marks.subject = m_plan.section.isEmpty() ? QStringLiteral("קטלוג פריטים") : m_plan.section;
        marks.created = m_runTime;
    }

    // The item's link and QR code to its place on the site.
    void markItem(const PdfCell &cell, const PageSpace &space, long long index, int keyColumn, long long page)
    {
        // Without a site address, no item gets a link or a code.
        if (m_layout.siteAddress.isEmpty())
            return;
        // The address comes from the item's place on the web catalog, the cells per page and the
        // item's key as text.
        const QByteArray address = siteLink(m_layout.siteAddress, m_plan.webPlace(index),
                                            m_layout.cellsPerPage(), m_rows.value(keyColumn).toString());
        // A name area or code area that the cell left empty gets no link or code.
        if (!cell.nameArea().isEmpty())
            m_drawn.marks.addressLinks.push_back({static_cast<int>(page), space(cell.nameArea()), address});
        if (!cell.codeArea().isEmpty())
            m_pageCodes.emplace_back(address, space(cell.codeArea()));
    }

    void figures(const PdfCell &cell, long long pages)
    {
        // The pages begun so far, which on a stop is fewer than planned.
        m_drawn.pages = pages;
        m_drawn.picturesDecoded = cell.picturesDecoded();
        m_drawn.picturesHeldAtMost = cell.picturesHeldAtMost();
    }

    // A thin frame around every cell, the empty ones after the last item too, as the pages
    // draw one around every cell of the grid.
    static void drawFrames(QPainter &painter, const PdfPageGeometry &page)
    {
        QPen pen(Qt::black);
        pen.setWidthF(FramePoints * UnitsPerPoint);
        painter.save();
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QSizeF size = page.cellSize();
        // Lines that neighbouring cells share are drawn once: a grid of 3 rows and 4 columns takes
        // 4 horizontal and 5 vertical lines.
        for (int row = 0; row <= page.rows; ++row) {
            const double y = page.grid.top() + row * size.height();
            painter.drawLine(QPointF(page.grid.left(), y), QPointF(page.grid.right(), y));
        }
        for (int column = 0; column <= page.columns; ++column) {
            const double x = page.grid.left() + column * size.width();
            painter.drawLine(QPointF(x, page.grid.top()), QPointF(x, page.grid.bottom()));
        }
        painter.restore();
    }

    const PdfLayout &m_layout;
    const PdfDocumentPlan &m_plan;
    CatalogRows &m_rows;
    const FileSystem &m_files;
    const PdfRequest &m_request;
    const QDateTime &m_runTime;
    PdfProgress &m_progress;
    const QString &m_shownName;
    // Filled during the run and moved out by draw.
    DrawnDocument m_drawn;
    QIODevice *m_out = nullptr;                // what Qt writes into
    std::size_t m_linesDone = 0;               // contents lines drawn so far
    std::optional<PdfQrPages> m_codes;         // with the site's address: the items' QR codes
    std::vector<PdfQrPages::Code> m_pageCodes; // the codes of the page being drawn

    // Made by prepare(), for every page.
    QPdfWriter *m_writer = nullptr;
    PdfPageGeometry m_page;
    std::optional<PageSpace> m_space;
    std::optional<PdfPictures> m_logoPictures;
    const PdfPicture *m_logo = nullptr;
    std::optional<PdfBands> m_bands;
    std::optional<PdfCell> m_cell;
    std::optional<Heading> m_heading;
    std::optional<PdfContents> m_contents;
    int m_keyColumn = -1;
    // Made by planPages().
    long long m_contentsPages = 0;
    long long m_pageCount = 0;
    // One contents line for each section, built by planPages.
    std::vector<ContentsLine> m_lines;
    // The drawing so far.
    long long m_pageIndex = 0;  // pages begun
    long long m_itemsDrawn = 0; // the document's items drawn
};

} // namespace

Result<DrawnDocument> drawPdfDocument(const PdfLayout &layout, const PdfDocumentPlan &plan, CatalogRows &rows,
                                      const FileSystem &files, const PdfRequest &request,
                                      QHash<QString, int> pictureUses, const QDateTime &runTime,
                                      PdfProgress &progress, QIODevice &out, const QString &shownName)
{
    // Each document gets its own run, made and used once here.
    DocumentRun run(layout, plan, rows, files, request, runTime, progress, shownName);
    return run.draw(out, std::move(pictureUses));
}

} // namespace zorbin
