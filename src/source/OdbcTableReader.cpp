/*
 * Reads whole tables from an ODBC data source through the plain ODBC API, one value at a time, for
 * the Jet files that mdbtools opens. connect allocates the environment and connection handles into
 * Handles, which frees them when the reader goes. tableNames lists the user tables; readTable
 * describes a table's columns, hands them once to its columns callback, then hands each row to its
 * row callback, and a failing status from either stops the read. readValue fetches each value in
 * chunks and turns text into integers or reals where the column kind asks for it.
 * registeredOdbcDrivers lists the installed drivers by name.
 */
#include "source/OdbcTableReader.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <windows.h> // the types that Windows' ODBC headers are written in
#endif

#include <sql.h>
#include <sqlext.h>

namespace zorbin {
namespace {

// Room for a column or driver name, counted in DriverChar units, not bytes.
constexpr SQLSMALLINT NameBufferSize = 512;
// Bytes asked for in each SQLGetData call; the chunk buffer is this size on the stack.
constexpr SQLLEN ChunkSize = 8192;

// ODBC passes integer attribute values in the pointer argument, so the number is cast into one.
SQLPOINTER integerAttribute(std::uintptr_t value)
{
    return reinterpret_cast<SQLPOINTER>(value);
}

#ifdef Q_OS_WIN
// Windows' drivers give the narrow calls their texts in the system's code page, which loses the
// Hebrew letters on a machine set to another language: the wide calls carry UTF-16 both ways.
using DriverChar = SQLWCHAR;
using DriverText = std::wstring;
// The C type asked of the driver for text, matching DriverChar.
constexpr SQLSMALLINT TextTarget = SQL_C_WCHAR;

DriverText toDriver(const QString &text)
{
    return text.toStdWString();
}

QString fromDriver(const DriverChar *text)
{
    return QString::fromWCharArray(text);
}

QString fromDriverBytes(const QByteArray &bytes)
{
    // The bytes are UTF-16 code units; a stray odd byte is dropped by the halving.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
}
#else
// mdbtools and unixODBC's other drivers speak UTF-8 through the narrow calls.
using DriverChar = SQLCHAR;
using DriverText = QByteArray;
constexpr SQLSMALLINT TextTarget = SQL_C_CHAR;

DriverText toDriver(const QString &text)
{
    return text.toLocal8Bit();
}

QString fromDriver(const DriverChar *text)
{
    return QString::fromLocal8Bit(reinterpret_cast<const char *>(text));
}

QString fromDriverBytes(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}
#endif

DriverChar *driverPointer(DriverText &text)
{
    // The ODBC calls take non-const pointers into the text's own buffer, so the text must outlive
    // the call.
    return reinterpret_cast<DriverChar *>(text.data());
}

// The bytes of a text chunk before its terminating zero, when the driver did not say how many.
qsizetype textBytesIn(const char *chunk, qsizetype room)
{
    qsizetype length = 0;
    // Only whole units are read, so a trailing part unit is never looked at. With 2-byte units and
    // "AB" followed by a zero unit, the result is 4; with no zero unit, it is the largest multiple
    // of the unit size that fits in room.
    while (length + qsizetype(sizeof(DriverChar)) <= room) {
        DriverChar unit{};
        // The chunk is a char buffer that may not be aligned for DriverChar, so the unit is copied
        // out rather than read through a cast pointer.
        std::memcpy(&unit, chunk + length, sizeof unit);
        if (unit == 0)
            break;
        length += sizeof unit;
    }
    return length;
}

// The diagnostic records of a handle, one per line, in the driver's words.
QString diagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    QStringList lines;
    // Records are numbered from 1; the loop ends at the first record that SQLGetDiagRec does not
    // return, which includes the one past the last.
    for (SQLSMALLINT record = 1;; ++record) {
        // A SQLSTATE is five characters plus the terminating zero.
        DriverChar state[6] = {};
        SQLINTEGER nativeError = 0;
        DriverChar message[SQL_MAX_MESSAGE_LENGTH + 1] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, record, state, &nativeError, message,
                                         SQL_MAX_MESSAGE_LENGTH + 1, &length)))
            break;
        const QString line = fromDriver(message).trimmed();
        // Blank messages are skipped so that they cannot hide the fallback text in failure.
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// What a failure says when the driver gave no words of its own.
QString cannotListTables()
{
    return QStringLiteral("לא ניתן לקרוא את רשימת הטבלאות.");
}

