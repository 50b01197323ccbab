/*
 * Applies edits to a card's cell lines: assigning a catalog field to a line or emptying it, and
 * copying a line's CellFormat to and from the FormatControls values the editor shows. A control
 * value that is out of range leaves the stored format as it was.
 */
#include "card/CellLineEditing.h"

#include "common/Numbers.h"
#include "model/CatalogField.h"

namespace zorbin {
namespace {

void storeByte(std::uint8_t &field, int value)
{
    // A value outside 0..255 leaves the field unchanged, such as -1 from a list with no entry.
    if (value >= 0 && value <= 255)
        field = static_cast<std::uint8_t>(value);
}

} // namespace

void assignField(CellLine &line, int field)
{
    // A field number outside the catalog's fields is ignored, so the line keeps its field and
    // caption.
    if (field < 0 || field >= CatalogFieldCount)
        return;
    line.field = field;
    line.caption = catalogField(field).caption + QLatin1Char(':');
}

void emptyLine(CellLine &line)
{
    line.field.reset();
    line.caption.clear();
}

void applyFormat(CellFormat &format, const FormatControls &controls)
{
    storeByte(format.font, controls.font);
    storeByte(format.italic, controls.italic);
    // The size arrives as text and is stored only when toByte yields a value; otherwise the
    // previous size stays.
    if (const auto size = toByte(controls.size))
        format.size = *size;
    storeByte(format.underline, controls.underline);
    storeByte(format.weight, controls.weight);
    storeByte(format.align, controls.align);
}

FormatControls formatControlsOf(const CellFormat &format)
{
    return {format.font,      format.italic, QString::number(format.size),
            format.underline, format.weight, format.align};
}

} // namespace zorbin
