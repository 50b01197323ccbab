#include "pdf/PdfCover.h"

#include "pdf/PdfBands.h"
#include "pdf/PdfLayout.h"
#include "pdf/PdfPictures.h"
#include "pdf/PdfUnits.h"

#include <QLocale>
#include <QPainter>
#include <vector>

namespace zorbin {
namespace {

PdfText centred(const QString &text, double points, bool bold, QPaintDevice &device, double width)
{
    PdfTextFormat format = bandFormat(points, PdfAlign::Centre);
    format.weight = bold ? PdfWeight::Bold : PdfWeight::Normal;
    return PdfText(text, pdfFont(format), &device, Qt::RightToLeft, PdfAlign::Centre, width);
}

} // namespace

QString coverDate(const QDate &date)
{
    return QLocale(QLocale::Hebrew, QLocale::Israel).toString(date, QStringLiteral("d בMMMM yyyy"));
}

QRectF coverLogoBox(const QRectF &area)
{
    return {area.left() + area.width() * 0.15, area.top() + area.height() * 0.08, area.width() * 0.7,
            area.height() * 0.34};
}

void drawCover(QPainter &painter, QPaintDevice &device, const QRectF &area, const PdfLayout &layout,
               const PdfPicture *logo, const QString &section, const QDate &date)
{
    const double width = area.width() * 0.9;
    const double left = area.left() + (area.width() - width) / 2;
    const double gap = 8 * UnitsPerPoint;

    // The logo in the upper part, as large as its box allows.
    const QRectF logoBox = coverLogoBox(area);
    if (logo) {
        // A logo is usually small (a band's height): the cover draws it at up to twice its own
        // size, smoothed, where the pages never enlarge a picture.
        const QSizeF size = fittedSize(logo->natural * UnitsPerPoint * 2, logoBox.size());
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(
            QRectF(QPointF(logoBox.center().x() - size.width() / 2, logoBox.bottom() - size.height()), size),
            logo->image);
        painter.restore();
    }

    // The titles, the section and the date, one under the other from the middle down.
    std::vector<PdfText> block;
    block.push_back(centred(plainTextOfMarkup(layout.topTitle), 26, true, device, width));
    block.push_back(centred(plainTextOfMarkup(layout.topTitle2), 16, false, device, width));
    block.push_back(centred(section, 20, true, device, width));
    block.push_back(centred(coverDate(date), 12, false, device, width));
    double y = area.top() + area.height() * 0.5;
    for (const PdfText &text : block) {
        if (text.isEmpty())
            continue;
        text.draw(painter, QPointF(left, y));
        y += text.height() + gap;
    }

    const PdfText bottom = centred(plainTextOfMarkup(layout.bottomTitle), 12, false, device, width);
    bottom.draw(painter, QPointF(left, area.bottom() - area.height() * 0.04 - bottom.height()));
}

} // namespace zorbin
