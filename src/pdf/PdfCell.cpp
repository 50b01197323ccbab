#include "pdf/PdfCell.h"

#include "model/CatalogField.h"
#include "output/CatalogRows.h"
#include "output/FileNaming.h"
#include "output/PictureReference.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zorbin {
namespace {

constexpr double PaddingPoints = 2;    // inside each cell, on every side
constexpr double CaptionGapPoints = 3; // between a caption and its value
constexpr double BesideGapPoints = 4;  // between the picture beside the lines and the lines
constexpr double PointsPerCssPixel = 72.0 / 96.0;

} // namespace

PdfCell::PdfCell(const PdfLayout &layout, const CatalogRows &rows, QPaintDevice &device,
                 const FileSystem &files, Separators separators, Options options)
    : m_layout(layout), m_rows(rows), m_device(device), m_files(files), m_units(options.unitsPerPoint),
      m_separators(std::move(separators)), m_pictureUses(std::move(options.pictureUses))
{
    const QSizeF cellSize = options.cellSize;
    m_padding = PaddingPoints * m_units;
    m_content = QSizeF(std::max(cellSize.width() - 2 * m_padding, m_units),
                       std::max(cellSize.height() - 2 * m_padding, m_units));
    m_linesHeight = m_content.height();
    const QSizeF limit = layout.pictureSizes() ? QSizeF(layout.pictureWidthPx, layout.pictureHeightPx) *
                                                     PointsPerCssPixel * m_units
                                               : QSizeF(0, 0);

    // The picture beside the lines takes a column at the right of the cell.
    double besideWidth = 0;
    for (const PdfLine &line : layout.lines) {
        if (line.field.isPicture() && layout.pictureBeside) {
            besideWidth =
                limit.width() > 0 ? std::min(limit.width(), m_content.width() / 2) : m_content.width() * 0.4;
            break;
        }
    }
    m_codeSide = options.codeSide;
    placeCode(besideWidth);
    m_linesWidth = besideWidth > 0
                       ? std::max(m_content.width() - besideWidth - BesideGapPoints * m_units, m_units)
                       : m_content.width();
    prepareLines();
    m_pictureBox = largestPictureBox(besideWidth, measureLines(), limit);
    m_pictures.emplace(files, m_pictureBox / m_units, options.dotsPerInch);
    m_drawn.resize(m_lines.size());
}

// The lines with their columns and fonts, and the caption column: as wide as the widest
// caption, at most 45% of the lines' width. Captions are measured on a line far wider than any
// page (and within Qt's fixed-point range).
void PdfCell::prepareLines()
{
    const double unbounded = 1e6;
    double widest = 0;
    for (const PdfLine &line : m_layout.lines) {
        Line prepared;
        prepared.line = &line;
        prepared.value = m_rows.column(line.field.column);
        if (line.field.isPrice())
            prepared.coin = m_rows.column(line.field.currencyColumn);
        prepared.font = pdfFont(line.format);
        prepared.picture = line.field.isPicture() && !m_layout.pictureBeside;
        prepared.beside = line.field.isPicture() && m_layout.pictureBeside;
        const QString caption = plainTextOfMarkup(line.caption);
        if (!caption.isEmpty())
            widest = std::max(widest, PdfText(caption, prepared.font, &m_device, Qt::RightToLeft,
                                              line.format.align, unbounded)
                                          .naturalWidth());
        m_lines.push_back(std::move(prepared));
    }
    if (widest > 0) {
        m_captionWidth = std::min(std::ceil(widest) + 1, m_linesWidth * 0.45);
        m_captionGap = CaptionGapPoints * m_units;
    }
}

// Lays out the captions in their column: the height of the text lines at their least.
double PdfCell::measureLines()
{
    double textHeight = 0;
    for (Line &line : m_lines) {
        const QString caption = plainTextOfMarkup(line.line->caption);
        if (!caption.isEmpty())
            line.caption = PdfText(caption, line.font, &m_device, Qt::RightToLeft, line.line->format.align,
                                   m_captionWidth);
        line.minHeight = std::max(lineHeight(line.font, &m_device), line.caption.height());
        m_pictureBeside = m_pictureBeside || line.beside;
        if (line.picture)
            ++m_pictureRows;
        // The picture beside the lines leaves its caption, if any, as a line in its place.
        if (!line.picture && !(line.beside && line.caption.isEmpty()))
            textHeight += line.minHeight;
    }
    return textHeight;
}

