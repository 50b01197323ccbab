/*
 * Draws the top and bottom bands of each PDF page. The constructor lays out, once, the texts that
 * stay the same on every page: the two top titles, the bottom title and the logo's fitted size.
 * draw() lays out only what changes from page to page: the section title and the page number. The
 * top band stacks the two titles and the section title, each at most half the band wide, with the
 * logo in the band's left half. The bottom band puts the page number in its left fifth and the
 * bottom title after it. Text taller than its band is clipped to the band.
 */
#include "pdf/PdfBands.h"

#include "pdf/PdfLayout.h"
#include "pdf/PdfPage.h"
#include "pdf/PdfUnits.h"

#include <QPainter>
#include <algorithm>

namespace zorbin {
namespace {

// Given in points and turned into drawing units with UnitsPerPoint wherever it is used; it keeps
// the logo and the page number off the band's edges.
constexpr double BandPaddingPoints = 2;

} // namespace

PdfTextFormat bandFormat(double points, PdfAlign align)
{
    PdfTextFormat format;
    format.points = points;
    format.align = align;
    return format;
}

// Half the band's width and its full height, each less the padding (the height on both sides). It
// is empty when there is no top band, so no logo is fitted then.
QSizeF bandLogoBox(const PdfPageGeometry &page)
{
    const double padding = BandPaddingPoints * UnitsPerPoint;
    if (page.topBand.isEmpty())
        return {};
    return {page.topBand.width() / 2 - padding, page.topBand.height() - 2 * padding};
}

PdfBands::PdfBands(const PdfLayout &layout, const PdfPageGeometry &page, QPaintDevice &device,
                   const PdfPicture *logo)
    : m_page(page), m_device(device), m_numberFont(pdfFont(bandFormat(9, PdfAlign::Left))), m_logo(logo)
{
    PdfTextFormat section = bandFormat(10, PdfAlign::Right);
    section.weight = PdfWeight::Bold;
    m_sectionFont = pdfFont(section);
    const double padding = BandPaddingPoints * UnitsPerPoint;
    if (!page.topBand.isEmpty()) {
        const double half = page.topBand.width() / 2 - padding;
        m_title = PdfText(plainTextOfMarkup(layout.topTitle), pdfFont(bandFormat(12, PdfAlign::Right)),
                          &device, Qt::RightToLeft, PdfAlign::Right, half);
        m_title2 = PdfText(plainTextOfMarkup(layout.topTitle2), pdfFont(bandFormat(11, PdfAlign::Right)),
                           &device, Qt::RightToLeft, PdfAlign::Right, half);
        // A logo is fitted only when one is given and its box is not empty; otherwise m_logoSize
        // stays empty and draw() leaves the logo out.
        if (const QSizeF logoBox = bandLogoBox(page); m_logo && !logoBox.isEmpty())
            m_logoSize = fittedSize(m_logo->natural * UnitsPerPoint, logoBox);
    }
    if (!page.bottomBand.isEmpty())
        m_bottomTitle =
            PdfText(plainTextOfMarkup(layout.bottomTitle), pdfFont(bandFormat(11, PdfAlign::Centre)), &device,
                    Qt::RightToLeft, PdfAlign::Centre, page.bottomBand.width() * 0.6);
}

void PdfBands::draw(QPainter &painter, long long pageNumber, long long pageCount, const QString &section)
{
    const double padding = BandPaddingPoints * UnitsPerPoint;
    if (const QRectF band = m_page.topBand; !band.isEmpty()) {
        // The section text is laid out again only when the title differs from the last page's, so
        // the pages of one section reuse it.
        if (section != m_sectionTitle) {
            m_sectionTitle = section;
            m_section = PdfText(section, m_sectionFont, &m_device, Qt::RightToLeft, PdfAlign::Right,
                                band.width() / 2 - padding);
        }
        const double titles = m_title.height() + m_title2.height() + m_section.height();
        const bool overflows = titles > band.height();
        if (overflows) {
            painter.save();
            painter.setClipRect(band);
        }
        const double left = band.center().x();
        // The titles are centred in the band's height; for example, a band 40 high with titles 30
        // tall gives top = band.top() + 5. The max() keeps text that overflows at the band's top,
        // where the clip set above cuts it off.
        const double top = band.top() + std::max(0.0, (band.height() - titles) / 2);
        m_title.draw(painter, QPointF(left, top));
        m_title2.draw(painter, QPointF(left, top + m_title.height()));
        m_section.draw(painter, QPointF(left, top + m_title.height() + m_title2.height()));
        if (overflows)
            painter.restore();
        if (m_logo && !m_logoSize.isEmpty())
            painter.drawImage(
                QRectF(QPointF(band.left() + padding, band.top() + (band.height() - m_logoSize.height()) / 2),
                       m_logoSize),
                m_logo->image);
    }
    if (const QRectF band = m_page.bottomBand; !band.isEmpty()) {
        // Made anew on every page because its text changes; at most a fifth of the band wide, less
        // the padding.
        const PdfText number(QStringLiteral("עמוד %1 מתוך %2").arg(pageNumber).arg(pageCount), m_numberFont,
                             &m_device, Qt::RightToLeft, PdfAlign::Left, band.width() * 0.2 - padding);
        const double tallest = std::max(m_bottomTitle.height(), number.height());
        const bool overflows = tallest > band.height();
        if (overflows) {
            painter.save();
            painter.setClipRect(band);
        }
        // The title starts a fifth of the way in and is at most 0.6 of the band wide, so it ends
        // by four fifths.
        m_bottomTitle.draw(painter, QPointF(band.left() + band.width() * 0.2,
                                            band.top() + (band.height() - m_bottomTitle.height()) / 2));
        number.draw(painter,
                    QPointF(band.left() + padding, band.top() + (band.height() - number.height()) / 2));
        if (overflows)
            painter.restore();
    }
}

} // namespace zorbin
