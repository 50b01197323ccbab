#include "output/KeyedLookups.h"

#include "source/SqliteRows.h"
#include "workdb/HebrewCollation.h"
#include "workdb/WorkDatabase.h"

#include <algorithm>

namespace zorbin {

KeyedLookups::KeyedLookups(QString path, std::vector<Table> tables)
    : m_path(std::move(path)), m_tables(std::move(tables)),
      m_tablesRead(std::max<std::size_t>(m_tables.size(), 1))
{
    if (!m_tables.empty())
        m_thread = std::thread([this] { work(); });
}

KeyedLookups::~KeyedLookups()
{
    m_tablesRead.cancel();
    if (m_thread.joinable())
        m_thread.join();
}

Status KeyedLookups::finish()
{
    while (m_found.size() < m_tables.size()) {
        std::optional<Found> found = m_tablesRead.take();
        if (!found)
            break;
        m_found.push_back(std::move(*found));
    }
    if (m_thread.joinable())
        m_thread.join();
    return m_tablesRead.status();
}

// The reading thread: the connection is opened, used and closed here.
void KeyedLookups::work()
{
    auto database = WorkDatabase::open(m_path);
    if (!database)
        return m_tablesRead.fail(database.status());
    if (Status read = readItems(*database.value()); read.failed())
        return m_tablesRead.fail(std::move(read));
    const HebrewCollator collator; // its own: a collator serves one thread
    for (const Table &table : m_tables) {
        Found found;
        if (Status looked = lookUp(*database.value(), collator, table, found); looked.failed())
            return m_tablesRead.fail(std::move(looked));
        if (!m_tablesRead.put(std::move(found)))
            return; // not wanted any more
    }
    m_tablesRead.close();
}

// The items' row ids and keys in the order of their keys, read once for every table.
Status KeyedLookups::readItems(WorkDatabase &database)
{
    auto items = database.read(QStringLiteral("SELECT rowid, ItemKey FROM tItems ORDER BY ItemKey"));
    if (!items)
        return items.status();
    while (items.value()->next() && !m_tablesRead.isClosed()) {
        m_itemRowids.push_back(items.value()->integer(0));
        m_itemKeys.append(items.value()->utf8(1));
        m_itemKeyEnds.push_back(m_itemKeys.size());
    }
    return items.value()->status();
}

// The items and the table are read in the order of their keys, and each step moves on in the
// one whose key is lower.
Status KeyedLookups::lookUp(WorkDatabase &database, const HebrewCollator &collator, const Table &table,
                            Found &found)
{
    auto looked =
        database.read(QStringLiteral("SELECT ItemKey, ") + table.columns.join(QStringLiteral(", ")) +
                      QStringLiteral(" FROM ") + table.name + QStringLiteral(" ORDER BY ItemKey"));
    if (!looked)
        return looked.status();
    SqliteRows &row = *looked.value();
    const auto width = static_cast<int>(table.columns.size());
    std::size_t item = 0;
    bool haveRow = row.next();
    while (item < m_itemRowids.size() && haveRow && !m_tablesRead.isClosed()) {
        if (row.isNull(0)) { // a key that equals nothing
            haveRow = row.next();
            continue;
        }
        const qsizetype start = item == 0 ? 0 : m_itemKeyEnds[item - 1];
        const QByteArrayView itemKey = QByteArrayView(m_itemKeys).sliced(start, m_itemKeyEnds[item] - start);
        const QByteArrayView rowKey = row.utf8(0);
        const int order = itemKey == rowKey ? 0 : collator.compare(itemKey, rowKey);
        if (order == 0) {
            found.rowids.push_back(m_itemRowids[item]);
            for (int column = 1; column <= width; ++column)
                found.values.push_back(m_values.valueOf(row, column));
        }
        if (order <= 0)
            ++item;
        if (order >= 0)
            haveRow = row.next();
    }
    return row.status();
}

} // namespace zorbin