// The largest picture box: beside, the column (above the code, when the code is there); as a
// line, the value's width and what the text lines leave of the height; within the pages'
// largest picture (`limit`) when they give one.
QSizeF PdfCell::largestPictureBox(double besideWidth, double textHeight, const QSizeF &limit) const
{
    double boxW = besideWidth;
    double boxH = m_content.height() - (m_codeBeside ? m_codeSide + BesideGapPoints * m_units : 0);
    for (const Line &line : m_lines) {
        if (line.picture) {
            boxW = valueWidth(line);
            boxH = std::max((m_linesHeight - textHeight) / m_pictureRows, m_units);
        }
    }
    if (limit.width() > 0) {
        boxW = std::min(boxW, limit.width());
        boxH = std::min(boxH, limit.height());
    }
    return QSizeF(std::max(boxW, m_units), std::max(boxH, m_units));
}

// The code's square: under the picture beside the lines when its column holds it, otherwise
// under the lines, which keep the height above it. None when the cell cannot hold it.
void PdfCell::placeCode(double besideWidth)
{
    if (m_codeSide <= 0)
        return;
    const double gap = BesideGapPoints * m_units;
    if (besideWidth >= m_codeSide && m_content.height() >= m_codeSide + gap + m_units) {
        m_codeBeside = true;
        return;
    }
    if (m_content.width() < m_codeSide || m_content.height() < m_codeSide + gap + m_units) {
        m_codeSide = 0;
        return;
    }
    m_linesHeight = m_content.height() - m_codeSide - gap;
}

Result<QString> PdfCell::valueText(const Line &line) const
{
    const QVariant value = m_rows.value(line.value);
    if (line.line->field.isPrice()) {
        const Result<ShownPrice> price = m_layout.prices.shown(line.line->field, value);
        if (!price)
            return price.status();
        if (!price->amount)
            return m_layout.prices.missingText();
        QString text = formatAmount(*price->amount, m_separators);
        if (const QVariant coin = m_rows.value(line.coin); !coin.isNull())
            text += QLatin1Char(' ') + coin.toString();
        return text;
    }
    return value.isNull() ? QString() : value.toString();
}

QString PdfCell::pictureFile(const Line &line)
{
    const QVariant value = m_rows.value(line.value);
    const QString reference = value.isNull() ? QString() : value.toString();
    if (!namesPicture(reference))
        return {};
    auto known = m_references.constFind(reference);
    if (known == m_references.cend()) {
        const QString file = pictureSourceFile(m_files, reference).value_or(QString());
        known = m_references.insert(reference, file);
        if (!file.isEmpty())
            m_fileUses[file] += m_pictureUses.value(reference, 1);
    }
    return known.value();
}

// After the last item that shows it, a picture is let go. (Two spellings of one file that are
// far apart may have it decoded, and stored, a second time.)
void PdfCell::drawnOnce(const QString &file)
{
    if (file.isEmpty() || m_pictureUses.isEmpty())
        return;
    if (--m_fileUses[file] <= 0) {
        m_fileUses.remove(file);
        m_pictures->release(file);
    }
}

double PdfCell::alignedX(PdfAlign align, double left, double width, double drawn) const
{
    switch (align) {
    case PdfAlign::Left:
        return left;
    case PdfAlign::Centre:
        return left + (width - drawn) / 2;
    case PdfAlign::Right:
        break;
    }
    return left + width - drawn;
}

Status PdfCell::draw(QPainter &painter, const QRectF &cell)
{
    const QRectF content(cell.left() + m_padding, cell.top() + m_padding, m_content.width(),
                         m_content.height());
    m_nameArea = QRectF();
    m_codeArea = codeAreaIn(content);
    // Lay the values out first: the picture gets what the text leaves.
    ItemLayout item;
    if (const Status laidOut = layOutValues(item); !laidOut)
        return laidOut;
    const QSizeF pictureSize = pictureSizeOf(item);
    double pictureRow = 0;
    if (item.pictureLine && item.pictureLine->picture)
        pictureRow = std::max(pictureSize.height(), item.pictureLine->caption.height());
    const double blockHeight = item.textHeight + pictureRow * m_pictureRows;
    const bool overflows = blockHeight > m_linesHeight + m_units;
    if (overflows) {
        painter.save();
        painter.setClipRect(cell);
    }
    if (item.picture && m_pictureBeside && !pictureSize.isEmpty())
        drawPictureBeside(painter, content, *item.pictureLine, *item.picture, pictureSize);
    const double top = content.top() + std::max(0.0, (m_linesHeight - blockHeight) / 2);
    drawLines(painter, cell, content, top, item.picture, pictureSize, pictureRow);
    if (overflows)
        painter.restore();
    drawnOnce(item.file);
    return Status::ok();
}

