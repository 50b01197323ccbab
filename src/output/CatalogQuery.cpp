#include "output/CatalogQuery.h"

#include "model/CatalogSettings.h"

#include <QStringList>
#include <algorithm>

namespace zorbin {
namespace {

CatalogColumn fromItems(const QString &name, const QString &column)
{
    return {name, QString(), column, QString()};
}

// A column of another table, on the row whose key equals the item's.
CatalogColumn lookedUp(const QString &name, const QString &table, const QString &column, const char *key)
{
    return {name, table, column, QLatin1String(key)};
}

// A price and its currency. Price list entry 0 is the item's own price, which the item step
// collects into tItems; the others are in the price line's own table.
std::vector<CatalogColumn> priceColumns(const CatalogField &price, const CatalogSettings &settings)
{
    if (settings.priceList(price.priceLine).currentIndex() == 0)
        return {fromItems(price.column, QStringLiteral("SellPrice")),
                fromItems(price.currencyColumn, QStringLiteral("SellCoin"))};
    const QString table = QStringLiteral("tItemPrice") + QString::number(price.priceLine);
    return {lookedUp(price.column, table, QStringLiteral("Price"), "ItemKey"),
            lookedUp(price.currencyColumn, table, QStringLiteral("Coin"), "ItemKey")};
}

// The columns of one field; none for the fields that are always present and for numbers that
// name no field.
std::vector<CatalogColumn> columnsOfField(int field, const CatalogSettings &settings)
{
    if (field >= 0 && field < CatalogFieldCount && catalogField(field).isPrice())
        return priceColumns(catalogField(field), settings);
    switch (field) {
    case 0:
        return {fromItems(QStringLiteral("ItemPic"), QStringLiteral("ItemPic"))};
    case 3:
        return {lookedUp(QStringLiteral("SortName"), QStringLiteral("tItemSort"), QStringLiteral("SortName"),
                         "ItemSort")};
    case 6:
        return {fromItems(QStringLiteral("Unit"), QStringLiteral("Unit"))};
    case 7:
    case 8: {
        const QString n = QString::number(field - 6);
        return {lookedUp(QStringLiteral("ExtraNote") + n, QStringLiteral("tExtraNote") + n,
                         QStringLiteral("ExtraNote"), "ItemKey")};
    }
    default:
        return {};
    }
}

QString selectListEntry(const CatalogColumn &column)
{
    if (column.table.isEmpty())
        return QStringLiteral("tItems.") + column.column +
               (column.name == column.column ? QString() : QStringLiteral(" As ") + column.name);
    return QStringLiteral("(Select ") + column.column + QStringLiteral(" From ") + column.table +
           QStringLiteral(" Where ") + column.table + QLatin1Char('.') + column.key +
           QStringLiteral(" = tItems.") + column.key + QStringLiteral(") As ") + column.name;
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

std::vector<CatalogColumn> catalogColumns(const CatalogSettings &settings)
{
    std::vector<CatalogColumn> columns = {fromItems(QStringLiteral("ItemKey"), QStringLiteral("ItemKey")),
                                          fromItems(QStringLiteral("ItemName"), QStringLiteral("ItemName")),
                                          fromItems(QStringLiteral("ItemSort"), QStringLiteral("ItemSort"))};
    for (const LineField &line : usedLineFields(settings)) {
        // Two lines may show one field; one copy of its columns serves both.
        for (const CatalogColumn &column : columnsOfField(line.field, settings)) {
            const bool known = std::any_of(columns.begin(), columns.end(),
                                           [&](const CatalogColumn &c) { return c.name == column.name; });
            if (!known)
                columns.push_back(column);
        }
    }
    return columns;
}

namespace {

QString selectList(const CatalogSettings &settings)
{
    QStringList entries;
    for (const CatalogColumn &column : catalogColumns(settings))
        entries << selectListEntry(column);
    return QStringLiteral("SELECT ") + entries.join(QStringLiteral(", "));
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

QString buildCatalogCondition(const CatalogSettings &settings)
{
    QString condition = QStringLiteral(" WHERE tItems.Include = True");
    if (settings.onlyWithPicture)
        condition +=
            QStringLiteral(" And tItems.ItemPic <> '?'") + QStringLiteral(" And Not tItems.ItemPic Is Null");
    return condition;
}

QString buildCatalogStatement(const CatalogSettings &settings)
{
    return buildCatalogSelect(settings) + buildCatalogCondition(settings) + buildCatalogOrder(settings);
}

} // namespace zorbin
