#pragma once

#include <QDate>
#include <QRectF>
#include <QString>

class QPainter;
class QPaintDevice;

namespace zorbin {

struct PdfLayout;
struct PdfPicture;

// Draws a catalog's cover into the printable area `area` of a page (device units): the logo
// large, the two top titles, the section's title (for a section's own file; empty for the
// whole catalog) and the date of the run in the middle, the bottom title at the foot. `logo`
// is null for none.
void drawCover(QPainter &painter, QPaintDevice &device, const QRectF &area, const PdfLayout &layout,
               const PdfPicture *logo, const QString &section, const QDate &date);

// The box the cover draws the logo in, in `area`.
QRectF coverLogoBox(const QRectF &area);

// The date as the cover shows it, in Hebrew: "7 בדצמבר 2026".
QString coverDate(const QDate &date);

} // namespace zorbin
