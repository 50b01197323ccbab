/*
 * Holds the connection dialog's values and runs its test and its save without any widgets. The
 * kind list and the kind value are offset by one: load sets index kind − 1, and connectionKind
 * returns index + 1. So kind 1 is index 0, and no selection (−1) is kind 0. test builds a
 * connection string from the form's own values, opens it, runs the test query and records the
 * outcome in `message`. confirm copies the values into the parameters and then writes them to the
 * store.
 */
#include "dialogs/LogonForm.h"

#include "model/SettingsPersistence.h"
#include "platform/SettingsStore.h"
#include "source/ConnectionStore.h"
#include "source/ConnectionString.h"
#include "source/SourceConnection.h"

#include <utility>

namespace zorbin {

const QString LogonForm::RecommendTestText = QStringLiteral("מומלץ לבצע בדיקה לאחר שינוי ערכי ההתחברות!");
const QString LogonForm::TestSucceededText = QStringLiteral("הבדיקה הסתיימה בהצלחה");
const QString LogonForm::TestFailedText = QStringLiteral("הבדיקה לא הסתיימה בהצלחה");
const QString LogonForm::TestQuery = QStringLiteral("SELECT * FROM Accounts");

LogonForm::LogonForm()
    : kinds(QStringList{QStringLiteral("MS-SQL Server Via ODBC"), QStringLiteral("MS-SQL Server Via OLE-DB"),
                        QStringLiteral("DAO 4.0 Via OLE-DB")}),
      message(RecommendTestText)
{}

void LogonForm::load(const ConnectionParams &params)
{
    server = params.server;
    user = params.user;
    password = params.password;
    database = params.database;
    // For example, kind 2 selects index 1, "MS-SQL Server Via OLE-DB".
    kinds.setCurrentIndex(static_cast<int>(params.kind) - 1);
}

ConnectionKind LogonForm::connectionKind() const
{
    // Index 0–2 gives kind 1–3; index −1 gives kind 0.
    return static_cast<ConnectionKind>(kinds.currentIndex() + 1);
}

QString LogonForm::connectionString() const
{
    return buildConnectionString(server, user, password, database, connectionKind());
}

Status LogonForm::test()
{
    auto connection = SourceConnection::open(connectionString());
    // The outcome starts as the open result. The query runs only on an open connection, and only
    // its failure replaces the success.
    Status outcome = connection ? Status::ok() : connection.status();
    if (connection) {
        auto accounts = connection.value()->select(TestQuery);
        if (!accounts)
            outcome = accounts.status();
    }
    // The message line changes even when the test fails, so it never keeps the "recommend a test"
    // text after a test.
    message = outcome ? TestSucceededText : TestFailedText;
    return outcome;
}

Status LogonForm::confirm(ConnectionParams &params, SettingsStore &store)
{
    params.server = server;
    params.user = user;
    params.password = password;
    params.database = database;
    params.kind = connectionKind();
    const std::pair<QString, QString> stored[] = {
        {ConnServerKey, server},
        {ConnUserKey, user},
        {ConnPasswordKey, password},
        {ConnDatabaseKey, database},
        {ConnTypeKey, QString::number(kinds.currentIndex())},
    };
    for (const auto &[key, text] : stored)
        writeStoredText(store, key, text);
    // All five values are written before one flush, whose status is returned. The parameters are
    // already updated whatever that status is.
    return store.flush();
}

} // namespace zorbin
