/*
 * Tells whether the working database holds `table` exactly as this program creates it: one table
 * whose stored SQL is the text createTableStatement() makes, one automatic key index, and no other
 * object on that table name. False for a name the schema does not define, or when the query fails.
 */
#include "workdb/OwnTable.h"

#include "workdb/WorkDatabase.h"
#include "workdb/WorkSchema.h"

#include <sqlite3.h>

namespace zorbin {

bool isOwnTable(WorkDatabase &database, const QString &table)
{
    const WorkTable *definition = findWorkTable(table);
    if (!definition)
        return false;
    sqlite3_stmt *statement = nullptr;
    // NOCASE finds objects under any spelling of the name, so a differently cased twin counts as
    // another object.
    const char *sql = "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ?1 COLLATE NOCASE";
    if (sqlite3_prepare_v2(database.handle(), sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(statement, 1, name.constData(), static_cast<int>(name.size()), SQLITE_STATIC);
    const QByteArray created = createTableStatement(*definition).toUtf8();
    // SQLite's own index for the table's first key or unique constraint; its sql column is Null.
    const QByteArray keyIndex = "sqlite_autoindex_" + name + "_1";
    int tables = 0;
    int indexes = 0;
    bool other = false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const QByteArrayView type(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        const QByteArrayView object(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)));
        const QByteArrayView text(reinterpret_cast<const char *>(sqlite3_column_text(statement, 2)),
                                  sqlite3_column_bytes(statement, 2));
        if (type == "table" && object == name && text == created)
            ++tables;
        else if (type == "index" && object == keyIndex && sqlite3_column_type(statement, 2) == SQLITE_NULL)
            ++indexes;
        else
            other = true;
    }
    sqlite3_finalize(statement);
    // Anything but SQLITE_DONE means the read stopped on an error, so the counts may be
    // incomplete.
    return rc == SQLITE_DONE && tables == 1 && indexes == 1 && !other;
}

} // namespace zorbin
