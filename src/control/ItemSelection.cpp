/*
 * Backs the item selection dialog with the working database. buildSelectionListStatement forms the
 * list query. MarkedItems opens the database once, then reads the items through that query or
 * writes their Include marks. findItemRow searches a list that has already been read. Each
 * MarkedItems owns its WorkDatabase, so its reads and writes share one connection and that
 * connection's transaction state.
 */
#include "control/ItemSelection.h"

#include "workdb/WorkDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zorbin {
namespace {

// How the working database stores a Boolean.
constexpr int StoredTrue = -1;
// read() takes any stored value other than this one as marked, so a stored -1 and a stored 1 both
// read as included.
constexpr int StoredFalse = 0;

} // namespace

QString buildSelectionListStatement(bool onlyMarked)
{
    QString sql = QStringLiteral("SELECT ItemKey, ItemName, Include");
    sql += QStringLiteral(" FROM tItems");
    // The condition (1 > 0) is always true, so the optional filter can always be appended with
    // And.
    sql += QStringLiteral(" WHERE (1 > 0)");
    if (onlyMarked)
        sql += QStringLiteral(" And Include = True");
    // Ascending order on Include puts marked items first, since a marked item holds -1 and an
    // unmarked one holds 0.
    sql += QStringLiteral(" ORDER BY tItems.Include, tItems.Itemkey");
    return sql;
}

Result<std::unique_ptr<MarkedItems>> MarkedItems::open(const QString &workDbFile)
{
    auto opened = WorkDatabase::open(workDbFile);
    if (!opened)
        return opened.status();
    return std::unique_ptr<MarkedItems>(new MarkedItems(std::move(opened).value()));
}

MarkedItems::MarkedItems(std::unique_ptr<WorkDatabase> database) : m_database(std::move(database)) {}

MarkedItems::~MarkedItems() = default;

Result<QVector<SelectableItem>> MarkedItems::read(bool onlyMarked)
{
    WorkDatabase &database = *m_database;
    auto query = database.select(buildSelectionListStatement(onlyMarked));
    if (!query)
        return query.status();
    QVector<SelectableItem> items;
    while (query->next())
        items.push_back(
            {query->value(0).toString(), query->value(1).toString(), query->value(2).toInt() != StoredFalse});
    // next() also returns false on an error, so the error is checked only after the loop. Rows
    // read before the error are dropped with the fault.
    if (query->lastError().isValid())
        return Status::fault(query->lastError().text());
    return items;
}

Status MarkedItems::write(const QStringList &keys, bool include)
{
    WorkDatabase &database = *m_database;
    // A single key, or a write inside a transaction the caller already opened, runs without its
    // own begin and commit.
    const bool batch = keys.size() > 1 && !database.inTransaction();
    if (batch) {
        if (const Status begun = database.begin(); !begun)
            return begun;
    }
    QSqlQuery update(database.database());
    Status outcome;
    if (!update.prepare(QStringLiteral("UPDATE tItems SET Include = ? WHERE ItemKey = ?"))) {
        outcome = Status::fault(update.lastError().text());
    } else {
        for (const QString &key : keys) {
            update.bindValue(0, include ? StoredTrue : StoredFalse);
            update.bindValue(1, key);
            if (!update.exec()) {
                outcome = Status::fault(update.lastError().text());
                break;
            }
        }
    }
    // Releases the prepared statement's result set before the transaction is committed.
    update.finish();
    if (batch) {
        // What was written before a failure stays written, as each mark is its own change.
        if (const Status committed = database.commit(); !committed && outcome)
            return committed;
    }
    return outcome;
}

int findItemRow(const QVector<SelectableItem> &items, ItemSearchColumn column, const QString &text)
{
    // Without this check, an empty text would match the first row, because every string starts
    // with the empty string.
    if (text.isEmpty())
        return -1;
    for (int row = 0; row < items.size(); ++row) {
        const SelectableItem &item = items.at(row);
        // For example, searching the Name column for "bo" finds "Book stand" in any letter case,
        // and the row of the first such item counts.
        const QString &cell = column == ItemSearchColumn::Key ? item.key : item.name;
        if (cell.startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

} // namespace zorbin
