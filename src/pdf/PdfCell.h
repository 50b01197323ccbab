#pragma once

#include "common/Status.h"
#include "pdf/PdfLayout.h"
#include "pdf/PdfPictures.h"
#include "pdf/PdfText.h"
#include "platform/ValueFormat.h"

#include <QFont>
#include <QRectF>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;

namespace zorbin {

class CatalogRows;
class FileSystem;

// Draws the item cells of a PDF run: each used line in its order, its caption in a column at the
// right of the lines (as the pages put captions in a table column of their own) and its value
// beside it, or the picture, either as a line or to the right of the lines. The lines are
// centred vertically in the cell, as the pages centre them; what does not fit is cut at the cell.
//
// With QR codes, each cell keeps a square for its code: under the picture when the picture is
// beside the lines and its column is wide enough, otherwise under the lines at the cell's left;
// a cell too small for the square keeps none. The code itself is added to the file later (see
// finishPdf): the cell only says where.
//
// Everything that is the same in every cell (fonts, captions, the columns and boxes) is worked
// out once. All lengths are in the paint device's units.
class PdfCell
{
public:
    // What the cell needs beyond the layout and the rows.
    struct Options
    {
        QSizeF cellSize;                 // every grid cell's
        double unitsPerPoint = 1;        // the device's units in a point
        double dotsPerInch = 300;        // pictures are decoded for this resolution
        double codeSide = 0;             // the QR code's square; 0 for none
        QHash<QString, int> pictureUses; // items showing each picture reference (see below)
    };

    // `layout`, `rows`, `device` and `files` must outlive the object. `pictureUses` says how
    // many items show each picture reference, so that a picture is let go after its last item;
    // when it is empty, every picture is kept to the end of the run.
    PdfCell(const PdfLayout &layout, const CatalogRows &rows, QPaintDevice &device, const FileSystem &files,
            Separators separators, Options options);

    // Draws the rows' current item into `cell`. Fails when a price is not a number.
    Status draw(QPainter &painter, const QRectF &cell);

    // Where the item drawn last showed its name (the first line of the name, its value's box;
    // empty when it has none) and where its QR code goes (empty when the cell keeps no square).
    const QRectF &nameArea() const { return m_nameArea; }
    const QRectF &codeArea() const { return m_codeArea; }

    int picturesDecoded() const { return m_pictures->decoded(); }
    int picturesHeldAtMost() const { return m_pictures->heldAtMost(); }

private:
    struct Line
    {
        const PdfLine *line = nullptr;
        int value = -1; // the rows' column of the field
        int coin = -1;  // prices: the column of the currency
        QFont font;
        PdfText caption;      // laid out for the caption column
        double minHeight = 0; // one line of the font, or the caption when taller
        bool picture = false; // the picture line drawn as a picture in its order
        bool beside = false;  // the picture line when the picture is beside the lines
    };
    struct Drawn
    {
        PdfText value;
        double height = 0;
    };
    // What an item's values came to (see layOutValues).
    struct ItemLayout
    {
        double textHeight = 0;               // of the text lines
        QString file;                        // the picture's; empty for none
        const PdfPicture *picture = nullptr; // decoded; null for none
        const Line *pictureLine = nullptr;   // the last line that shows the picture
    };

    void placeCode(double besideWidth);
    void prepareLines();
    double measureLines();
    QSizeF largestPictureBox(double besideWidth, double textHeight, const QSizeF &limit) const;
    QRectF codeAreaIn(const QRectF &content) const;
    Status layOutValues(ItemLayout &item);
    QSizeF pictureSizeOf(const ItemLayout &item) const;
    void drawPictureBeside(QPainter &painter, const QRectF &content, const Line &line,
                           const PdfPicture &picture, const QSizeF &size) const;
    void drawLines(QPainter &painter, const QRectF &cell, const QRectF &content, double top,
                   const PdfPicture *picture, const QSizeF &pictureSize, double pictureRow);
    Result<QString> valueText(const Line &line) const;
    QString pictureFile(const Line &line);
    void drawnOnce(const QString &file);
    double alignedX(PdfAlign align, double left, double width, double drawn) const;
    double valueWidth(const Line &line) const;

    const PdfLayout &m_layout;
    const CatalogRows &m_rows;
    QPaintDevice &m_device;
    const FileSystem &m_files;
    double m_units;
    Separators m_separators;
    double m_padding = 0;
    QSizeF m_content;          // the cell less its padding
    double m_linesHeight = 0;  // the content's height above the code under the lines
    double m_codeSide = 0;     // the code's square; 0 for none
    bool m_codeBeside = false; // the code under the picture beside the lines
    QRectF m_nameArea;
    QRectF m_codeArea;
    double m_linesWidth = 0;   // the lines' part of the content, at its left
    double m_captionWidth = 0; // the caption column at the right of the lines' part; 0 for none
    double m_captionGap = 0;
    QSizeF m_pictureBox; // the largest picture box
    bool m_pictureBeside = false;
    int m_pictureRows = 0; // lines that show the picture in their order (a field may be on several)
    std::vector<Line> m_lines;
    std::vector<Drawn> m_drawn; // per line, reused from cell to cell
    std::optional<PdfPictures> m_pictures;
    QHash<QString, QString> m_references; // picture reference -> its file (empty: none)
    QHash<QString, int> m_pictureUses;    // picture reference -> items that show it
    QHash<QString, int> m_fileUses;       // picture file -> items still to show it
};

} // namespace zorbin