QString cannotReadTable(const QString &table)
{
    return QStringLiteral("לא ניתן לקרוא את הטבלה %1.").arg(table);
}

Status failure(SQLSMALLINT handleType, SQLHANDLE handle, const QString &whenEmpty)
{
    // The driver's own words win; whenEmpty is used only when the handle gave no non-blank
    // diagnostic.
    const QString text = diagnostics(handleType, handle);
    return Status::fault(text.isEmpty() ? whenEmpty : text);
}

OdbcTableReader::ColumnKind kindOf(SQLSMALLINT sqlType)
{
    // DECIMAL and NUMERIC become Real, so they are stored as doubles; any type not listed here,
    // such as dates or GUIDs, is read as Text.
    switch (sqlType) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return OdbcTableReader::ColumnKind::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return OdbcTableReader::ColumnKind::Real;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return OdbcTableReader::ColumnKind::Binary;
    default:
        return OdbcTableReader::ColumnKind::Text;
    }
}

// A statement handle that frees itself.
class Statement
{
public:
    // The handle starts as SQL_NULL_HSTMT, so a failed allocation leaves it null and isValid
    // false; callers check isValid before use.
    explicit Statement(SQLHDBC connection) { SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_handle); }
    ~Statement()
    {
        if (m_handle != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
    }
    // Not copyable, so the handle is freed exactly once.
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    SQLHSTMT handle() const { return m_handle; }
    bool isValid() const { return m_handle != SQL_NULL_HSTMT; }

private:
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
};

// One column of the current row, read in chunks: mdbtools converts only to character data, so
// everything but binary data is read as text and converted here.
Result<QVariant> readValue(SQLHSTMT statement, SQLUSMALLINT column, OdbcTableReader::ColumnKind kind)
{
    const bool binary = kind == OdbcTableReader::ColumnKind::Binary;
    const SQLSMALLINT target = binary ? SQL_C_BINARY : TextTarget;
    QByteArray bytes;
    char buffer[ChunkSize];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN result = SQLGetData(statement, column, target, buffer, ChunkSize, &indicator);
        if (result == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(result))
            return failure(SQL_HANDLE_STMT, statement, QStringLiteral("קריאת ערך מבסיס הנתונים נכשלה."));
        // Only the first call can report NULL, and nothing has been appended by then.
        if (indicator == SQL_NULL_DATA)
            return QVariant();
        // Text chunks end with a zero character.
        const SQLLEN room = binary ? ChunkSize : ChunkSize - SQLLEN(sizeof(DriverChar));
        // A chunk that filled its room with more to come: the whole room is kept and the next call
        // returns the rest. A 20000-byte narrow text with room 8191 gives indicators 20000 and
        // 11809, each appending 8191, then 3618, which ends the loop with all 20000 bytes.
        if (result == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator > room)) {
            bytes.append(buffer, static_cast<qsizetype>(room));
            continue;
        }
        // A last chunk of unknown length is measured up to its zero, and is never longer than
        // room.
        const SQLLEN length = indicator != SQL_NO_TOTAL ? indicator : SQLLEN(textBytesIn(buffer, ChunkSize));
        bytes.append(buffer, static_cast<qsizetype>(qMin(length, room)));
        break;
    }
    if (binary)
        return QVariant(bytes);
    const QString text = fromDriverBytes(bytes);
    bool ok = false;
    if (kind == OdbcTableReader::ColumnKind::Integer) {
        // A value that does not parse after trimming, such as "1.0" for an integer column or "1,5"
        // for a real one, is returned as text, so a column's values need not all be of its kind.
        const qint64 number = text.trimmed().toLongLong(&ok);
        if (ok)
            return QVariant(number);
    } else if (kind == OdbcTableReader::ColumnKind::Real) {
        const double number = text.trimmed().toDouble(&ok);
        if (ok)
            return QVariant(number);
    }
    return QVariant(text);
}

} // namespace

