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
    return m_meter.tick(++m_done, m_total);
}

bool PdfProgress::finishing(long long cells, int percent)
{
    return m_meter.point(m_done + cells / 10 * percent / 100, m_total);
}

void PdfProgress::finished(long long cells)
{
    m_done += cells / 10;
}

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
    explicit PageSpace(const QPageLayout &page)
        : m_paint(page.paintRect(QPageLayout::Point)), m_height(page.fullRect(QPageLayout::Point).height())
    {}
    QRectF operator()(const QRectF &area) const
    {
        if (area.isEmpty())
            return {};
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
        painter.save();
        painter.setClipRect(strip);
        text.draw(painter,
                  QPointF(strip.left(), strip.top() + std::max(0.0, (strip.height() - text.height()) / 2)));
        painter.setPen(m_rule);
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
        m_out = &out;
        QPdfWriter writer(&out);
        writer.setPageLayout(QPageLayout(
            QPageSize(m_request.choices.pageSize == PdfPageSize::Letter ? QPageSize::Letter : QPageSize::A4),
            QPageLayout::Portrait,
            QMarginsF(PdfMarginMillimetres, PdfMarginMillimetres, PdfMarginMillimetres, PdfMarginMillimetres),
            QPageLayout::Millimeter));
        writer.setResolution(PdfResolution);
        writer.setCreator(QStringLiteral("Zorbin"));
        QPainter painter;
        if (!painter.begin(&writer))
            return Status::fault(
                QStringLiteral("לא ניתן ליצור את קובץ ה-PDF %1.").arg(QDir::toNativeSeparators(m_shownName)));
        const Result<Finish> drawn = drawPages(painter, writer, std::move(pictureUses));
        painter.end();
        if (!drawn)
            return drawn.status();
        m_drawn.finish = drawn.value();
        return std::move(m_drawn);
    }

