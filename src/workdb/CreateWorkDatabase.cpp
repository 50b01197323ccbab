#include "model/RunContext.h"
#include "platform/FileSystem.h"
#include "workdb/WorkDatabase.h"
#include "workdb/WorkDatabasePath.h"
#include "workdb/WorkSchema.h"

#include <sqlite3.h>

namespace zorbin {
namespace {

// The database file and the files SQLite may have left beside it: a journal that an ended
// program left behind would otherwise be played back into the new file.
QStringList filesOfDatabase(const QString &path)
{
    return {path, path + QStringLiteral("-journal"), path + QStringLiteral("-wal"),
            path + QStringLiteral("-shm")};
}

} // namespace

Status createWorkDatabaseAt(FileSystem &files, const QString &path)
{
    for (const QString &file : filesOfDatabase(path)) {
        if (!files.fileExists(file))
            continue;
        if (Status removed = files.removeFile(file); !removed)
            return removed;
    }
    Result<std::unique_ptr<WorkDatabase>> work = WorkDatabase::connect(path);
    if (!work)
        return work.status();
    // Pages twice the engine's usual size: keys that come in no order (a shop's departments
    // one after the other) go somewhere inside their index each, and larger pages make a
    // shorter path down to that place and fewer splits on the way. Not larger: rows that come
    // in the key's order are written several to a statement, and the engine copies each page
    // such a statement changes aside first. Set before the first table, while the file is empty.
    sqlite3_exec(work.value()->handle(), "PRAGMA page_size = 8192", nullptr, nullptr, nullptr);
    if (Status begun = work.value()->begin(); !begun)
        return begun;
    for (const WorkTable &table : workTables()) {
        if (WriteOutcome created = work.value()->exec(createTableStatement(table)); !created)
            return created.status();
    }
    return work.value()->commit();
}

Result<QString> createWorkDatabase(RunContext &context)
{
    const QString path = workDatabasePath();
    if (Status created = createWorkDatabaseAt(context.files, path); !created)
        return created;
    return path;
}

} // namespace zorbin