struct OdbcTableReader::Handles
{
    // Freed in reverse order by the destructor: the disconnect comes first, then the connection,
    // then the environment, as ODBC requires.
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    // Set only after SQLDriverConnect succeeds, so a failed connect is never disconnected.
    bool connected = false;

    ~Handles()
    {
        if (connected)
            SQLDisconnect(connection);
        if (connection != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_DBC, connection);
        if (environment != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, environment);
    }
};

OdbcTableReader::OdbcTableReader(std::unique_ptr<Handles> handles) : m_handles(std::move(handles)) {}

OdbcTableReader::~OdbcTableReader() = default;

Result<std::unique_ptr<OdbcTableReader>> OdbcTableReader::connect(const QString &connectionText,
                                                                  int loginTimeoutSeconds)
{
    // Made first, so that every early return frees whatever was already allocated.
    auto handles = std::make_unique<Handles>();
    const QString noDriverManager = QStringLiteral("מנהל ההתקנים של ODBC אינו זמין.");
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handles->environment)))
        return Status::fault(noDriverManager);
    // ODBC 3 behaviour has to be set on the environment before a connection handle can be
    // allocated from it.
    SQLSetEnvAttr(handles->environment, SQL_ATTR_ODBC_VERSION, integerAttribute(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, handles->environment, &handles->connection)))
        return failure(SQL_HANDLE_ENV, handles->environment, noDriverManager);
    // The login timeout counts only when it is set before connecting.
    SQLSetConnectAttr(handles->connection, SQL_ATTR_LOGIN_TIMEOUT,
                      integerAttribute(static_cast<std::uintptr_t>(loginTimeoutSeconds)), 0);
    DriverText text = toDriver(connectionText);
    // No window handle and NOPROMPT: a driver that lacks a value fails instead of asking for it,
    // and the completed connection string is not requested.
    const SQLRETURN result = SQLDriverConnect(handles->connection, nullptr, driverPointer(text), SQL_NTS,
                                              nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(result))
        return failure(SQL_HANDLE_DBC, handles->connection, QStringLiteral("ההתחברות לבסיס הנתונים נכשלה."));
    handles->connected = true;
    return std::unique_ptr<OdbcTableReader>(new OdbcTableReader(std::move(handles)));
}

Result<QStringList> OdbcTableReader::tableNames()
{
    // Each call has a statement of its own, freed on return, so calls share no cursor.
    Statement statement(m_handles->connection);
    if (!statement.isValid())
        return failure(SQL_HANDLE_DBC, m_handles->connection, cannotListTables());
    DriverText tableType = toDriver(QStringLiteral("TABLE"));
    // Null catalog, schema and name patterns match every table, and the type filter asks for TABLE
    // only.
    if (!SQL_SUCCEEDED(SQLTables(statement.handle(), nullptr, 0, nullptr, 0, nullptr, 0,
                                 driverPointer(tableType), SQL_NTS)))
        return failure(SQL_HANDLE_STMT, statement.handle(), cannotListTables());
    QStringList names;
    for (;;) {
        const SQLRETURN fetched = SQLFetch(statement.handle());
        if (fetched == SQL_NO_DATA)
            break;
        // Stopping quietly would pass a table left unlisted off as one the file does not have.
        if (!SQL_SUCCEEDED(fetched))
            return failure(SQL_HANDLE_STMT, statement.handle(), cannotListTables());
        // TABLE_NAME and TABLE_TYPE are read in ascending column order, the order SQLGetData
        // accepts unless a driver allows any order.
        auto name = readValue(statement.handle(), 3, ColumnKind::Text); // TABLE_NAME
        if (!name)
            return name.status();
        auto type = readValue(statement.handle(), 4, ColumnKind::Text); // TABLE_TYPE
        if (!type)
            return type.status();
        // mdbtools lists its system tables as tables too.
        const QString tableName = name->toString();
        // The type is checked again, and names starting with "MSys" are dropped, with the letter
        // case as written.
        if (type->toString() == QLatin1String("TABLE") && !tableName.startsWith(QLatin1String("MSys")))
            names << tableName;
    }
    return names;
}

