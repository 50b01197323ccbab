/*
 * Builds a working database file from test rows and reads one of its tables back. makeWorkDatabase
 * creates the file, opens it, and writes every table's rows inside one transaction, checking each
 * row against the table's definition before committing. Any failure returns its status at once
 * without calling commit. readWorkTable selects every defined column ordered by the table's key,
 * and returns an empty list when the table is unknown, the file cannot be opened or the query
 * fails.
 */
#include "testutil/WorkDatabaseFixture.h"

#include "platform/FileSystem.h"
#include "workdb/RowWriter.h"
#include "workdb/WorkDatabase.h"

#include <QSqlRecord>

namespace zorbin::test {

Status makeWorkDatabase(const QString &path, const WorkRows &rows)
{
    if (Status created = createWorkDatabaseAt(localFileSystem(), path); !created)
        return created;
    auto work = WorkDatabase::open(path);
    // One transaction: a row at a time, tens of thousands of items would take minutes.
    if (Status begun = work ? work.value()->begin() : work.status(); !begun)
        return begun;
    // Rows given in `other` under tItems come before the items, because items are appended after
    // the copy. QMap iterates by key, so tables are written in key order.
    QMap<QString, QList<QVariantList>> tables = rows.other;
    for (const WorkItem &item : rows.items)
        tables[QStringLiteral("tItems")] << item.values();
    for (auto table = tables.cbegin(); table != tables.cend(); ++table) {
        const WorkTable *definition = findWorkTable(table.key());
        if (!definition)
            return Status::fault(QStringLiteral("no working table %1").arg(table.key()));
        auto writer = RowWriter::prepare(*work.value(), table.key(), definition->columnNames());
        if (!writer)
            return writer.status();
        for (const QVariantList &row : table.value()) {
            // A row must hold exactly one value per defined column; for example, a two-value row
            // for a three-column table stops the whole build.
            if (row.size() != qsizetype(definition->columns.size()))
                return Status::fault(QStringLiteral("a row of %1 needs %2 values")
                                         .arg(table.key())
                                         .arg(definition->columns.size()));
            if (WriteOutcome written = writer.value()->write(row); !written)
                return Status::fault(table.key() + QStringLiteral(": ") + written.description());
        }
    }
    return work.value()->commit();
}

QList<QVariantList> readWorkTable(const QString &path, const QString &table)
{
    QList<QVariantList> rows;
    const WorkTable *definition = findWorkTable(table);
    auto work = WorkDatabase::open(path);
    if (!definition || !work)
        return rows;
    Result<QSqlQuery> query = work.value()->select(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
            .arg(definition->columnNames().join(QStringLiteral(", ")), table, definition->key().name));
    // A failed select makes `query` false, so the loop never runs and the list stays empty.
    while (query && query->next()) {
        rows << QVariantList();
        for (int i = 0; i < query->record().count(); ++i)
            rows.last() << query->value(i);
    }
    return rows;
}

} // namespace zorbin::test
