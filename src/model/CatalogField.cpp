/*
 * Defines the fixed table of the nine catalog fields and the two label colour pairs of the
 * settings page. catalogFields builds the table once, as a function-local static, and returns a
 * reference to it. catalogField looks up an entry by position, which works because each entry's
 * number equals its index. Only the two price entries carry a price line and a currency column.
 */
#include "model/CatalogField.h"

namespace zorbin {

const std::array<CatalogField, CatalogFieldCount> &catalogFields()
{
    // PictureField (0) and NameField (2) must match these entries' numbers.
    static const std::array<CatalogField, CatalogFieldCount> fields = {{
        {0, QStringLiteral("ItemPic"), QStringLiteral("תמונה"), 0, {}},
        {1, QStringLiteral("ItemKey"), QStringLiteral("מפתח פריט"), 0, {}},
        {2, QStringLiteral("ItemName"), QStringLiteral("שם פריט"), 0, {}},
        {3, QStringLiteral("SortName"), QStringLiteral("קטגוריה"), 0, {}},
        {4, QStringLiteral("Price1"), QStringLiteral("מחיר 1"), 1, QStringLiteral("Coin1")},
        {5, QStringLiteral("Price2"), QStringLiteral("מחיר 2"), 2, QStringLiteral("Coin2")},
        {6, QStringLiteral("Unit"), QStringLiteral("יחידת מידה"), 0, {}},
        {7, QStringLiteral("ExtraNote1"), QStringLiteral("נתון נוסף 1"), 0, {}},
        {8, QStringLiteral("ExtraNote2"), QStringLiteral("נתון נוסף 2"), 0, {}},
    }};
    return fields;
}

const CatalogField &catalogField(int number)
{
    // Callers must pass 0 to 8; the assertion checks this only in debug builds.
    Q_ASSERT(number >= 0 && number < CatalogFieldCount);
    return catalogFields()[static_cast<std::size_t>(number)];
}

LabelColours paletteColours()
{
    return {Rgb{128, 128, 255}, Rgb{255, 255, 255}};
}

LabelColours emptySlotColours()
{
    // No foreground colour, so an empty slot's text uses the window-text colour.
    return {Rgb{192, 192, 255}, std::nullopt};
}

} // namespace zorbin