private:
    Result<Finish> drawPages(QPainter &painter, QPdfWriter &writer, QHash<QString, int> pictureUses)
    {
        const bool sections = !m_plan.sections.empty();
        const PdfPageGeometry page = pageGeometry(
            QSizeF(writer.width(), writer.height()), m_layout.topPercent, m_layout.bottomPercent,
            m_layout.rows, m_layout.columns, sections ? HeadingMillimetres * UnitsPerMillimetre : 0);
        const PageSpace space(writer.pageLayout());
        const double dotsPerInch = m_request.choices.pictures == PdfPictureQuality::Screen ? 150 : 300;
        // The logo, decoded once for the largest box it is drawn in, so that the file holds it once.
        std::optional<PdfPictures> logoPictures;
        const PdfPicture *logo = nullptr;
        if (const std::optional<QString> file = logoSourceFile(m_files, m_layout.logo)) {
            QSizeF box = bandLogoBox(page);
            if (m_plan.cover)
                box = box.expandedTo(coverLogoBox(page.printable).size());
            if (!box.isEmpty()) {
                logoPictures.emplace(m_files, box / UnitsPerPoint, dotsPerInch);
                logo = logoPictures->picture(*file);
            }
        }
        PdfBands bands(m_layout, page, writer, logo);
        PdfCell::Options options;
        options.cellSize = page.cellSize();
        options.unitsPerPoint = UnitsPerPoint;
        options.dotsPerInch = dotsPerInch;
        options.codeSide = m_layout.siteAddress.isEmpty() ? 0 : QrCodeMillimetres * UnitsPerMillimetre;
        options.pictureUses = std::move(pictureUses);
        PdfCell cell(m_layout, m_rows, writer, m_files, Separators::ofSystem(), std::move(options));
        const Heading heading(writer);
        // The contents go where the heading and the grid go on the other pages.
        const PdfContents contents(writer,
                                   page.heading.isEmpty() ? page.grid : page.heading.united(page.grid));

        // The plan of the pages: the cover, the contents, then each section's pages.
        const long long cellsPerPage = m_layout.cellsPerPage();
        const long long contentsPages = m_plan.contents ? contents.pageCount(m_plan.sections.size()) : 0;
        const long long front = (m_plan.cover ? 1 : 0) + contentsPages;
        const long long pageCount = front + std::max(m_plan.gridPages(cellsPerPage), 1LL);
        std::vector<ContentsLine> lines;
        long long first = front;
        for (const Section &section : m_plan.sections) {
            lines.push_back({section.title, first + 1, section.count});
            first += (section.count + cellsPerPage - 1) / cellsPerPage;
        }
        setInformation();

        const int keyColumn = m_rows.column(QStringLiteral("ItemKey"));
        if (!m_layout.siteAddress.isEmpty())
            m_codes.emplace(PdfQrPages::threadsForRun());
        long long pageIndex = 0;
        const auto nextPage = [&]() -> Status {
            if (pageIndex > 0 && !writer.newPage())
                return writeFailure(m_shownName, m_out->errorString());
            ++pageIndex;
            return Status::ok();
        };

        if (m_plan.cover) {
            if (const Status next = nextPage(); !next)
                return next;
            drawCover(painter, writer, page.printable, m_layout, logo, m_plan.section, m_runTime.date());
        }
        for (long long n = 0; n < contentsPages; ++n) {
            if (const Status next = nextPage(); !next)
                return next;
            bands.draw(painter, pageIndex, pageCount);
            const std::vector<QRectF> areas = contents.draw(painter, n, lines);
            for (std::size_t a = 0; a < areas.size(); ++a)
                m_drawn.marks.pageLinks.push_back({static_cast<int>(pageIndex - 1), space(areas[a]),
                                                   static_cast<int>(lines[m_linesDone + a].page - 1)});
            m_linesDone += areas.size();
        }

        // The items, section by section (or as one run of pages without sections).
        const std::vector<Section> whole{Section{{}, {}, {}, 0, m_plan.items}};
        const std::vector<Section> &runs = sections ? m_plan.sections : whole;
        QPen frame(Qt::black);
        frame.setWidthF(FramePoints * UnitsPerPoint);
        painter.setPen(Qt::black);
        long long index = 0; // the document's item
        for (const Section &section : runs) {
            const long long pages = std::max((section.count + cellsPerPage - 1) / cellsPerPage, 1LL);
            long long left = section.count;
            for (long long sectionPage = 0; sectionPage < pages; ++sectionPage) {
                if (const Status next = nextPage(); !next)
                    return next;
                if (sections && sectionPage == 0)
                    m_drawn.marks.bookmarks.push_back({section.title, static_cast<int>(pageIndex - 1)});
                bands.draw(painter, pageIndex, pageCount, sections ? section.title : QString());
                if (sections)
                    heading.draw(painter, page.heading, section.title, sectionPage == 0);
                if (m_layout.frames)
                    drawFrames(painter, page, frame);
                for (int row = 0; row < page.rows; ++row) {
                    for (int column = 0; column < page.columns; ++column) {
                        if (left > 0 && !m_rows.next()) {
                            if (!m_rows.status())
                                return m_rows.status();
                            left = 0; // fewer rows than counted: the cells stay empty
                        }
                        if (left > 0) {
                            if (const Status drawnCell = cell.draw(painter, page.cell(row, column));
                                !drawnCell)
                                return drawnCell;
                            markItem(cell, space, index, keyColumn, pageIndex - 1);
                            --left;
                            ++index;
                        }
                        if (m_progress.cell()) {
                            figures(cell, pageIndex);
                            return Finish::Stopped;
                        }
                    }
                }
                if (m_codes)
                    m_codes->add(static_cast<int>(pageIndex - 1), std::move(m_pageCodes));
                m_pageCodes.clear();
            }
        }
        figures(cell, pageIndex);
        if (m_codes) {
            for (PdfQrPages::Page &codes : m_codes->take())
                m_drawn.marks.overlays.push_back({codes.page, std::move(codes.content)});
        }
        return Finish::Done;
    }

    void setInformation()
    {
        PdfMarks &marks = m_drawn.marks;
        marks.title = plainLinesOfMarkup(m_layout.topTitle).join(QLatin1Char(' '));
        marks.author = plainLinesOfMarkup(m_layout.topTitle2).join(QLatin1Char(' '));
        marks.subject = m_plan.section.isEmpty() ? QStringLiteral("קטלוג פריטים") : m_plan.section;
        marks.created = m_runTime;
    }

    // The item's link and QR code to its place on the site.
    void markItem(const PdfCell &cell, const PageSpace &space, long long index, int keyColumn, long long page)
    {
        if (m_layout.siteAddress.isEmpty())
            return;
        const QByteArray address = siteLink(m_layout.siteAddress, m_plan.webPlace(index),
                                            m_layout.cellsPerPage(), m_rows.value(keyColumn).toString());
        if (!cell.nameArea().isEmpty())
            m_drawn.marks.addressLinks.push_back({static_cast<int>(page), space(cell.nameArea()), address});
        if (!cell.codeArea().isEmpty())
            m_pageCodes.emplace_back(address, space(cell.codeArea()));
    }

    void figures(const PdfCell &cell, long long pages)
    {
        m_drawn.pages = pages;
        m_drawn.picturesDecoded = cell.picturesDecoded();
        m_drawn.picturesHeldAtMost = cell.picturesHeldAtMost();
    }

    // A thin frame around every cell, the empty ones after the last item too, as the pages
    // draw one around every cell of the grid.
    static void drawFrames(QPainter &painter, const PdfPageGeometry &page, const QPen &pen)
    {
        painter.save();
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QSizeF size = page.cellSize();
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
    DrawnDocument m_drawn;
    QIODevice *m_out = nullptr;                // what Qt writes into
    std::size_t m_linesDone = 0;               // contents lines drawn so far
    std::optional<PdfQrPages> m_codes;         // with the site's address: the items' QR codes
    std::vector<PdfQrPages::Code> m_pageCodes; // the codes of the page being drawn
};

} // namespace

Result<DrawnDocument> drawPdfDocument(const PdfLayout &layout, const PdfDocumentPlan &plan, CatalogRows &rows,
                                      const FileSystem &files, const PdfRequest &request,
                                      QHash<QString, int> pictureUses, const QDateTime &runTime,
                                      PdfProgress &progress, QIODevice &out, const QString &shownName)
{
    DocumentRun run(layout, plan, rows, files, request, runTime, progress, shownName);
    return run.draw(out, std::move(pictureUses));
}

} // namespace zorbin
