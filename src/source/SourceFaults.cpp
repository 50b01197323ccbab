/*
 * Builds the fault texts that the user sees for the source connection. Most are fixed messages
 * with a path, provider or table filled in. sqlErrorText picks the most specific description a
 * QSqlError carries. odbcOpenFault appends advice for the platform only when the named driver is a
 * bare name unknown to the driver manager. missingTableOf pulls the table name out of SQLite's "no
 * such table" message, so callers can tell that case apart from other errors.
 */
#include "source/SourceFaults.h"

#include "source/ConnectionString.h"
#include "source/OdbcTableReader.h"

#include <QSqlError>

namespace zorbin {

QString noConnectionTypeFault()
{
    return QStringLiteral("לא נבחר סוג בסיס הנתונים בהגדרות ההתחברות. יש לבחור סוג בחלון ההתחברות ולשמור.");
}

QString unknownProviderFault(const QString &provider)
{
    return QStringLiteral("ספק הנתונים \"%1\" אינו נתמך. יש לבחור סוג בסיס נתונים בחלון ההתחברות.")
        .arg(provider);
}

QString missingFileFault(const QString &path)
{
    return QStringLiteral(
               "קובץ בסיס הנתונים \"%1\" לא נמצא. יש לבדוק בחלון ההתחברות את התיקייה (שרת הנתונים) "
               "ואת שם הקובץ (בסיס נתונים).")
        .arg(path);
}

QString unknownFileFault(const QString &path)
{
    return QStringLiteral(
               "הקובץ \"%1\" אינו בסיס נתונים מוכר: צפוי קובץ Access או Jet (‎.mdb‎ או ‎.accdb‎) "
               "או קובץ SQLite. יש לבדוק בחלון ההתחברות את שם הקובץ.")
        .arg(path);
}

QString notSelectFault()
{
    return QStringLiteral("לבסיס הנתונים של הנהלת החשבונות נשלחת רק שאילתת SELECT אחת בכל פעם.");
}

QString missingJetTableFault(const QString &path, const QString &table)
{
    return QStringLiteral("בקובץ \"%1\" אין טבלה בשם \"%2\".").arg(path, table);
}

QString sqlErrorText(const QSqlError &error)
{
    // The driver's words come first and Qt's text() is the fallback. A fixed message covers an
    // error that has neither, so the fault box is never empty.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("שגיאה לא ידועה בגישה לבסיס הנתונים.") : text;
}

namespace {

// What to do about a driver that the driver manager does not know.
QString unregisteredDriverAdvice(const QString &driver)
{
#ifdef Q_OS_WIN
    // A 64-bit program sees only 64-bit drivers, and Windows has none for Access files of its own.
    if (driver.compare(jetFileDriver(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("מנהל ההתקן \"%1\" אינו מותקן במחשב זה. לקריאת קובצי Access ו-Jet יש להתקין "
                              "את Microsoft Access Database Engine בגרסת 64 סיביות, שמספק אותו "
                              "(גרסת 32 הסיביות אינה משמשת את התוכנה), ולנסות שוב.")
            .arg(driver);
    // On Windows, every driver other than the Jet file driver gets this general advice.
    return QStringLiteral("מנהל ההתקן \"%1\" אינו רשום במנהל ההתקנים של ODBC במחשב זה (בגרסת 64 "
                          "סיביות). יש להתקין אותו, או לבחור סוג חיבור אחר בחלון ההתחברות.")
        .arg(driver);
#else
    // Outside Windows, one piece of advice serves every driver, the Jet file driver included.
    return QStringLiteral("מנהל ההתקן \"%1\" אינו רשום במנהל ההתקנים של ODBC. ב-Linux יש לרשום "
                          "אותו בקובץ odbcinst.ini: לחיבור ל-SQL Server את FreeTDS (libtdsodbc.so) "
                          "בשם \"%1\", כמתואר בקובץ docs/connecting.md.")
        .arg(driver);
#endif
}

} // namespace

QString odbcOpenFault(const QString &driverText, const QString &odbcConnectionString)
{
    // An empty value, a library path such as /usr/lib/libtdsodbc.so, or a name that is registered
    // (matched regardless of case) leaves the driver's words alone.
    const QString driver = connStringValue(odbcConnectionString, QStringLiteral("driver"));
    // A driver given by its library's path is not looked up in the registry.
    if (driver.isEmpty() || driver.contains(QLatin1Char('/')) || driver.contains(QLatin1Char('\\')) ||
        registeredOdbcDrivers().contains(driver, Qt::CaseInsensitive))
        return driverText;
    // The blank line sets the advice apart from the driver's own text in the fault box.
    return driverText + QStringLiteral("\n\n") + unregisteredDriverAdvice(driver);
}

QString missingTableOf(const QSqlError &error)
{
    // databaseText() holds the engine's message alone, so the prefix test below can match it.
    return missingTableOf(error.databaseText());
}

QString missingTableOf(const QString &engineText)
{
    const QString prefix = QStringLiteral("no such table:");
    const QString text = engineText.trimmed();
    // The prefix must open the trimmed text exactly, in lower case; any other error gives an empty
    // name.
    if (!text.startsWith(prefix))
        return {};
    QString table = text.mid(prefix.size()).trimmed();
    // Example: "no such table: main.Items" gives "Items". A name under another schema, such as
    // "temp.T", keeps its prefix.
    if (table.startsWith(QLatin1String("main."), Qt::CaseInsensitive))
        table = table.mid(5);
    return table;
}

} // namespace zorbin
