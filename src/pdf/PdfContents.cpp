/*
 * Lays out and draws the contents pages. The constructor measures the heading and the row height
 * once, then works out how many rows fit on the first page (under the heading) and on each later
 * page. pageCount and linesOf use that same split, so draw, given a page from 0, takes the same
 * slice of lines that pageCount counted. draw then lays out each row and returns its rectangle for
 * a link.
 */
#include "pdf/PdfContents.h"

#include "pdf/PdfBands.h"
#include "pdf/PdfUnits.h"

#include <QPainter>
#include <algorithm>

namespace zorbin {
namespace {

constexpr double LinePoints = 12;
constexpr double RowPoints = 22;        // a line and the space under it
constexpr double HeadingGapPoints = 12; // under the heading

} // namespace

QString itemCount(long long items)
{
    // Only a count of exactly one takes the singular wording; every other count, zero included,
    // goes through the plural pattern.
    return items == 1 ? QStringLiteral("פריט אחד") : QStringLiteral("%1 פריטים").arg(items);
}

PdfContents::PdfContents(QPaintDevice &device, const QRectF &area)
    : m_device(device), m_area(area), m_lineFont(pdfFont(bandFormat(LinePoints, PdfAlign::Right))),
      m_countFont(pdfFont(bandFormat(LinePoints - 2, PdfAlign::Right)))
{
    PdfTextFormat heading = bandFormat(18, PdfAlign::Right);
    heading.weight = PdfWeight::Bold;
    m_heading = PdfText(QStringLiteral("תוכן העניינים"), pdfFont(heading), &device, Qt::RightToLeft,
                        PdfAlign::Right, area.width());
    // A row is at least 22 points high, or 1.4 lines of the line font when that is taller.
    m_rowHeight = std::max(RowPoints * UnitsPerPoint, lineHeight(m_lineFont, &device) * 1.4);
    const double under = m_heading.height() + HeadingGapPoints * UnitsPerPoint;
    // Each page holds at least one row even when the area is shorter than a row, so pageCount
    // never divides by zero.
    m_pageLines = std::max<std::size_t>(1, static_cast<std::size_t>(area.height() / m_rowHeight));
    m_firstPageLines =
        std::max<std::size_t>(1, static_cast<std::size_t>((area.height() - under) / m_rowHeight));
}

long long PdfContents::pageCount(std::size_t lines) const
{
    if (lines <= m_firstPageLines)
        return 1;
    // Rounds up the lines left after the first page: with 20 on the first page and 25 on each
    // other, 46 lines take 1 + (26 + 24) / 25 = 3 pages.
    return 1 + static_cast<long long>((lines - m_firstPageLines + m_pageLines - 1) / m_pageLines);
}

std::pair<std::size_t, std::size_t> PdfContents::linesOf(long long page, std::size_t lines) const
{
    const std::size_t first =
        page == 0 ? 0 : m_firstPageLines + static_cast<std::size_t>(page - 1) * m_pageLines;
    const std::size_t room = page == 0 ? m_firstPageLines : m_pageLines;
    // A page past the last line gets a count of 0 instead of an underflowing difference; with 46
    // lines, page 2 starts at 45 and holds 1.
    return {first, first >= lines ? 0 : std::min(room, lines - first)};
}

std::vector<QRectF> PdfContents::draw(QPainter &painter, long long page,
                                      const std::vector<ContentsLine> &lines) const
{
    double y = m_area.top();
    if (page == 0) {
        m_heading.draw(painter, m_area.topLeft());
        y += m_heading.height() + HeadingGapPoints * UnitsPerPoint;
    }
    const auto [first, count] = linesOf(page, lines.size());
    std::vector<QRectF> areas;
    QPen leader(Qt::black);
    leader.setWidthF(0.6 * UnitsPerPoint);
    leader.setStyle(Qt::DotLine);
    for (std::size_t n = first; n < first + count; ++n) {
        const ContentsLine &line = lines[n];
        const double numberWidth = m_area.width() * 0.12;
        const PdfText number(QString::number(line.page), m_lineFont, &m_device, Qt::LeftToRight,
                             PdfAlign::Left, numberWidth);
        const PdfText title(line.title, m_lineFont, &m_device, Qt::RightToLeft, PdfAlign::Right,
                            m_area.width() * 0.7);
        const PdfText items(QStringLiteral("(%1)").arg(itemCount(line.items)), m_countFont, &m_device,
                            Qt::RightToLeft, PdfAlign::Right, m_area.width() * 0.18);
        const double baseline = y + (m_rowHeight - title.height()) / 2;
        // The title is right-aligned in a box 70% of the area's width, so its text starts at
        // titleLeft. The count is right-aligned in an 18% box ending 1% left of that, so it sits
        // just before the title.
        const double titleLeft = m_area.right() - title.naturalWidth();
        title.draw(painter, QPointF(m_area.right() - m_area.width() * 0.7, baseline));
        const double countLeft = titleLeft - m_area.width() * 0.01 - items.naturalWidth();
        items.draw(painter, QPointF(titleLeft - m_area.width() * 0.01 - m_area.width() * 0.18,
                                    baseline + (title.height() - items.height()) / 2));
        number.draw(painter, QPointF(m_area.left(), baseline));
        // The leader from the page number to the count, on the text's lower part.
        const double from = m_area.left() + number.naturalWidth() + 4 * UnitsPerPoint;
        const double to = countLeft - 4 * UnitsPerPoint;
        // A long title or count can leave no room between the number and the count; then no leader
        // is drawn.
        if (to > from) {
            painter.save();
            painter.setPen(leader);
            const double leaderY = baseline + title.height() * 0.75;
            painter.drawLine(QPointF(from, leaderY), QPointF(to, leaderY));
            painter.restore();
        }
        // The whole row, not just its text, becomes the link area.
        areas.emplace_back(m_area.left(), y, m_area.width(), m_rowHeight);
        y += m_rowHeight;
    }
    return areas;
}

} // namespace zorbin
