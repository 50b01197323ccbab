#pragma once

#include "pdf/PdfText.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;
class QPaintDevice;

namespace zorbin {

// A line of the contents: a section, the number of its first page (from 1, as the bottom band
// counts pages, the cover included) and how many items it holds.
struct ContentsLine
{
    QString title;
    long long page = 0;
    long long items = 0;
};

// The contents pages of a catalog in sections: "תוכן העניינים" at the top of the first, then a
// line per section, its title and item count at the right and its page number at the left,
// joined by a dotted leader. All lengths are in the device's units.
class PdfContents
{
public:
    // `device` must outlive the object; `area` is where the contents go on each page.
    PdfContents(QPaintDevice &device, const QRectF &area);

    // The pages that `lines` lines take, at least one.
    long long pageCount(std::size_t lines) const;

    // Draws contents page `page` (from 0) of `lines`; returns the area of each line drawn, in
    // the order of `lines` from the first line of the page, for its link.
    std::vector<QRectF> draw(QPainter &painter, long long page, const std::vector<ContentsLine> &lines) const;

private:
    // The first line of page `page` and the number of lines it holds.
    std::pair<std::size_t, std::size_t> linesOf(long long page, std::size_t lines) const;

    QPaintDevice &m_device;
    QRectF m_area;
    QFont m_lineFont;
    QFont m_countFont;
    PdfText m_heading;
    double m_rowHeight = 0;
    std::size_t m_firstPageLines = 1; // under the heading
    std::size_t m_pageLines = 1;
};

// How the contents and the cover count a section's items: "פריט אחד", "12 פריטים".
QString itemCount(long long items);

} // namespace zorbin
