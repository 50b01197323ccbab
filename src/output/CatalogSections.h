#pragma once

#include "common/Status.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace zorbin {

struct CatalogSettings;
class CatalogRows;

// The items of one sort group, under one heading: a section of the web catalog and of the PDF,
// which show the sections in one order with the same titles.
struct Section
{
    std::optional<qint64> group; // the sort code; nothing for the items without a sort group
    QString title;               // the group's name as stored (not escaped), or what stands for it
    QString name;                // the group's name as stored; empty when it has none
    long long first = 0;         // the place of its first item in section order, from 0
    long long count = 0;         // its items, at least one
};

// The sections of the catalog's items: in sort-code order, the items without a sort group
// last. `groups[i]` is the sort group of the catalog's item i; the items keep the catalog's
// order inside their section, so the item at place p of section order is found by
// sectionPlaces(). `names` holds the names of the sort groups. A group without a name (none
// stored, or blanks) is titled by its code.
std::vector<Section> planSections(const std::vector<std::optional<qint64>> &groups,
                                  const QHash<qint64, QString> &names);

// The place in section order (from 0) of each of the catalog's items, `groups` and `sections`
// as planSections() takes and gives them.
std::vector<long long> sectionPlaces(const std::vector<std::optional<qint64>> &groups,
                                     const std::vector<Section> &sections);

// The sort groups' names of the working database (tItemSort): code to name, a null name as
// the empty text. Fails with the engine's description.
Result<QHash<qint64, QString>> readSortGroupNames(const QString &dbFile);

// The catalog in sections: the sections and its items' keys in section order.
struct SectionedCatalog
{
    std::vector<Section> sections;
    QStringList keys;
    std::vector<long long> catalogPlaces; // each item's place in catalog order, in section order
};

// Reads the catalog rows of a working database once, in catalog order, and puts them in
// section order (CatalogRows::openInOrder then reads them so); `eachRow`, when given, sees every
// row on the way. Fails with the engine's description.
Result<SectionedCatalog> readSectionedCatalog(const QString &dbFile, const CatalogSettings &settings,
                                              const std::function<void(const CatalogRows &)> &eachRow = {});

} // namespace zorbin
