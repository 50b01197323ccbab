#include "output/CatalogQuery.h"

#include "model/CatalogSettings.h"

#include <QStringList>

namespace zorbin {
namespace {

// A price and its currency. Price list entry 0 is the item's own price, which the item step
// collects into tItems; the others are in the price line's own table.
QString priceColumns(const CatalogField &price, const CatalogSettings &settings)
{
    const QString as = QStringLiteral(" As ");
    if (settings.priceList(price.priceLine).currentIndex() == 0)
        return QStringLiteral(", tItems.SellPrice") + as + price.column +
               QStringLiteral(", tItems.SellCoin") + as + price.currencyColumn;
    const QString table = QStringLiteral("tItemPrice") + QString::number(price.priceLine);
    return QStringLiteral(", (Select Price From ") + table + QStringLiteral(" Where ") + table +
           QStringLiteral(".ItemKey = tItems.ItemKey)") + as + price.column +
           QStringLiteral(", (Select Coin From ") + table + QStringLiteral(" Where ") + table +
           QStringLiteral(".ItemKey = tItems.ItemKey)") + as + price.currencyColumn;
}

QString extraNoteColumn(int note)
{
    const QString n = QString::number(note);
    const QString table = QStringLiteral("tExtraNote") + n;
    return QStringLiteral(", (Select ExtraNote From ") + table + QStringLiteral(" Where ") + table +
           QStringLiteral(".ItemKey = tItems.ItemKey)") + QStringLiteral(" As ExtraNote") + n;
}

// The select-list piece of one field; the empty text for the fields that are always present
// and for numbers that name no field.
QString columnsOfField(int field, const CatalogSettings &settings)
{
    if (field >= 0 && field < CatalogFieldCount && catalogField(field).isPrice())
        return priceColumns(catalogField(field), settings);
    switch (field) {
    case 0:
        return QStringLiteral(", tItems.ItemPic");
    case 3:
        return QStringLiteral(", (Select SortName From tItemSort") +
               QStringLiteral(" Where tItemSort.ItemSort = tItems.ItemSort)") +
               QStringLiteral(" As SortName");
    case 6:
        return QStringLiteral(", tItems.Unit");
    case 7:
        return extraNoteColumn(1);
    case 8:
        return extraNoteColumn(2);
    default:
        return {};
    }
}

} // namespace

std::vector<LineField> usedLineFields(const CatalogSettings &settings)
{
    std::vector<LineField> used;
    for (int i = 0; i < CellLineCount; ++i) {
        if (const std::optional<int> field = settings.lines[static_cast<std::size_t>(i)].field)
            used.push_back({i, *field});
    }
    return used;
}

namespace {

// The select list of the catalog statement: the fixed columns, then each used line's.
QString selectList(const CatalogSettings &settings)
{
    QString select = QStringLiteral("SELECT tItems.ItemKey, tItems.ItemName, tItems.ItemSort");
    QStringList pieces;
    for (const LineField &line : usedLineFields(settings)) {
        const QString piece = columnsOfField(line.field, settings);
        // Two lines may show one field; one copy of its columns serves both.
        if (!piece.isEmpty() && !pieces.contains(piece))
            pieces << piece;
    }
    select += pieces.join(QString());
    return select;
}

} // namespace

QString buildCatalogSelect(const CatalogSettings &settings)
{
    return selectList(settings) + QStringLiteral(" FROM tItems");
}

QString selectInKeyOrder(const CatalogSettings &settings, const QString &keyTable)
{
    // CROSS JOIN keeps the key table outside, read in the order of its integer key, so that no
    // sort is needed; each item is then found by its primary key (the left operand's collation
    // is the key's own).
    return selectList(settings) +
           QStringLiteral(" FROM %1 CROSS JOIN tItems ON tItems.ItemKey = %1.ItemKey").arg(keyTable) +
           QStringLiteral(" ORDER BY %1.Place").arg(keyTable);
}

QString buildCatalogOrder(const CatalogSettings &settings)
{
    QString field;
    switch (settings.sortKey.value_or(SortKey::ItemKey)) {
    case SortKey::ItemKey:
        field = QStringLiteral("tItems.ItemKey");
        break;
    case SortKey::ItemName:
        field = QStringLiteral("tItems.ItemName");
        break;
    case SortKey::SortCode:
        field = QStringLiteral("tItems.ItemSort");
        break;
    }
    QString direction;
    if (settings.sortDirection)
        direction = *settings.sortDirection == SortDirection::Descending ? QStringLiteral("DESC")
                                                                         : QStringLiteral("ASC");
    return QStringLiteral(" ORDER BY ") + field + QStringLiteral(" ") + direction;
}

QString buildCatalogStatement(const CatalogSettings &settings)
{
    QString sql = buildCatalogSelect(settings) + QStringLiteral(" WHERE tItems.Include = True");
    if (settings.onlyWithPicture)
        sql +=
            QStringLiteral(" And tItems.ItemPic <> '?'") + QStringLiteral(" And Not tItems.ItemPic Is Null");
    return sql + buildCatalogOrder(settings);
}

} // namespace zorbin