QRectF PdfCell::codeAreaIn(const QRectF &content) const
{
    if (m_codeSide <= 0)
        return {};
    const double column = m_pictureBox.width();
    return m_codeBeside ? QRectF(content.right() - column + (column - m_codeSide) / 2,
                                 content.bottom() - m_codeSide, m_codeSide, m_codeSide)
                        : QRectF(content.left(), content.bottom() - m_codeSide, m_codeSide, m_codeSide);
}

// The current item's values laid out in m_drawn, line by line, and its picture found.
Status PdfCell::layOutValues(ItemLayout &item)
{
    for (std::size_t n = 0; n < m_lines.size(); ++n) {
        const Line &line = m_lines[n];
        Drawn &drawn = m_drawn[n];
        drawn.value = PdfText();
        drawn.height = 0;
        if (line.picture || line.beside) {
            if (!item.pictureLine) {
                item.file = pictureFile(line);
                item.picture = item.file.isEmpty() ? nullptr : m_pictures->picture(item.file);
            }
            item.pictureLine = &line;
            if (line.beside && !line.caption.isEmpty())
                drawn.height = line.minHeight;
            item.textHeight += drawn.height;
            continue;
        }
        const Result<QString> text = valueText(line);
        if (!text)
            return text.status();
        const bool rightToLeft = line.line->field.isPrice() || hasHebrew(text.value());
        drawn.value =
            PdfText(text.value(), line.font, &m_device, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight,
                    line.line->format.align, valueWidth(line));
        drawn.height = std::max(line.minHeight, drawn.value.height());
        item.textHeight += drawn.height;
    }
    return Status::ok();
}

// The picture's size in the cell: beside the lines, its column; as a line, what the text leaves.
QSizeF PdfCell::pictureSizeOf(const ItemLayout &item) const
{
    if (!item.picture)
        return {};
    const double room = m_pictureBeside
                            ? m_pictureBox.height()
                            : std::max(m_linesHeight - item.textHeight, 0.0) / std::max(m_pictureRows, 1);
    return fittedSize(item.picture->natural * m_units,
                      QSizeF(m_pictureBox.width(), std::min(m_pictureBox.height(), room)));
}

void PdfCell::drawPictureBeside(QPainter &painter, const QRectF &content, const Line &line,
                                const PdfPicture &picture, const QSizeF &size) const
{
    const double columnLeft = content.right() - m_pictureBox.width();
    const double columnHeight =
        m_codeBeside ? content.height() - m_codeSide - BesideGapPoints * m_units : content.height();
    const QRectF target(alignedX(line.line->format.align, columnLeft, m_pictureBox.width(), size.width()),
                        content.top() + (columnHeight - size.height()) / 2, size.width(), size.height());
    painter.drawImage(target, picture.image);
}

// The lines from `top` down, each its caption and its value or the picture; notes where the
// name is.
void PdfCell::drawLines(QPainter &painter, const QRectF &cell, const QRectF &content, double top,
                        const PdfPicture *picture, const QSizeF &pictureSize, double pictureRow)
{
    const double linesLeft = content.left();
    const double captionLeft = linesLeft + m_linesWidth - m_captionWidth;
    double y = top;
    for (std::size_t n = 0; n < m_lines.size(); ++n) {
        const Line &line = m_lines[n];
        if (line.picture) {
            line.caption.draw(painter, QPointF(captionLeft, y));
            if (picture && !pictureSize.isEmpty()) {
                const double width = valueWidth(line);
                painter.drawImage(
                    QRectF(alignedX(line.line->format.align, linesLeft, width, pictureSize.width()), y,
                           pictureSize.width(), pictureSize.height()),
                    picture->image);
            }
            y += pictureRow;
            continue;
        }
        const Drawn &drawn = m_drawn[n];
        if (drawn.height <= 0)
            continue;
        line.caption.draw(painter, QPointF(captionLeft, y));
        drawn.value.draw(painter, QPointF(linesLeft, y));
        if (line.line->field.isName() && m_nameArea.isEmpty() && !drawn.value.isEmpty()) {
            const double width = drawn.value.naturalWidth();
            m_nameArea = QRectF(alignedX(line.line->format.align, linesLeft, valueWidth(line), width), y,
                                width, drawn.value.height())
                             .intersected(cell);
        }
        y += drawn.height;
    }
}

double PdfCell::valueWidth(const Line &line) const
{
    return line.caption.isEmpty() ? m_linesWidth
                                  : std::max(m_linesWidth - m_captionWidth - m_captionGap, m_units);
}

} // namespace zorbin
