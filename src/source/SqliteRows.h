#pragma once

#include "common/Status.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace zorbin {

// The engine of a connection that Qt's SQLite driver opened; null for another driver. Owned by
// the connection.
sqlite3 *sqliteEngine(const QSqlDatabase &database);

// The rows of a statement on a SQLite database, read forward straight through the engine: no
// value is copied into a QVariant unless asked for, and a text can be read where the engine
// holds it. For readers of many rows: the collection from a database file, the catalog's
// readers of the working database.
//
// The connection must outlive the rows. Not for use from more than one thread.
class SqliteRows
{
public:
    // Prepares `sql` and reads its first row, as Qt's driver runs a statement. Fails with the
    // engine's description when the statement is refused or its first row cannot be read.
    static Result<std::unique_ptr<SqliteRows>> run(sqlite3 *connection, const QString &sql);
    ~SqliteRows();
    SqliteRows(const SqliteRows &) = delete;
    SqliteRows &operator=(const SqliteRows &) = delete;

    // Moves to the next row (the first at the first call). False after the last row and when
    // reading failed; status() tells the two apart, in the words Qt's SQLite driver uses.
    bool next();
    Status status() const { return m_status; }

    int columnCount() const;
    // The position of a result column by name, letter case aside, as Qt's driver names the
    // columns (a name's last part after a dot, without double quotes); -1 when there is none.
    int column(const QString &name) const;

    // The values of the current row. A column out of range reads as Null.
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind(int column) const;
    bool isNull(int column) const;
    // As Qt's SQLite driver gives it: Null, a qlonglong, a double, a QString or a QByteArray.
    QVariant value(int column) const;
    // The value as UTF-16 text (a number as the engine writes it; empty for Null). Valid until
    // the next call of next().
    QStringView text(int column) const;
    // The value as UTF-8 text, the same way.
    QByteArrayView utf8(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;

private:
    explicit SqliteRows(sqlite3_stmt *statement);
    bool step();

    sqlite3_stmt *m_statement = nullptr;
    int m_columns = 0;
    bool m_row = false;  // the current row holds values
    bool m_first = true; // the first row was read by run() and not handed out yet
    Status m_status;
};

} // namespace zorbin
