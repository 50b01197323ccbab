#include "output/KeyedLookups.h"

#include "source/SqliteRows.h"
#include "workdb/HebrewCollation.h"
#include "workdb/WorkDatabase.h"

namespace zorbin {

KeyedLookups::KeyedLookups(QString path, std::vector<Table> tables)
    : m_path(std::move(path)), m_tables(std::move(tables)), m_found(m_tables.size())
{
    if (!m_tables.empty())
        m_thread = std::thread([this] { work(); });
}

KeyedLookups::~KeyedLookups()
{
    m_cancelled = true;
    if (m_thread.joinable())
        m_thread.join();
}

Status KeyedLookups::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_status;
}

// The reading thread: the connection is opened, used and closed here.
void KeyedLookups::work()
{
    auto database = WorkDatabase::open(m_path);
    if (!database) {
        m_status = database.status();
        return;
    }
    const HebrewCollator collator; // its own: a collator serves one thread
    for (std::size_t i = 0; i < m_tables.size() && m_status; ++i)
        m_status = lookUp(*database.value(), collator, m_tables[i], m_found[i]);
}

// The two tables are read in the order of their keys, and each step moves on in the table whose
// key is lower.
Status KeyedLookups::lookUp(WorkDatabase &database, const HebrewCollator &collator, const Table &table,
                            Found &found)
{
    auto items = database.read(QStringLiteral("SELECT rowid, ItemKey FROM tItems ORDER BY ItemKey"));
    if (!items)
        return items.status();
    auto looked =
        database.read(QStringLiteral("SELECT ItemKey, ") + table.columns.join(QStringLiteral(", ")) +
                      QStringLiteral(" FROM ") + table.name + QStringLiteral(" ORDER BY ItemKey"));
    if (!looked)
        return looked.status();
    SqliteRows &item = *items.value();
    SqliteRows &row = *looked.value();
    const auto width = static_cast<int>(table.columns.size());
    bool haveItem = item.next();
    bool haveRow = row.next();
    while (haveItem && haveRow && !m_cancelled.load(std::memory_order_relaxed)) {
        if (row.isNull(0)) { // a key that equals nothing
            haveRow = row.next();
            continue;
        }
        const QByteArrayView itemKey = item.utf8(1);
        const QByteArrayView rowKey = row.utf8(0);
        const int order = itemKey == rowKey ? 0 : collator.compare(itemKey, rowKey);
        if (order == 0) {
            found.rowids.push_back(item.integer(0));
            for (int column = 1; column <= width; ++column)
                found.values.push_back(m_values.valueOf(row, column));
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

} // namespace zorbin
