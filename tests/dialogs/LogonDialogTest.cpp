// The connection dialog as the user works it: it opens on the connection in force, tests the typed
// values without saving them, puts them in force and stores them on OK, and changes nothing on Cancel.
#include "dialogs/LogonDialog.h"

#include "source/ConnectionStore.h"
#include "testutil/AccountingFixture.h"
#include "testutil/CaseTable.h"
#include "testutil/MemorySettingsStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zorbin;
using namespace zorbin::test;

namespace {

// The five values, as one line to compare.
QString shown(const ConnectionParams &params)
{
    return QStringList{params.server, params.user, params.password, params.database,
                       QString::number(int(params.kind))}
        .join(u'|');
}

// The test button on a database file in the test's folder: whether the test succeeds, and what the
// fault box then says when it does not.
const struct
{
    const char *name, *file;
    bool succeeds;
    const char *fault;
} Tests[] = {
    {"the accounting tables", "shop.db", true, ""},
    {"a database without the accounts", "other.db", false, "Accounts"},
    {"no such file", "missing.db", false, "missing.db"},
};

// OK with the kind list at `index`: the kind in force then, and what the store holds for it.
const struct
{
    const char *name;
    int index;
    ConnectionKind kind;
} Kinds[] = {
    {"ODBC", 0, ConnectionKind::Odbc},
    {"OLE DB", 1, ConnectionKind::OleDb},
    {"a database file", 2, ConnectionKind::File},
    {"none chosen", -1, ConnectionKind::None},
};

} // namespace

class LogonDialogTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    MemorySettingsStore m_store;
    ConnectionParams m_params{u"SHOP\\SQL"_qs, u"sa"_qs, u"pw"_qs, u"Shop2024"_qs, ConnectionKind::OleDb};

    // Types the five values into the dialog, as the user does.
    static void type(LogonDialog &dialog, const ConnectionParams &params, int kindIndex)
    {
        const std::pair<const char *, QString> boxes[] = {{"txtConnServer", params.server},
                                                          {"txtConnUID", params.user},
                                                          {"txtConnPWD", params.password},
                                                          {"txtConnDatabase", params.database}};
        for (const auto &[name, text] : boxes) {
            auto *box = dialog.findChild<QLineEdit *>(QLatin1String(name));
            box->clear();
            QTest::keyClicks(box, text);
        }
        dialog.findChild<QComboBox *>(u"CmbConnType"_qs)->setCurrentIndex(kindIndex);
    }

    // Clicks `button`, closing the fault box that it may open; the box's text.
    static QString click(LogonDialog &dialog, const char *button)
    {
        QString fault;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                fault = box->windowTitle() + u": "_qs + box->text();
                box->done(QMessageBox::Ok);
            }
        });
        closer.start(10);
        dialog.findChild<QPushButton *>(QLatin1String(button))->click();
        return fault;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(makeAccountingFile(m_folder.filePath(u"shop.db"_qs)));
        QVERIFY(makeAccountingFile(m_folder.filePath(u"other.db"_qs), {u"DROP TABLE Accounts"_qs}));
    }
    void init() { m_store.values.clear(), m_store.writes = 0; }

    void opensOnTheConnectionInForce()
    {
        LogonDialog dialog(m_store, m_params);
        QStringList widgets;
        for (const char *name : {"txtConnServer", "txtConnUID", "txtConnPWD", "txtConnDatabase"})
            widgets << dialog.findChild<QLineEdit *>(QLatin1String(name))->text();
        widgets << dialog.findChild<QComboBox *>(u"CmbConnType"_qs)->currentText();
        QCOMPARE(widgets, (QStringList{u"SHOP\\SQL"_qs, u"sa"_qs, u"pw"_qs, u"Shop2024"_qs,
                                       u"MS-SQL Server Via OLE-DB"_qs}));
        QCOMPARE(dialog.findChild<QLineEdit *>(u"txtConnPWD"_qs)->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.findChild<QLabel *>(u"LblMsg"_qs)->text(), LogonForm::RecommendTestText);
        ConnectionParams none = m_params;
        none.kind = ConnectionKind::None;
        LogonDialog unchosen(m_store, none);
        QCOMPARE(unchosen.findChild<QComboBox *>(u"CmbConnType"_qs)->currentIndex(), -1);
    }

    // The test reads the accounts of the typed database; the connection in force and the store
    // stay as they were, and so does the dialog.
    void theTestTriesTheTypedValues_data() { addCaseRows(Tests); }
    void theTestTriesTheTypedValues()
    {
        const auto &c = fetchCase(Tests);
        LogonDialog dialog(m_store, m_params);
        type(dialog, fileConnection(m_folder.filePath(QLatin1String(c.file))), 2);
        const QString fault = click(dialog, "CmdCheck");
        QCOMPARE(dialog.findChild<QLabel *>(u"LblMsg"_qs)->text(),
                 c.succeeds ? LogonForm::TestSucceededText : LogonForm::TestFailedText);
        if (c.succeeds)
            QCOMPARE(fault, QString());
        else
            QVERIFY2(fault.startsWith(u"תקלה: "_qs) && fault.contains(QLatin1String(c.fault)),
                     qPrintable(fault));
        QCOMPARE(shown(m_params), u"SHOP\\SQL|sa|pw|Shop2024|2"_qs);
        QCOMPARE(m_store.writes, 0);
        QVERIFY(dialog.result() != QDialog::Accepted);
    }

    void okPutsTheValuesInForceAndStoresThem_data() { addCaseRows(Kinds); }
    void okPutsTheValuesInForceAndStoresThem()
    {
        const auto &c = fetchCase(Kinds);
        ConnectionParams params = m_params;
        LogonDialog dialog(m_store, params);
        type(dialog, {u"db.shop.example"_qs, u"catalog"_qs, u"s3cret;"_qs, u"Accounts"_qs, {}}, c.index);
        QCOMPARE(click(dialog, "cmdOK"), QString());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QString typed = u"db.shop.example|catalog|s3cret;|Accounts|%1"_qs.arg(int(c.kind));
        QCOMPARE(shown(params), typed);
        ConnectionParams next; // the next start's
        loadConnectionParams(m_store, next);
        QCOMPARE(shown(next), typed);
    }

    void cancelLeavesEverythingAsItWas()
    {
        ConnectionParams params = m_params;
        LogonDialog dialog(m_store, params);
        type(dialog, {u"other"_qs, u"u"_qs, u"p"_qs, u"d"_qs, {}}, 0);
        click(dialog, "cmdCancel");
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(shown(params), shown(m_params));
        QCOMPARE(m_store.writes, 0);
    }
};

QTEST_MAIN(LogonDialogTest)
#include "LogonDialogTest.moc"
