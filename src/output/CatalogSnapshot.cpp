#include "output/CatalogSnapshot.h"

#include "model/CatalogSettings.h"
#include "output/CatalogQuery.h"
#include "output/KeyedLookups.h"
#include "output/NameKeys.h"
#include "output/SnapshotValues.h"
#include "source/SqliteRows.h"
#include "workdb/HebrewCollation.h"
#include "workdb/OwnTable.h"
#include "workdb/WorkDatabase.h"

#include <QHash>
#include <algorithm>

namespace zorbin {

using Value = CatalogSnapshot::Value;

// Fills a snapshot; see take().
class SnapshotLoader
{
public:
    SnapshotLoader(WorkDatabase &database, const CatalogSettings &settings)
        : m_database(database), m_settings(settings), m_snapshot(new CatalogSnapshot)
    {
        m_columns = catalogColumns(settings);
        for (const CatalogColumn &column : m_columns) {
            if (!column.table.isEmpty() && !m_tables.contains(column.table))
                m_tables << column.table;
        }
        for (const CatalogColumn &column : m_columns)
            m_snapshot->m_names.push_back(column.name);
        m_snapshot->m_width = m_columns.size();
        m_byName = settings.sortKey.value_or(SortKey::ItemKey) == SortKey::ItemName;
        m_descending = settings.sortDirection == SortDirection::Descending;
    }

    Attempt<std::unique_ptr<CatalogSnapshot>> load()
    {
        if (!applies())
            return Attempt<std::unique_ptr<CatalogSnapshot>>::declined();
        // The values looked up by key are read on a second thread while this one reads the items.
        std::vector<KeyedLookups::Table> keyed;
        QStringList bySortGroup;
        for (const QString &table : m_tables.sliced(1)) { // tItems aside
            if (isLookedUpByKey(table))
                keyed.push_back({table, columnNamesOf(table)});
            else
                bySortGroup << table;
        }
        KeyedLookups lookups(m_database.path(), keyed);
        // The names' keys are made on a second thread as they are read, and while this one puts
        // the values in place.
        if (m_byName)
            m_names.start();
        if (const Status read = readItems(); !read)
            return read;
        if (const Status found = lookups.finish(); !found)
            return found;
        for (std::size_t i = 0; i < keyed.size(); ++i)
            place(keyed[i].name, lookups.found(i));
        lookups.moveTextsTo(m_snapshot->m_texts);
        for (const QString &table : bySortGroup) {
            if (const Status found = lookUpBySortGroup(table); !found)
                return found;
        }
        order();
        m_values.moveTextsTo(m_snapshot->m_texts);
        return std::move(m_snapshot);
    }

private:
    // The tables the statement reads are the working database's own: the engine then orders and
    // matches exactly as the code below does (and, strict tables, they hold no item without a key).
    bool applies()
    {
        return std::all_of(m_tables.begin(), m_tables.end(),
                           [this](const QString &table) { return isOwnTable(m_database, table); });
    }

    // Whether `table` is looked up by the item's key (prices, notes) or by its sort group.
    bool isLookedUpByKey(const QString &table) const
    {
        const auto of = [&table](const CatalogColumn &column) { return column.table == table; };
        return std::find_if(m_columns.begin(), m_columns.end(), of)->key == QLatin1String("ItemKey");
    }

    // The names of the looked-up columns of `table`, in the order of columnsOf().
    QStringList columnNamesOf(const QString &table) const
    {
        QStringList names;
        for (const int place : columnsOf(table))
            names << m_columns[static_cast<std::size_t>(place)].column;
        return names;
    }

