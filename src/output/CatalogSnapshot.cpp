#include "output/CatalogSnapshot.h"

#include "model/CatalogSettings.h"
#include "output/CatalogQuery.h"
#include "output/NameKeys.h"
#include "source/SqliteRows.h"
#include "workdb/HebrewCollation.h"
#include "workdb/OwnTable.h"
#include "workdb/WorkDatabase.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <unordered_map>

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

    std::optional<Result<std::unique_ptr<CatalogSnapshot>>> load()
    {
        if (!applies())
            return std::nullopt;
        if (const Status read = readItems(); !read)
            return read;
        // The names' keys are made on a second thread while this one looks values up.
        if (m_byName)
            m_names.start();
        for (const CatalogColumn &column : m_columns) {
            if (column.table.isEmpty() || m_lookedUp.contains(column.table))
                continue;
            m_lookedUp << column.table;
            const Status found = column.key == QLatin1String("ItemKey") ? lookUpByKey(column.table)
                                                                        : lookUpBySortGroup(column.table);
            if (!found)
                return found;
        }
        order();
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

    // Where a text is kept: in the current block, or in a new one when it does not fit. Texts
    // other than keys and names are looked for among those kept first.
    const char16_t *keep(QStringView text, bool shared)
    {
        if (shared) {
            if (const auto known = m_shared.find(text); known != m_shared.end())
                return known->second;
        }
        constexpr qsizetype BlockSize = 64 * 1024;
        if (m_blockLeft < text.size()) {
            m_blockLeft = std::max(BlockSize, text.size());
            m_snapshot->m_texts.push_back(
                std::make_unique_for_overwrite<char16_t[]>(static_cast<std::size_t>(m_blockLeft)));
            m_block = m_snapshot->m_texts.back().get();
        }
        char16_t *kept = m_block;
        std::copy(text.utf16(), text.utf16() + text.size(), kept);
        m_block += text.size();
        m_blockLeft -= text.size();
        if (shared)
            m_shared.emplace(QStringView(kept, text.size()), kept);
        return kept;
    }

    // The text of a value, decoded here: the working database's texts are well-formed UTF-8
    // (the collection wrote them), which Qt's decoder reads as the engine's own would, only
    // faster and without an allocation per value.
    QStringView textOf(const SqliteRows &query, int column)
    {
        const QByteArrayView bytes = query.utf8(column);
        if (m_decoded.size() < bytes.size())
            m_decoded.resize(bytes.size());
        m_decoder.resetState();
        const QChar *end = m_decoder.appendToBuffer(m_decoded.data(), bytes);
        return QStringView(m_decoded.constData(), end - m_decoded.constData());
    }

    Value valueOf(const SqliteRows &query, int column, bool shared = true)
    {
        Value value;
        switch (query.kind(column)) {
        case SqliteRows::Kind::Null:
            break;
        case SqliteRows::Kind::Integer:
            value.type = Value::Integer;
            value.integer = query.integer(column);
            break;
        case SqliteRows::Kind::Real:
            value.type = Value::Real;
            value.real = query.real(column);
            break;
        case SqliteRows::Kind::Text:
        case SqliteRows::Kind::Blob: {
            const QStringView text =
                query.kind(column) == SqliteRows::Kind::Text ? textOf(query, column) : query.text(column);
            value.type = Value::Text;
            value.characters = keep(text, shared);
            value.length = static_cast<quint32>(text.size());
            break;
        }
        }
        return value;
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
                values[row * m_snapshot->m_width + static_cast<std::size_t>(places[i])] =
                    valueOf(*items.value(), static_cast<int>(i) + 1, places[i] > 1); // not the key, the name
        }
        return items.value()->status();
    }

    // The values of `table` for each item whose key its key equals: the two tables are read in
    // the order of their keys, and each step moves on in the table whose key is lower.
    Status lookUpByKey(const QString &table)
    {
        if (m_rowOf.isEmpty()) {
            m_rowOf.reserve(static_cast<qsizetype>(m_rowids.size()));
            for (std::size_t row = 0; row < m_rowids.size(); ++row)
                m_rowOf.insert(m_rowids[row], static_cast<quint32>(row));
        }
        const std::vector<int> places = columnsOf(table);
        QStringList select{QStringLiteral("ItemKey")};
        for (const int place : places)
            select << m_columns[static_cast<std::size_t>(place)].column;
        auto items = m_database.read(QStringLiteral("SELECT rowid, ItemKey FROM tItems ORDER BY ItemKey"));
        if (!items)
            return items.status();
        auto found = m_database.read(QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
                                     QStringLiteral(" FROM ") + table + QStringLiteral(" ORDER BY ItemKey"));
        if (!found)
            return found.status();
        SqliteRows &item = *items.value();
        SqliteRows &row = *found.value();
        bool haveItem = item.next();
        bool haveRow = row.next();
        while (haveItem && haveRow) {
            if (row.isNull(0)) { // a key that equals nothing
                haveRow = row.next();
                continue;
            }
            const QByteArrayView itemKey = item.utf8(1);
            const QByteArrayView rowKey = row.utf8(0);
            const int order = itemKey == rowKey ? 0 : m_collator.compare(itemKey, rowKey);
            if (order == 0) {
                if (const auto at = m_rowOf.constFind(item.integer(0)); at != m_rowOf.cend()) {
                    for (std::size_t i = 0; i < places.size(); ++i)
                        m_snapshot->m_values[at.value() * m_snapshot->m_width +
                                             static_cast<std::size_t>(places[i])] =
                            valueOf(row, static_cast<int>(i) + 1);
                }
            }
            if (order <= 0)
                haveItem = item.next();
            if (order >= 0)
                haveRow = row.next();
        }
        if (!item.status())
            return item.status();
        return row.status();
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
                group.push_back(valueOf(*found.value(), static_cast<int>(i) + 1));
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
    // name is lower than any other, as the engine orders Null.
    void order()
    {
        std::vector<quint32> &order = m_snapshot->m_order;
        order.resize(m_rowids.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<quint32>(i);
        if (!m_byName)
            return;
        m_names.finish(m_collator);
        m_names.sort(order, m_descending);
    }

    WorkDatabase &m_database;
    const CatalogSettings &m_settings;
    std::unique_ptr<CatalogSnapshot> m_snapshot;
    QStringList m_tables{QStringLiteral("tItems")}; // that the statement reads
    std::vector<CatalogColumn> m_columns;
    bool m_byName = false;
    bool m_descending = false;
    QStringList m_lookedUp;
    std::vector<qint64> m_rowids;   // of the rows read, in the order read
    QHash<qint64, quint32> m_rowOf; // row id -> row read
    HebrewCollator m_collator;
    char16_t *m_block = nullptr; // the free part of the last block of texts
    qsizetype m_blockLeft = 0;
    struct TextHash
    {
        std::size_t operator()(QStringView text) const { return qHash(text); }
    };
    std::unordered_map<QStringView, const char16_t *, TextHash> m_shared; // texts kept to be shown again
    NameKeys m_names; // of the rows read, when they are sorted by name
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_decoded; // the last text decoded
};

std::optional<Result<std::unique_ptr<CatalogSnapshot>>> CatalogSnapshot::take(WorkDatabase &database,
                                                                              const CatalogSettings &settings)
{
    return SnapshotLoader(database, settings).load();
}

const Value &CatalogSnapshot::at(long long position, int column) const
{
    return m_values[m_order[static_cast<std::size_t>(position)] * m_width + static_cast<std::size_t>(column)];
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
