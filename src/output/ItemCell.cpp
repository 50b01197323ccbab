/*
 * Writes one item's grid cell lines as Windows-1255 bytes. The markup of each line and the image
 * element of each picture are built once and then reused. ItemCell prepares one Line per used
 * layout line at construction, in the layout's order. write then walks those lines beside
 * layout.lines by the same index, so the two must keep one count and order.
 */
#include "output/ItemCell.h"

#include "model/CatalogField.h"
#include "output/CatalogRows.h"
#include "output/FileNaming.h"
#include "output/ImageDimensions.h"
#include "output/PageLayout.h"
#include "platform/Windows1255Writer.h"

#include <algorithm>
#include <memory>

namespace zorbin {
namespace {

// The working database's mark for a missing text value; as a picture reference it means none.
const QString MissingMark = QStringLiteral("?");

// What follows each value: the end of its cell and of its row.
constexpr QByteArrayView LineEnd = "</td>\r\n    </tr>\r\n";

} // namespace

PictureElements::PictureElements(const PageLayout &layout, QString imagesFolder, ImageSizes &sizes)
    : m_layout(layout), m_imagesFolder(std::move(imagesFolder)), m_sizes(sizes)
{}

const QByteArray &PictureElements::of(QStringView reference)
{
    static const QByteArray none;
    // An empty reference or the missing mark gives the shared empty element, so the picture's cell
    // is opened but holds no img.
    if (reference.isEmpty() || reference == MissingMark)
        return none;
    {
        // A shared lock covers the common case of a reference already made, so page threads look
        // up together.
        const std::shared_lock reading(m_lock);
        if (const auto known = m_elements.find(reference); known != m_elements.end())
            return known->second;
    }
    // Made outside the lock, since it reads the picture's header. Two threads that meet a new
    // reference at once make the same element, and both take the one kept first.
    QByteArray element = make(reference);
    const std::unique_lock writing(m_lock);
    // try_emplace keeps whichever element was stored first, and a thread that lost the race drops
    // its own. The returned reference stays valid through later inserts because unordered_map does
    // not move its elements.
    return m_elements.try_emplace(reference.toString(), std::move(element)).first->second;
}

QByteArray PictureElements::make(QStringView reference)
{
    const QString name = reference.toString();
    // With a file per page, the picture is named by its copy in the images folder; otherwise it is
    // named by the reference as the rows hold it. The size is read from that same file.
    const QString file = m_layout.filePerPage ? copiedPictureFile(m_imagesFolder, name) : name;
    QString element =
        QStringLiteral("<img src='") + attributeFileReference(file) + QStringLiteral("' border=0");
    if (m_layout.pictureSizes())
        element += m_sizes.sizeAttr(file, m_layout.imageWidth, m_layout.imageHeight);
    element += QStringLiteral(">\r\n");
    return Windows1255Encoder::encoded(element);
}

ItemCell::ItemCell(const PageLayout &layout, const CatalogRows &rows, PictureElements &pictures,
                   Separators separators)
    : m_layout(layout), m_rows(rows), m_pictures(pictures), m_separators(std::move(separators))
{
    for (const UsedLine &line : layout.lines)
        m_lines.push_back(prepareLine(line));
}

ItemCell::Line ItemCell::prepareLine(const UsedLine &line) const
{
    Line prepared;
    prepared.value = m_rows.column(line.field.column);
    if (line.field.isPrice())
        prepared.coin = m_rows.column(line.field.currencyColumn);
    const QString lineClass = QStringLiteral("L") + QString::number(line.index);
    QString start = QStringLiteral("    <tr>");
    // Without a caption the value spans both columns; a caption takes one of them.
    int valueSpan = 2;
    if (!line.caption.isEmpty()) {
        start += QStringLiteral("<td class=") + lineClass + QStringLiteral(">") + line.caption +
                 QStringLiteral("</td>");
        valueSpan = 1;
    }
    start += QStringLiteral("<td class=") + lineClass;
    if (line.field.isPicture()) {
        // A picture beside the text spans the rows of every used line and one column more than its
        // value, so it stands at the side of the whole cell.
        if (m_layout.pictureBeside)
            start += QStringLiteral(" rowspan=") + QString::number(m_layout.lines.size()) +
                     QStringLiteral(" colspan=") + QString::number(valueSpan + 1);
        else
            start += QStringLiteral(" colspan=") + QString::number(valueSpan);
    } else {
        start += QStringLiteral(" colspan=") + QString::number(valueSpan);
        // Only lines that are not pictures get a left-to-right start; on picture lines
        // startLeftToRight stays empty and is never written.
        prepared.startLeftToRight = Windows1255Encoder::encoded(start + QStringLiteral(" dir=ltr>"));
    }
    prepared.start = Windows1255Encoder::encoded(start + QStringLiteral(">"));
    return prepared;
}

Status ItemCell::write(Windows1255Writer &page)
{
    for (std::size_t n = 0; n < m_lines.size(); ++n) {
        if (const Status written = writeValue(page, m_lines[n], m_layout.lines[n].field); !written)
            return written;
        // Written after every line, including a price line that ended early with the missing text.
        page.writeEncoded(LineEnd);
    }
    return Status::ok();
}

Status ItemCell::writeValue(Windows1255Writer &page, const Line &line, const CatalogField &field)
{
    if (field.isPicture()) {
        page.writeEncoded(line.start);
        page.writeEncoded(m_pictures.of(m_rows.text(line.value)));
    } else if (field.isPrice()) {
        const Result<ShownPrice> price = m_layout.prices.shown(field, m_rows.value(line.value));
        if (!price)
            return price.status();
        page.writeEncoded(line.start);
        // A price without an amount shows the layout's missing text, with no currency after it.
        if (!price->amount) {
            page.writeEscaped(m_layout.prices.missingText());
            return Status::ok();
        }
        page.write(formatAmount(*price->amount, m_separators));
        page.write(u" ");
        if (!m_rows.isNull(line.coin))
            page.writeEscaped(m_rows.text(line.coin));
    } else if (m_rows.isNull(line.value)) {
        page.writeEncoded(line.startLeftToRight);
        page.write(u"&nbsp;");
    } else {
        const QStringView text = m_rows.text(line.value);
        // Text with a Hebrew letter keeps the page's direction; any other text, or a null value
        // above, opens the cell left to right.
        page.writeEncoded(hasHebrew(text) ? line.start : line.startLeftToRight);
        page.writeEscaped(text);
    }
    return Status::ok();
}

} // namespace zorbin