    // The places of the looked-up columns of `table` among the snapshot's columns.
    std::vector<int> columnsOf(const QString &table) const
    {
        std::vector<int> places;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i].table == table)
                places.push_back(static_cast<int>(i));
        }
        return places;
    }

    // The items that pass the condition, in the statement's order, or in the order of the
    // table when they are sorted here by name (the order in which the engine would sort them).
    Status readItems()
    {
        QStringList select{QStringLiteral("tItems.rowid")};
        std::vector<int> places;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i].table.isEmpty()) {
                select << QStringLiteral("tItems.") + m_columns[i].column;
                places.push_back(static_cast<int>(i));
            }
        }
        const QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM tItems") + buildCatalogCondition(m_settings) +
                            (m_byName ? QString() : buildCatalogOrder(m_settings));
        auto items = m_database.read(sql);
        if (!items)
            return items.status();
        const int nameColumn = 2; // tItems.ItemName, after the row id and the key
        std::vector<Value> &values = m_snapshot->m_values;
        while (items.value()->next()) {
            const auto row = static_cast<quint32>(m_rowids.size());
            m_rowids.push_back(items.value()->integer(0));
            if (m_byName && items.value()->isNull(nameColumn))
                m_names.addNone();
            else if (m_byName)
                m_names.add(items.value()->utf8(nameColumn));
            values.resize(values.size() + m_snapshot->m_width);
            for (std::size_t i = 0; i < places.size(); ++i)
                values[row * m_snapshot->m_width + static_cast<std::size_t>(places[i])] = m_values.valueOf(
                    *items.value(), static_cast<int>(i) + 1, places[i] > 1); // not the key, the name
        }
        return items.value()->status();
    }

    // The values that `table` gave for the items read, in their places.
    void place(const QString &table, const KeyedLookups::Found &found)
    {
        if (m_rowOf.isEmpty()) {
            m_rowOf.reserve(static_cast<qsizetype>(m_rowids.size()));
            for (std::size_t row = 0; row < m_rowids.size(); ++row)
                m_rowOf.insert(m_rowids[row], static_cast<quint32>(row));
        }
        const std::vector<int> places = columnsOf(table);
        const std::size_t width = m_snapshot->m_width;
        for (std::size_t i = 0; i < found.rowids.size(); ++i) {
            const auto at = m_rowOf.constFind(found.rowids[i]);
            if (at == m_rowOf.cend())
                continue; // an item the condition leaves out
            for (std::size_t j = 0; j < places.size(); ++j)
                m_snapshot->m_values[at.value() * width + static_cast<std::size_t>(places[j])] =
                    found.values[i * places.size() + j];
        }
    }

    // The values of `table` (tItemSort) for each item whose sort group its ItemSort equals.
    Status lookUpBySortGroup(const QString &table)
    {
        const std::vector<int> places = columnsOf(table);
        QStringList select{QStringLiteral("ItemSort")};
        for (const int place : places)
            select << m_columns[static_cast<std::size_t>(place)].column;
        auto found = m_database.read(QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
                                     QStringLiteral(" FROM ") + table);
        if (!found)
            return found.status();
        QHash<qint64, std::vector<Value>> groups;
        while (found.value()->next()) {
            if (found.value()->kind(0) != SqliteRows::Kind::Integer)
                continue;
            std::vector<Value> &group = groups[found.value()->integer(0)];
            for (std::size_t i = 0; i < places.size(); ++i)
                group.push_back(m_values.valueOf(*found.value(), static_cast<int>(i) + 1));
        }
        if (!found.value()->status())
            return found.value()->status();
        const std::size_t width = m_snapshot->m_width;
        const int sortColumn = 2; // ItemSort, the third of the fixed columns
        for (std::size_t row = 0; row < m_rowids.size(); ++row) {
            const Value &group = m_snapshot->m_values[row * width + sortColumn];
            if (group.type != Value::Integer)
                continue;
            if (const auto at = groups.constFind(group.integer); at != groups.cend()) {
                for (std::size_t i = 0; i < places.size(); ++i)
                    m_snapshot->m_values[row * width + static_cast<std::size_t>(places[i])] = at.value()[i];
            }
        }
        return Status::ok();
    }

    // Catalog order: as read, or sorted by name keeping equal names in the order read. A missing
    // name is lower than any other, as the engine orders Null. The values are then put in that
    // order, which every reader follows: one after the other in memory, not here and there.
    void order()
    {
        m_snapshot->m_rows = m_rowids.size();
        if (!m_byName)
            return;
        m_names.finish(m_collator);
        const std::vector<quint32> order = m_names.sorted(m_descending);
        permute(m_snapshot->m_values, order, m_snapshot->m_width);
    }

    // Rows of `width` values put in place: row i becomes the row that was at order[i]. In place,
    // one cycle of the permutation after the other.
    static void permute(std::vector<Value> &values, const std::vector<quint32> &order, std::size_t width)
    {
        std::vector<bool> placed(order.size());
        std::vector<Value> held(width);
        for (std::size_t start = 0; start < order.size(); ++start) {
            if (placed[start] || order[start] == start)
                continue;
            std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(start * width), width, held.begin());
            std::size_t to = start;
            for (std::size_t from = order[to]; from != start; to = from, from = order[to]) {
                std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(from * width), width,
                            values.begin() + static_cast<std::ptrdiff_t>(to * width));
                placed[to] = true;
            }
            std::copy_n(held.begin(), width, values.begin() + static_cast<std::ptrdiff_t>(to * width));
            placed[to] = true;
        }
    }

    WorkDatabase &m_database;
    const CatalogSettings &m_settings;
    std::unique_ptr<CatalogSnapshot> m_snapshot;
    QStringList m_tables{QStringLiteral("tItems")}; // that the statement reads
    std::vector<CatalogColumn> m_columns;
    bool m_byName = false;
    bool m_descending = false;
    std::vector<qint64> m_rowids;   // of the rows read, in the order read
    QHash<qint64, quint32> m_rowOf; // row id -> row read
    HebrewCollator m_collator;
    SnapshotValues m_values;
    NameKeys m_names; // of the rows read, when they are sorted by name
};

Attempt<std::unique_ptr<CatalogSnapshot>> CatalogSnapshot::take(WorkDatabase &database,
                                                                const CatalogSettings &settings)
{
    return SnapshotLoader(database, settings).load();
}

const Value &CatalogSnapshot::at(long long position, int column) const
{
    return m_values[static_cast<std::size_t>(position) * m_width + static_cast<std::size_t>(column)];
}

bool CatalogSnapshot::isNull(long long position, int column) const
{
    return column < 0 || static_cast<std::size_t>(column) >= m_width ||
           at(position, column).type == Value::Null;
}

bool CatalogSnapshot::isText(long long position, int column) const
{
    return !isNull(position, column) && at(position, column).type == Value::Text;
}

QVariant CatalogSnapshot::value(long long position, int column) const
{
    if (isNull(position, column))
        return QVariant(QMetaType::fromType<QString>());
    const Value &value = at(position, column);
    switch (value.type) {
    case Value::Integer:
        return QVariant(static_cast<qlonglong>(value.integer));
    case Value::Real:
        return QVariant(value.real);
    default:
        return QVariant(text(position, column).toString());
    }
}

QStringView CatalogSnapshot::text(long long position, int column) const
{
    if (!isText(position, column))
        return {};
    const Value &value = at(position, column);
    return QStringView(value.characters, value.length);
}

} // namespace zorbin