Status OdbcTableReader::readTable(const QString &table,
                                  const std::function<Status(const QList<Column> &)> &columns,
                                  const std::function<Status(const QVariantList &)> &row)
{
    Statement statement(m_handles->connection);
    if (!statement.isValid())
        return failure(SQL_HANDLE_DBC, m_handles->connection, cannotReadTable(table));
    // The name goes between square brackets so that spaces or Hebrew letters in it do not break
    // the statement.
    DriverText sql = toDriver(QStringLiteral("SELECT * FROM [%1]").arg(table));
    if (!SQL_SUCCEEDED(SQLExecDirect(statement.handle(), driverPointer(sql), SQL_NTS)))
        return failure(SQL_HANDLE_STMT, statement.handle(), cannotReadTable(table));
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement.handle(), &count)))
        return failure(SQL_HANDLE_STMT, statement.handle(), cannotReadTable(table));
    QList<Column> described;
    // ODBC numbers columns from 1, so column i is described at index i - 1.
    for (SQLUSMALLINT i = 1; i <= count; ++i) {
        DriverChar name[NameBufferSize] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT decimals = 0;
        SQLSMALLINT nullable = 0;
        if (!SQL_SUCCEEDED(SQLDescribeCol(statement.handle(), i, name, NameBufferSize, &nameLength, &sqlType,
                                          &size, &decimals, &nullable)))
            return failure(SQL_HANDLE_STMT, statement.handle(), cannotReadTable(table));
        described << Column{fromDriver(name), kindOf(sqlType)};
    }
    // Called once, before any row is fetched. copyJetTable creates the SQLite table and prepares
    // its insert here, so a failure stops the read before any row.
    if (Status status = columns(described); !status)
        return status;
    for (;;) {
        const SQLRETURN fetched = SQLFetch(statement.handle());
        if (fetched == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(fetched))
            return failure(SQL_HANDLE_STMT, statement.handle(), cannotReadTable(table));
        QVariantList values;
        values.reserve(count);
        // Values are read in ascending column order, and the list keeps that order for the row
        // callback.
        for (SQLUSMALLINT i = 1; i <= count; ++i) {
            auto value = readValue(statement.handle(), i, described.at(i - 1).kind);
            if (!value)
                return value.status();
            values << std::move(value).value();
        }
        // A failing row callback ends the read; the statement is freed on return.
        if (Status status = row(values); !status)
            return status;
    }
    return Status::ok();
}

QStringList registeredOdbcDrivers()
{
    SQLHENV environment = SQL_NULL_HENV;
    // A failed allocation gives the empty list, the same result as having no drivers.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return {};
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, integerAttribute(SQL_OV_ODBC3), 0);
    QStringList drivers;
    // The first call has to use SQL_FETCH_FIRST; later calls continue with SQL_FETCH_NEXT until
    // SQLDrivers stops succeeding.
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        DriverChar name[NameBufferSize] = {};
        SQLSMALLINT nameLength = 0;
        // The attributes are read because the call asks for a buffer, but they are dropped.
        DriverChar attributes[2048] = {};
        SQLSMALLINT attributesLength = 0;
        if (!SQL_SUCCEEDED(SQLDrivers(environment, direction, name, NameBufferSize, &nameLength, attributes,
                                      SQLSMALLINT(std::size(attributes)), &attributesLength)))
            break;
        drivers << fromDriver(name);
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return drivers;
}

} // namespace zorbin
