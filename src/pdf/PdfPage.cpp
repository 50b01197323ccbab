/*
 * Places the parts of a catalog page from top to bottom: top band, heading, grid and bottom band.
 * The cell method then divides the grid into cells, counting columns from the right.
 */
#include "pdf/PdfPage.h"

#include <algorithm>

namespace zorbin {

QRectF PdfPageGeometry::cell(int row, int column) const
{
    const QSizeF size = cellSize();
    // Column 0 ends at the grid's right edge. With a grid 300 wide and 3 columns, column 0 starts
    // at x 200 and column 2 at 0.
    return {grid.right() - (column + 1) * size.width(), grid.top() + row * size.height(), size.width(),
            size.height()};
}

PdfPageGeometry pageGeometry(const QSizeF &printable, int topPercent, int bottomPercent, int rows,
                             int columns, double headingHeight)
{
    PdfPageGeometry page;
    page.printable = QRectF(QPointF(0, 0), printable);
    // Keeping at least one row and one column means cellSize never divides by zero.
    page.rows = std::max(rows, 1);
    page.columns = std::max(columns, 1);
    double top = std::max(topPercent, 0) / 100.0;
    double bottom = std::max(bottomPercent, 0) / 100.0;
    // With bands of 60 and 50 percent, the total of 1.1 is scaled by about 0.818, giving about
    // 49.1 and 40.9 percent.
    if (top + bottom > 0.9) {
        const double scale = 0.9 / (top + bottom);
        top *= scale;
        bottom *= scale;
    }
    const double topHeight = top * printable.height();
    const double bottomHeight = bottom * printable.height();
    if (topHeight > 0)
        page.topBand = QRectF(0, 0, printable.width(), topHeight);
    if (bottomHeight > 0)
        page.bottomBand = QRectF(0, printable.height() - bottomHeight, printable.width(), bottomHeight);
    const double between = printable.height() - topHeight - bottomHeight;
    // The heading is kept between 0 and half the height the bands leave, so the grid always gets
    // at least as much as the heading.
    const double heading = std::clamp(headingHeight, 0.0, between / 2);
    if (heading > 0)
        page.heading = QRectF(0, topHeight, printable.width(), heading);
    page.grid = QRectF(0, topHeight + heading, printable.width(), between - heading);
    return page;
}

} // namespace zorbin
