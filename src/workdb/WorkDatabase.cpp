/*
 * Wraps one named Qt SQLite connection to the working database and the raw sqlite3 handle beneath
 * it. open() checks the path, then connect() opens the file, takes the handle and registers the
 * Hebrew collation. select() and exec() go through Qt, while read(), begin() and commit() use the
 * handle; all of them share one connection and therefore one transaction. The destructor commits
 * an open transaction, then closes and unregisters the connection.
 */
#include "workdb/WorkDatabase.h"

#include "common/ConnectionName.h"
#include "source/SqliteRows.h"
#include "workdb/BooleanLiterals.h"
#include "workdb/HebrewCollation.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace zorbin {
namespace {

// Prefers the engine's own text, then Qt's text, and falls back to a fixed Hebrew message when
// both are blank.
QString describe(const QSqlError &error)
{
    const QString text =
        error.databaseText().trimmed().isEmpty() ? error.text().trimmed() : error.databaseText().trimmed();
    return text.isEmpty() ? QStringLiteral("שגיאה לא ידועה בבסיס הנתונים הזמני.") : text;
}

} // namespace

WorkDatabase::WorkDatabase(QString connectionName, QString path)
    : m_connectionName(std::move(connectionName)), m_path(std::move(path))
{}

Result<std::unique_ptr<WorkDatabase>> WorkDatabase::open(const QString &path)
{
    if (path.isEmpty())
        return Status::fault(
            QStringLiteral("בסיס הנתונים הזמני עדיין לא נוצר: יש לאסוף את נתוני הפריטים תחילה."));
    if (!QFileInfo(path).isFile())
        return Status::fault(
            QStringLiteral("בסיס הנתונים הזמני %1 לא נמצא.").arg(QDir::toNativeSeparators(path)));
    return connect(path);
}

// Opens (and, for a path that does not exist yet, creates) the file and registers the collation.
Result<std::unique_ptr<WorkDatabase>> WorkDatabase::connect(const QString &path)
{
    // From here every returned fault destroys `work`, whose destructor closes and removes the
    // connection name, so a failed open leaves no registered connection behind.
    std::unique_ptr<WorkDatabase> work(new WorkDatabase(uniqueConnectionName(QStringLiteral("work")), path));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), work->m_connectionName);
    db.setDatabaseName(path);
    if (!db.open())
        return Status::fault(QStringLiteral("לא ניתן לפתוח את בסיס הנתונים הזמני %1: %2")
                                 .arg(QDir::toNativeSeparators(path), describe(db.lastError())));
    work->m_handle = sqliteEngine(db);
    // Reported only when the handle is null, since && then skips registerHebrewCollation();
    // otherwise that call may put its own reason here.
    QString error = QStringLiteral("the SQLite driver gives no handle");
    if (!work->m_handle || !registerHebrewCollation(work->m_handle, &error))
        return Status::fault(
            QStringLiteral("לא ניתן להגדיר את סדר המיון העברי בבסיס הנתונים הזמני: %1").arg(error));
    // A scratch file that every collection makes anew: nothing waits for the disk to hold a
    // commit (a process that ends leaves a whole file; a machine that stops may not, and the
    // next collection makes it again), and sorts and statement journals stay in memory.
    sqlite3_exec(work->m_handle, "PRAGMA synchronous = OFF; PRAGMA temp_store = MEMORY", nullptr, nullptr,
                 nullptr);
    return work;
}

WorkDatabase::~WorkDatabase()
{
    if (m_inTransaction)
        (void)commit();
    {
        // The inner scope destroys this copy before removeDatabase(), which would otherwise give
        // Qt's still-in-use warning for the connection.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase WorkDatabase::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

Result<QSqlQuery> WorkDatabase::select(const QString &sql, bool forwardOnly)
{
    QSqlQuery query(database());
    query.setForwardOnly(forwardOnly);
    if (!query.exec(translateBooleanLiterals(sql)))
        return Status::fault(describe(query.lastError()));
    return query;
}

Result<std::unique_ptr<SqliteRows>> WorkDatabase::read(const QString &sql)
{
    return SqliteRows::run(m_handle, translateBooleanLiterals(sql));
}

WriteOutcome WorkDatabase::exec(const QString &sql)
{
    QSqlQuery query(database());
    if (query.exec(translateBooleanLiterals(sql)))
        return {};
    const QSqlError error = query.lastError();
    // The driver gives the engine's code as text; toInt() makes it a number for WriteOutcome, and
    // an empty code becomes 0.
    return WriteOutcome::fromEngine(error.nativeErrorCode().toInt(), describe(error));
}

void WorkDatabase::setCacheSize(int megabytes)
{
    // A negative cache_size counts kibibytes, not pages: 64 megabytes gives -65536, that is 64 MiB
    // whatever the page size.
    const QByteArray pragma = "PRAGMA cache_size = " + QByteArray::number(-1024 * megabytes);
    sqlite3_exec(m_handle, pragma.constData(), nullptr, nullptr, nullptr);
}

Status WorkDatabase::begin()
{
    // No nesting: a second begin() joins the open transaction, and the first commit() ends it.
    if (m_inTransaction)
        return Status::ok();
    if (sqlite3_exec(m_handle, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Status::fault(QString::fromUtf8(sqlite3_errmsg(m_handle)));
    m_inTransaction = true;
    return Status::ok();
}

Status WorkDatabase::commit()
{
    if (!m_inTransaction)
        return Status::ok();
    // Cleared before COMMIT, so a failure after which the engine rolled back leaves the flag
    // false, matching the connection.
    m_inTransaction = false;
    if (sqlite3_exec(m_handle, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return Status::ok();
    const Status failure = Status::fault(QString::fromUtf8(sqlite3_errmsg(m_handle)));
    // sqlite3_get_autocommit() returns 0 while a transaction is open; nonzero means the failed
    // COMMIT rolled it all back.
    if (!sqlite3_get_autocommit(m_handle))
        m_inTransaction = true; // still open: a later commit may succeed
    return failure;
}

} // namespace zorbin
