/*
 * Arranges the catalog's items into sections by sort group. readSectionedCatalog() reads the
 * sort-group names and then the rows once, in catalog order, collecting each item's group and key.
 * planSections() counts the items of each group in code order, with the ungrouped items last.
 * sectionPlaces() then gives each item its place in that order, and the keys are moved there with
 * their catalog places beside them.
 */
#include "output/CatalogSections.h"

#include "output/CatalogRows.h"
#include "workdb/WorkDatabase.h"

#include <QSqlError>
#include <map>

namespace zorbin {

std::vector<Section> planSections(const std::vector<std::optional<qint64>> &groups,
                                  const QHash<qint64, QString> &names)
{
    // Keyed so that the codes come in order and no sort group after them.
    std::map<std::pair<bool, qint64>, long long> counts;
    for (const std::optional<qint64> &group : groups)
        ++counts[{!group.has_value(), group.value_or(0)}];
    std::vector<Section> sections;
    long long first = 0;
    for (const auto &[key, count] : counts) {
        Section section;
        if (!key.first)
            section.group = key.second;
        section.first = first;
        section.count = count;
        if (section.group) {
            // A name made only of blanks counts as none. A name that is kept is stored as it is,
            // not trimmed.
            if (const QString name = names.value(key.second); !name.trimmed().isEmpty())
                section.name = name;
            section.title = section.name.isEmpty()
                                ? QStringLiteral("קבוצת מיון ") + QString::number(key.second)
                                : section.name;
        } else {
            section.title = QStringLiteral("ללא קבוצת מיון");
        }
        sections.push_back(section);
        first += count;
    }
    return sections;
}

std::vector<long long> sectionPlaces(const std::vector<std::optional<qint64>> &groups,
                                     const std::vector<Section> &sections)
{
    // The next free place of each section.
    std::map<std::optional<qint64>, long long> next;
    // The sections from planSections() have distinct groups, so each group gets one starting
    // place. With the example above, the items get the places 1, 3, 0 and 2.
    for (const Section &section : sections)
        next.emplace(section.group, section.first);
    std::vector<long long> places;
    places.reserve(groups.size());
    for (const std::optional<qint64> &group : groups)
        places.push_back(next[group]++);
    return places;
}

Result<QHash<qint64, QString>> readSortGroupNames(const QString &dbFile)
{
    auto database = WorkDatabase::open(dbFile);
    if (!database)
        return database.status();
    QHash<qint64, QString> names;
    {
        auto query = database.value()->select(QStringLiteral("SELECT ItemSort, SortName FROM tItemSort"));
        if (!query)
            return query.status();
        while (query->next()) {
            // Rows with a null code are skipped, and a null name becomes the empty text.
            if (!query->value(0).isNull())
                names.insert(query->value(0).toLongLong(), query->value(1).toString());
        }
        // The loop stops both at the end and on an error; lastError() tells the two apart.
        if (query->lastError().isValid())
            return Status::fault(query->lastError().text());
    }
    return names;
}

Result<SectionedCatalog> readSectionedCatalog(const QString &dbFile, const CatalogSettings &settings,
                                              const std::function<void(const CatalogRows &)> &eachRow)
{
    auto names = readSortGroupNames(dbFile);
    if (!names)
        return names.status();
    // Opened without `kept`, so these rows are neither reused nor given back.
    auto rows = CatalogRows::open(dbFile, settings);
    if (!rows)
        return rows.status();
    CatalogRows &catalog = *rows.value();
    const int keyColumn = catalog.column(QStringLiteral("ItemKey"));
    const int groupColumn = catalog.column(QStringLiteral("ItemSort"));
    std::vector<std::optional<qint64>> groups;
    QStringList keys;
    groups.reserve(static_cast<std::size_t>(catalog.count()));
    keys.reserve(catalog.count());
    while (catalog.next()) {
        const QVariant group = catalog.value(groupColumn);
        groups.push_back(group.isNull() ? std::nullopt : std::optional<qint64>(group.toLongLong()));
        keys << catalog.value(keyColumn).toString();
        if (eachRow)
            eachRow(catalog);
    }
    if (!catalog.status())
        return catalog.status();
    SectionedCatalog sectioned;
    sectioned.sections = planSections(groups, names.value());
    const std::vector<long long> places = sectionPlaces(groups, sectioned.sections);
    sectioned.keys.resize(keys.size());
    sectioned.catalogPlaces.resize(places.size());
    for (qsizetype item = 0; item < keys.size(); ++item) {
        const long long place = places[static_cast<std::size_t>(item)];
        // Keys move to their section place, and catalogPlaces records the inverse. In the example,
        // catalogPlaces becomes {2, 0, 3, 1}.
        sectioned.keys[place] = std::move(keys[item]);
        sectioned.catalogPlaces[static_cast<std::size_t>(place)] = item;
    }
    return sectioned;
}

} // namespace zorbin
