#pragma once

#include "pdf/PdfPictures.h"
#include "pdf/PdfText.h"

#include <QFont>
#include <QString>

class QPainter;
class QPaintDevice;

namespace zorbin {

struct PdfLayout;
struct PdfPageGeometry;

// The bands of a catalog page: the top band with the two titles at its right (and the section
// under them, when the pages are in sections) and the logo at its left, the bottom band with its
// title in the middle and "עמוד X מתוך Y" at its left. What is the same on every page is worked
// out once.
class PdfBands
{
public:
    // `layout`, `page`, `device` and `logo` (null for none) must outlive the object.
    PdfBands(const PdfLayout &layout, const PdfPageGeometry &page, QPaintDevice &device,
             const PdfPicture *logo);

    // Draws the bands of page `pageNumber` of `pageCount` (from 1); `section` is the section's
    // title, empty for none.
    void draw(QPainter &painter, long long pageNumber, long long pageCount, const QString &section = {});

private:
    const PdfPageGeometry &m_page;
    QPaintDevice &m_device;
    QFont m_numberFont;
    QFont m_sectionFont;
    PdfText m_title;
    PdfText m_title2;
    PdfText m_bottomTitle;
    const PdfPicture *m_logo = nullptr;
    QSizeF m_logoSize;
    QString m_sectionTitle; // the section laid out last, and its text
    PdfText m_section;
};

// The largest box the top band draws the logo in; empty without a top band.
QSizeF bandLogoBox(const PdfPageGeometry &page);

// The format of a band's text: Arial at `points`, aligned so.
PdfTextFormat bandFormat(double points, PdfAlign align);

} // namespace zorbin
