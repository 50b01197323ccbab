/*
 * Wraps one prepared SQLite statement for reading forward. run() prepares the statement and takes
 * the first step, so a statement that fails to start is reported at once. The first call of next()
 * hands out that already-read row; later calls step. Every value accessor reads the current row
 * through kind(), which treats a missing row or an out-of-range column as Null. The statement is
 * finalized when the object is destroyed.
 */
#include "source/SqliteRows.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <sqlite3.h>

namespace zorbin {
namespace {

QString engineMessage(sqlite3 *handle)
{
    // The text describes the latest failure on that connection, so it must be read right after the
    // failing call.
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

} // namespace

sqlite3 *sqliteEngine(const QSqlDatabase &database)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    // A missing driver gives an invalid variant. A driver whose handle is not a sqlite3 pointer is
    // declined by its type name.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

Result<std::unique_ptr<SqliteRows>> SqliteRows::run(sqlite3 *connection, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(connection, text.constData(), static_cast<int>(text.size()), &statement,
                           nullptr) != SQLITE_OK) {
        // SQLite leaves the statement null on a failed prepare, and finalizing null does nothing.
        sqlite3_finalize(statement);
        return Status::fault(engineMessage(connection));
    }
    // The statement is owned from here, so the early return below finalizes it through the
    // destructor.
    std::unique_ptr<SqliteRows> query(new SqliteRows(statement));
    // The first row is read here, as Qt's driver reads it when it runs a statement: a statement
    // that cannot start (a sort that fails) is refused at once.
    if (!query->step() && !query->m_status)
        return Status::fault(engineMessage(connection));
    return query;
}

SqliteRows::SqliteRows(sqlite3_stmt *statement)
    : m_statement(statement), m_columns(sqlite3_column_count(statement))
{}

SqliteRows::~SqliteRows()
{
    sqlite3_finalize(m_statement);
}

bool SqliteRows::step()
{
    const int rc = sqlite3_step(m_statement);
    m_row = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const QString driverText = QCoreApplication::translate("QSQLiteResult", "Unable to fetch row");
        // The engine's text is followed by the words Qt's driver adds, so a fault reads the same
        // as it would through QSqlQuery. The status is never cleared afterwards.
        m_status =
            Status::fault(engineMessage(sqlite3_db_handle(m_statement)) + QLatin1Char(' ') + driverText);
    }
    return m_row;
}

bool SqliteRows::next()
{
    if (m_first) {
        m_first = false;
        return m_row;
    }
    // Once the rows have ended or failed, the statement is not stepped again, since stepping could
    // start it over.
    if (!m_row)
        return false;
    return step();
}

int SqliteRows::columnCount() const
{
    return m_columns;
}

int SqliteRows::column(const QString &name) const
{
    for (int i = 0; i < columnCount(); ++i) {
        // Example: Items."ItemKey" becomes ItemKey. Without a dot, lastIndexOf gives -1 and the
        // whole name is kept. The first matching column wins.
        QString named = QString::fromUtf8(sqlite3_column_name(m_statement, i)).remove(QLatin1Char('"'));
        named = named.mid(named.lastIndexOf(QLatin1Char('.')) + 1);
        if (named.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

SqliteRows::Kind SqliteRows::kind(int column) const
{
    if (!m_row || column < 0 || column >= m_columns)
        return Kind::Null;
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return Kind::Null;
    case SQLITE_INTEGER:
        return Kind::Integer;
    case SQLITE_FLOAT:
        return Kind::Real;
    case SQLITE_BLOB:
        return Kind::Blob;
    default:
        return Kind::Text;
    }
}

bool SqliteRows::isNull(int column) const
{
    return kind(column) == Kind::Null;
}

QVariant SqliteRows::value(int column) const
{
    if (isNull(column))
        return QVariant(QMetaType::fromType<QString>()); // Qt's driver gives a Null as a null text

    switch (kind(column)) {
    case Kind::Integer:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_statement, column)));
    case Kind::Real:
        return QVariant(sqlite3_column_double(m_statement, column));
    case Kind::Blob:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                                   sqlite3_column_bytes(m_statement, column)));
    default:
        return QVariant(text(column).toString());
    }
}

QStringView SqliteRows::text(int column) const
{
    if (isNull(column))
        return {};
    // text16 is read before bytes16, and bytes16 counts bytes, so halving it gives UTF-16 units.
    // The view points into the engine's buffer.
    const auto *characters = static_cast<const char16_t *>(sqlite3_column_text16(m_statement, column));
    return QStringView(characters, sqlite3_column_bytes16(m_statement, column) / 2);
}

QByteArrayView SqliteRows::utf8(int column) const
{
    if (isNull(column))
        return {};
    const auto *characters = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    // Reading the same column as UTF-16 and then as UTF-8 makes the engine convert it, which can
    // invalidate a view taken earlier.
    return QByteArrayView(characters, sqlite3_column_bytes(m_statement, column));
}

qint64 SqliteRows::integer(int column) const
{
    // A Null reads as 0, and a text is converted by the engine's own rules.
    return isNull(column) ? 0 : sqlite3_column_int64(m_statement, column);
}

double SqliteRows::real(int column) const
{
    return isNull(column) ? 0 : sqlite3_column_double(m_statement, column);
}

} // namespace zorbin
