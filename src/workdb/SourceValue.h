#pragma once

#include "source/SqliteRows.h"
#include "workdb/WorkValue.h"

#include <QString>
#include <QVariant>

namespace zorbin {

// One value of a source row as the reading thread has it: read through Qt's SQL layer (a
// QVariant, from an ODBC driver) or straight from the engine of a database file, where the
// QVariant is not made unless asked for. Either way it reads as Qt's driver would give it: the
// same texts, numbers and Nulls. Borrows what it reads, a row of SqliteRows until its next().
class SourceValue
{
public:
    SourceValue() = default; // Null
    static SourceValue of(const QVariant &value);
    static SourceValue of(const SqliteRows &rows, int column);

    bool isNull() const;
    // Null, or a text without characters: QVariant::toString() would give the empty text.
    bool isEmptyText() const;
    // As QVariant::toString() gives it.
    QString toText() const;
    // The value as read, as WorkValue::from() makes it of the QVariant (UTF-8 when `encode`).
    WorkValue toWorkValue(bool encode) const;
    // The value's text as a work value, as WorkValue::from() makes it of toText().
    WorkValue textValue(bool encode) const;
    // The value as Qt's driver gives it.
    QVariant toVariant() const;

private:
    using Kind = SqliteRows::Kind;
    const QVariant *m_variant = nullptr;
    const SqliteRows *m_rows = nullptr;
    int m_column = -1;
    Kind m_kind = Kind::Null; // of a value from the engine, read once
};

} // namespace zorbin
