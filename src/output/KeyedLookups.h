#pragma once

#include "common/Status.h"
#include "output/SnapshotValues.h"
#include "platform/WorkQueue.h"

#include <QString>
#include <QStringList>
#include <thread>
#include <vector>

namespace zorbin {

class WorkDatabase;
class HebrewCollator;

// The values of the tables that the catalog looks up by item key (prices, notes), read on a
// thread of their own, from a connection of their own, while the caller reads the items. Each
// table is walked beside the items (their keys read once for all tables) in the order of their
// keys, so that an item's values are found without searching the key's index for every item.
class KeyedLookups
{
public:
    using Value = CatalogSnapshot::Value;

    struct Table
    {
        QString name;
        QStringList columns;
    };
    // What one table gave: the row ids in tItems of the items it has values for, and their
    // values, the table's columns row by row.
    struct Found
    {
        std::vector<qint64> rowids;
        std::vector<Value> values;
    };

    // Starts reading the tables of the working database at `path`.
    KeyedLookups(QString path, std::vector<Table> tables);
    // Stops reading when it has not finished, and waits for the thread.
    ~KeyedLookups();
    KeyedLookups(const KeyedLookups &) = delete;
    KeyedLookups &operator=(const KeyedLookups &) = delete;

    // Waits until every table is read: the first fault, with the engine's words.
    Status finish();
    // What the table at `index` (in the order given) gave. After finish().
    const Found &found(std::size_t index) const { return m_found[index]; }
    // The blocks of the texts the values point into. After finish().
    void moveTextsTo(std::vector<std::unique_ptr<char16_t[]>> &blocks) { m_values.moveTextsTo(blocks); }

private:
    void work();
    Status readItems(WorkDatabase &database);
    Status lookUp(WorkDatabase &database, const HebrewCollator &collator, const Table &table, Found &found);

    const QString m_path;
    const std::vector<Table> m_tables;
    // What each table gave, in their order, handed from the reading thread as it is read; its
    // failure is the first read's that failed, and closing it stops the reading.
    WorkQueue<Found> m_tablesRead;
    std::vector<Found> m_found; // taken from m_tablesRead by finish()
    // The reading thread's own.
    std::vector<qint64> m_itemRowids; // of the items in key order
    QByteArray m_itemKeys;            // their keys (UTF-8), one after the other
    std::vector<qsizetype> m_itemKeyEnds;
    SnapshotValues m_values; // the caller's after finish()
    std::thread m_thread;
};

} // namespace zorbin
