/*
 * Runs one statement on the working database through the sqlite3 API and reads its rows forward
 * without Qt's driver. run() prepares the statement and steps to its first row. next() hands that
 * row out first and only steps on later calls. The accessors read the current row, treating a
 * missing row or an out-of-range column as Null. A failure while stepping is kept in the status.
 */
#include "workdb/WorkQuery.h"

#include "workdb/BooleanLiterals.h"
#include "workdb/WorkDatabase.h"

#include <QCoreApplication>
#include <sqlite3.h>

namespace zorbin {
namespace {

QString engineMessage(sqlite3 *handle)
{
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

} // namespace

Result<std::unique_ptr<WorkQuery>> WorkQuery::run(WorkDatabase &database, const QString &sql)
{
    const QByteArray text = translateBooleanLiterals(sql).toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(database.handle(), text.constData(), static_cast<int>(text.size()), &statement,
                           nullptr) != SQLITE_OK) {
        // Prepare leaves the statement null on failure, and finalizing null does nothing.
        sqlite3_finalize(statement);
        return Status::fault(engineMessage(database.handle()));
    }
    // From here the WorkQuery owns the statement, so its destructor finalizes it on every return
    // below.
    std::unique_ptr<WorkQuery> query(new WorkQuery(statement));
    // The first row is read here, as Qt's driver reads it when it runs a statement: a statement
    // that cannot start (a sort that fails) is refused at once.
    if (!query->step() && !query->m_status)
        return Status::fault(engineMessage(database.handle()));
    // An empty result comes here too: step() sets m_status only on an error code, and next() then
    // returns false at once.
    return query;
}

WorkQuery::WorkQuery(sqlite3_stmt *statement) : m_statement(statement) {}

WorkQuery::~WorkQuery()
{
    sqlite3_finalize(m_statement);
}

bool WorkQuery::step()
{
    const int rc = sqlite3_step(m_statement);
    m_row = rc == SQLITE_ROW;
    // Any code other than a row or the end, such as SQLITE_BUSY, is a failure.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // Uses Qt driver's context and source text, so a loaded Qt translation gives the same
        // words after the engine's message.
        const QString driverText = QCoreApplication::translate("QSQLiteResult", "Unable to fetch row");
        m_status =
            Status::fault(engineMessage(sqlite3_db_handle(m_statement)) + QLatin1Char(' ') + driverText);
    }
    return m_row;
}

bool WorkQuery::next()
{
    if (m_first) {
        m_first = false;
        return m_row;
    }
    // Once a step has returned no row, the statement is never stepped again.
    if (!m_row)
        return false;
    return step();
}

int WorkQuery::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

int WorkQuery::column(const QString &name) const
{
    // Searches linearly on each call, and the first of two same-named columns wins; look a name up
    // once, before the row loop.
    for (int i = 0; i < columnCount(); ++i) {
        if (QString::fromUtf8(sqlite3_column_name(m_statement, i)).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

WorkQuery::Kind WorkQuery::kind(int column) const
{
    // isNull() first covers a missing row and an out-of-range column.
    if (isNull(column))
        return Kind::Null;
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return Kind::Integer;
    case SQLITE_FLOAT:
        return Kind::Real;
    case SQLITE_BLOB:
        return Kind::Blob;
    // SQLITE_TEXT lands here.
    default:
        return Kind::Text;
    }
}

bool WorkQuery::isNull(int column) const
{
    return !m_row || column < 0 || column >= columnCount() ||
           sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QVariant WorkQuery::value(int column) const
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

QStringView WorkQuery::text(int column) const
{
    if (isNull(column))
        return {};
    const auto *characters = static_cast<const char16_t *>(sqlite3_column_text16(m_statement, column));
    // The length is asked for after the text, so it counts the UTF-16 form; four Hebrew letters
    // give 8 bytes, halved to 4 units.
    return QStringView(characters, sqlite3_column_bytes16(m_statement, column) / 2);
}

QByteArrayView WorkQuery::utf8(int column) const
{
    if (isNull(column))
        return {};
    const auto *characters = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    // Here the bytes are UTF-8 units: the same four Hebrew letters take 8.
    return QByteArrayView(characters, sqlite3_column_bytes(m_statement, column));
}

qint64 WorkQuery::integer(int column) const
{
    // Null and out-of-range columns read as 0; the engine converts text by its own rules.
    return isNull(column) ? 0 : sqlite3_column_int64(m_statement, column);
}

double WorkQuery::real(int column) const
{
    return isNull(column) ? 0 : sqlite3_column_double(m_statement, column);
}

} // namespace zorbin
