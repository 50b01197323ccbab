/*
 * Turns off SQLite's memory statistics, then selects multi-thread mode; true only when both
 * succeed.
 */
#include "workdb/SqliteEngine.h"

#include <sqlite3.h>

namespace zorbin {

bool setUpSqliteEngine()
{
    return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK &&
           sqlite3_config(SQLITE_CONFIG_MULTITHREAD) == SQLITE_OK;
}

} // namespace zorbin
