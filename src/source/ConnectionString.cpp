/*
 * Builds connection strings for SQL Server through ODBC or OLE DB and for a database file, and
 * takes strings of either form apart again. Values are protected in the form's own way: braces for
 * ODBC, double quotes for OLE DB. splitConnString() gives every key=value part with the unquoted
 * value and the place of its raw text. connStringValue(), odbcConnStringForOleDb() and
 * maskConnStringPassword() all rest on that split.
 */
#include "source/ConnectionString.h"

#include "platform/Paths.h"

#include <QDir>

namespace zorbin {
namespace {

// Stands in for the whole raw text of a password value, quotes included.
const QString Masked = QStringLiteral("****");

// The data source of a database file: folder, separator, file name.
QString databaseFilePath(const QString &server, const QString &database)
{
    // With no server folder, the database text alone is the path.
    if (server.isEmpty())
        return QDir::toNativeSeparators(database);
    // One spelling on Windows, whichever the connection dialog or a settings file wrote.
    return QDir::toNativeSeparators(withTrailingSeparator(server) + database);
}

// Reads a value that starts at `from` (just after "="); returns the unquoted value and moves
// `from` past it, onto the ";" that ends the part or the end of the text.
QString readValue(const QString &text, qsizetype &from, bool oleDb)
{
    // Only OLE DB skips blanks before looking for a quote; in ODBC a brace counts only right after
    // "=".
    const qsizetype size = text.size();
    qsizetype start = from;
    if (oleDb) {
        while (start < size && text.at(start) == QLatin1Char(' '))
            ++start;
    }
    const QChar opening = start < size ? text.at(start) : QChar();
    const bool braced = !oleDb && opening == QLatin1Char('{');
    const bool quoted = oleDb && (opening == QLatin1Char('"') || opening == QLatin1Char('\''));
    // An unquoted value runs from `from` to the next ";", so OLE DB's leading blanks are taken and
    // then trimmed away.
    if (!braced && !quoted) {
        qsizetype end = text.indexOf(QLatin1Char(';'), from);
        if (end < 0)
            end = size;
        QString value = text.mid(from, end - from);
        from = end;
        return oleDb ? value.trimmed() : value;
    }
    const QChar closing = braced ? QLatin1Char('}') : opening;
    QString value;
    qsizetype i = start + 1;
    while (i < size) {
        const QChar c = text.at(i);
        if (c == closing) {
            // For example, the raw value {a}}b} reads as a}b.
            if (i + 1 < size && text.at(i + 1) == closing) { // a doubled closing mark stands for itself
                value += c;
                i += 2;
                continue;
            }
            ++i;
            // A mark that is never closed makes the value run to the end of the text.
            break;
        }
        value += c;
        ++i;
    }
    // Anything between the closing mark and the next ";" is not part of the value.
    const qsizetype end = text.indexOf(QLatin1Char(';'), i);
    // Leaves `from` on the ";" or at the end; splitConnString() steps past it.
    from = end < 0 ? size : end;
    return value;
}

} // namespace

QString jetFileDriver()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Microsoft Access Driver (*.mdb, *.accdb)");
#else
    return QStringLiteral("MDBTools");
#endif
}

QString odbcConnValue(const QString &value)
{
    // Values with ";" or a brace are put in braces with every "}" doubled, so "a;b}" becomes
    // "{a;b}}}".
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) &&
        !value.contains(QLatin1Char('}')))
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

QString oleDbConnValue(const QString &value)
{
    // Always uses double quotes, with each '"' doubled, so it's becomes "it's" in double quotes.
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\'')))
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

namespace {

// The SQL Server ODBC form, with `login` (";uid=U;pwd=P" or ";Trusted_Connection=yes") between
// the server and the database.
QString sqlServerOdbc(const QString &server, const QString &login, const QString &database)
{
    // The server and the database are added as given; only the user and password values go through
    // odbcConnValue().
    return QStringLiteral("driver={SQL Server};server=") + server + login + QStringLiteral(";database=") +
           database;
}

QString odbcLogin(const QString &user, const QString &password)
{
    return QStringLiteral(";uid=") + odbcConnValue(user) + QStringLiteral(";pwd=") + odbcConnValue(password);
}

} // namespace

