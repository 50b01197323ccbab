#pragma once

#include "common/Status.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <memory>

struct sqlite3_stmt;

namespace zorbin {

class WorkDatabase;

// A statement on the working database whose rows are read forward straight through the engine:
// no value is copied into a QVariant unless asked for, and a text can be read where the engine
// holds it. For the catalog's readers, which read every row of large statements.
//
// Borrows the database, which must outlive the query. Not for use from more than one thread.
class WorkQuery
{
public:
    // Prepares `sql`, after translateBooleanLiterals(), and reads its first row. Fails with the
    // engine's description when the statement is refused or its first row cannot be read.
    static Result<std::unique_ptr<WorkQuery>> run(WorkDatabase &database, const QString &sql);
    ~WorkQuery();
    WorkQuery(const WorkQuery &) = delete;
    WorkQuery &operator=(const WorkQuery &) = delete;

    // Moves to the next row (the first at the first call). False after the last row and when
    // reading failed; status() tells the two apart, in the words Qt's SQLite driver uses.
    bool next();
    Status status() const { return m_status; }

    int columnCount() const;
    // The position of a result column by name, letter case aside; -1 when there is none.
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
    explicit WorkQuery(sqlite3_stmt *statement);
    bool step();

    sqlite3_stmt *m_statement = nullptr;
    bool m_row = false;  // the current row holds values
    bool m_first = true; // the first row was read by run() and not handed out yet
    Status m_status;
};

} // namespace zorbin
