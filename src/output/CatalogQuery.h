#pragma once

#include "common/Status.h"

#include <QString>
#include <vector>

namespace zorbin {

struct CatalogSettings;

// The one statement from which the pages, the picture copying and the item list read the
// catalog items, in catalog order. Each function reads the settings at the moment of the call
// and changes nothing.
//
// The statement is written in the working database's dialect with Boolean literals ("True");
// WorkDatabase::select translates them for the engine.

// One result column of the statement and where its value comes from.
struct CatalogColumn
{
    QString name;   // in the result: ItemKey, ItemPic, Price1, SortName, ...
    QString table;  // empty for tItems; else the table the value is looked up in
    QString column; // the column of tItems or of that table
    QString key;    // a looked-up value: the column (ItemKey or ItemSort) that the table's row
                    // and the item share
};

// The result columns: the three fixed columns (ItemKey, ItemName, ItemSort), then for each used
// cell line in line order the columns that line needs (ItemPic, SortName, Price1/Coin1,
// Price2/Coin2, Unit, ExtraNote1, ExtraNote2). A field that several lines show is selected once.
std::vector<CatalogColumn> catalogColumns(const CatalogSettings &settings);

// The select list of catalogColumns() and the FROM clause; a looked-up value as a subquery,
// "(Select Price From tItemPrice1 Where tItemPrice1.ItemKey = tItems.ItemKey) As Price1".
QString buildCatalogSelect(const CatalogSettings &settings);

// " WHERE tItems.Include = True" (+ the picture conditions when only items with a picture are
// wanted).
QString buildCatalogCondition(const CatalogSettings &settings);

// The columns of buildCatalogSelect for the items whose keys the table `keyTable` (columns Place, an
// integer key, and ItemKey) names, in the order of its places; an item once for each of its
// rows there. The catalog's conditions are not applied: the table names the items.
QString selectInKeyOrder(const CatalogSettings &settings, const QString &keyTable);

// " ORDER BY " + sort field + " " + direction. A sort field list without a selection sorts by
// item key, its first entry, so that the statement stays valid; a direction list without a
// selection leaves the direction empty (the engine then sorts ascending).
QString buildCatalogOrder(const CatalogSettings &settings);

// buildCatalogSelect + buildCatalogCondition + buildCatalogOrder.
QString buildCatalogStatement(const CatalogSettings &settings);

// A cell line that shows a field.
struct LineField
{
    int index = 0; // 0 to 8
    int field = 0; // the CatalogField number, 0 to 8
};

// The used cell lines in index order.
std::vector<LineField> usedLineFields(const CatalogSettings &settings);

} // namespace zorbin