QString buildConnectionString(const QString &server, const QString &user, const QString &password,
                              const QString &database, ConnectionKind kind)
{
    switch (kind) {
    case ConnectionKind::Odbc:
        return sqlServerOdbc(server, odbcLogin(user, password), database);
    case ConnectionKind::OleDb:
        // An empty user name chooses Windows integrated login, with no user or password in the
        // text.
        if (user.isEmpty())
            return QStringLiteral("Provider=sqloledb;Data Source=") + server +
                   QStringLiteral(";Integrated Security=SSPI") +
                   QStringLiteral(";Persist Security Info=False") + QStringLiteral(";Initial Catalog=") +
                   database;
        return QStringLiteral("Provider=sqloledb;Data Source=") + server + QStringLiteral(";User Id=") +
               oleDbConnValue(user) + QStringLiteral(";Password=") + oleDbConnValue(password) +
               QStringLiteral(";Initial Catalog=") + database;
    case ConnectionKind::File:
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
               databaseFilePath(server, database);
    // No kind gives the empty string.
    case ConnectionKind::None:
        break;
    }
    return {};
}

QString buildConnectionString(const ConnectionParams &params)
{
    return buildConnectionString(params.server, params.user, params.password, params.database, params.kind);
}

bool isOleDbConnString(const QString &connectionString)
{
    return connectionString.trimmed().startsWith(QLatin1String("Provider="), Qt::CaseInsensitive);
}

QList<ConnectionPart> splitConnString(const QString &connectionString)
{
    // The format is decided once for the whole text, from its leading "Provider=".
    const bool oleDb = isOleDbConnString(connectionString);
    QList<ConnectionPart> parts;
    qsizetype from = 0;
    const qsizetype size = connectionString.size();
    while (from < size) {
        const qsizetype equals = connectionString.indexOf(QLatin1Char('='), from);
        const qsizetype semicolon = connectionString.indexOf(QLatin1Char(';'), from);
        // Text without "=" before the next ";" is skipped, as "abc" is in "abc;server=x"; with no
        // ";" left, the loop ends.
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) { // a part without "="
            if (semicolon < 0)
                break;
            from = semicolon + 1;
            continue;
        }
        ConnectionPart part;
        part.key = connectionString.mid(from, equals - from).trimmed();
        qsizetype valueEnd = equals + 1;
        part.value = readValue(connectionString, valueEnd, oleDb);
        // The span covers the raw text from just after "=" up to the ";", quotes and braces
        // included, so masking replaces all of it.
        part.valueStart = equals + 1;
        part.valueLength = valueEnd - part.valueStart;
        parts << part;
        from = valueEnd + 1;
    }
    return parts;
}

QString odbcConnStringForOleDb(const QString &oleDb)
{
    const QString security = connStringValue(oleDb, QStringLiteral("Integrated Security"));
    // SSPI, true and yes in any case mean integrated login; any other value uses the stored user
    // and password.
    const bool integrated = security.compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0 ||
                            security.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                            security.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    // The OLE DB quotes were already removed by the split, and the values are quoted again in the
    // ODBC way.
    const QString login = integrated ? QStringLiteral(";Trusted_Connection=yes")
                                     : odbcLogin(connStringValue(oleDb, QStringLiteral("User Id")),
                                                 connStringValue(oleDb, QStringLiteral("Password")));
    return sqlServerOdbc(connStringValue(oleDb, QStringLiteral("Data Source")), login,
                         connStringValue(oleDb, QStringLiteral("Initial Catalog")));
}

QString connStringValue(const QString &connectionString, const QString &key)
{
    // The first part with the key wins; a missing key gives the empty text, the same result as an
    // empty value.
    for (const ConnectionPart &part : splitConnString(connectionString)) {
        if (part.key.compare(key, Qt::CaseInsensitive) == 0)
            return part.value;
    }
    return {};
}

QString maskConnStringPassword(const QString &connectionString)
{
    QString masked = connectionString;
    const QList<ConnectionPart> parts = splitConnString(connectionString);
    // From the end, so that the positions of earlier parts stay valid.
    for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
        const bool password = it->key.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0 ||
                              it->key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0;
        // An empty password is left as it is; "uid=a;pwd={x;y}" becomes "uid=a;pwd=****".
        if (password && !it->value.isEmpty())
            masked.replace(it->valueStart, it->valueLength, Masked);
    }
    return masked;
}

} // namespace zorbin
