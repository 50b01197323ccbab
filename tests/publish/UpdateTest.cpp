// zorbin-cli update end to end: a copy of the demo accounting database, the demo's settings and
// the SFTP host that host-fixture.sh starts on 127.0.0.1 (ZORBIN_PUBLISH_HOST names it). The
// cases build on each other, in order, on one output folder and one target folder on the host.
#include "testutil/DemoScratch.h"
#include "testutil/TestFiles.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace zorbin;
using namespace Qt::Literals::StringLiterals;

namespace {

// A folder's files by path, each as its hash and its time; the host's publishing record and
// journal, and the thumbnails' record, left out: they are no part of the catalog.
struct FolderFiles
{
    QMap<QString, QByteArray> hashes;
    QMap<QString, QDateTime> times;
};

FolderFiles filesIn(const QString &folder)
{
    FolderFiles files;
    QDirIterator found(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = QDir(folder).relativeFilePath(found.next());
        if (path.startsWith(u".zorbin-publish"_s) || path.endsWith(u"thumbnails.txt"_s))
            continue;
        files.hashes[path] =
            QCryptographicHash::hash(test::readFile(found.filePath()), QCryptographicHash::Sha256);
        files.times[path] = found.fileInfo().lastModified();
    }
    return files;
}

// The paths whose content differs between two looks at a folder, or that only one has.
QStringList changed(const FolderFiles &before, const FolderFiles &after)
{
    QStringList paths;
    for (auto it = after.hashes.cbegin(); it != after.hashes.cend(); ++it) {
        if (before.hashes.value(it.key()) != it.value())
            paths << it.key();
    }
    for (auto it = before.hashes.cbegin(); it != before.hashes.cend(); ++it) {
        if (!after.hashes.contains(it.key()))
            paths << it.key();
    }
    paths.sort();
    return paths;
}

QStringList sorted(QStringList paths)
{
    paths.sort();
    return paths;
}

struct Ran
{
    int exitCode = -1;
    QString out, err;
};

} // namespace

class UpdateTest : public QObject
{
    Q_OBJECT

    QSettings m_host{qEnvironmentVariable("ZORBIN_PUBLISH_HOST"), QSettings::IniFormat};
    test::DemoScratch m_demo;
    QString m_accounting = m_demo.folder.filePath(u"demo-accounting.db"_s);
    QString m_hostFolder; // the target folder, as the test reads it directly
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();

    QString host(const char *key) const { return m_host.value("host/"_L1 + QLatin1String(key)).toString(); }

    void setting(const QString &key, const QString &value)
    {
        m_demo.store->write(u"Zorbin"_s, u"Params"_s, key, value);
        QVERIFY(m_demo.store->flush());
    }

    QProcess *start(const QStringList &options = {})
    {
        auto *process = new QProcess(this);
        process->setProcessEnvironment(m_environment);
        process->start(QStringLiteral(ZORBIN_CLI),
                       QStringList{u"update"_s, u"--settings"_s, m_demo.settingsFile} + options);
        return process;
    }

    static Ran ended(QProcess *process)
    {
        Ran ran;
        if (process->waitForFinished(300000) && process->exitStatus() == QProcess::NormalExit)
            ran.exitCode = process->exitCode();
        ran.out = QString::fromUtf8(process->readAllStandardOutput());
        ran.err = QString::fromUtf8(process->readAllStandardError());
        process->deleteLater();
        return ran;
    }

    Ran update(const QStringList &options = {}) { return ended(start(options)); }

    // The catalog as it is published: the site's files and the PDF, by path.
    QMap<QString, QByteArray> local() const
    {
        auto files = filesIn(m_demo.out(u"site"_s)).hashes;
        files[u"zorbin.pdf"_s] = filesIn(m_demo.output).hashes.value(u"zorbin.pdf"_s);
        return files;
    }

    // Raises every price of an item of the accounting database; the web catalog's pages that
    // show it.
    QStringList raisePrice(const QString &item)
    {
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"accounting"_s);
            database.setDatabaseName(m_accounting);
            if (!database.open())
                return {u"not opened"_s};
            QSqlQuery raise(database);
            for (const QString &table : {u"Items"_s, u"PriceListsLastDateWithSub"_s}) {
                if (!raise.exec(u"UPDATE %1 SET Price = Price + 1 WHERE ItemKey = '%2'"_s.arg(table, item)))
                    return {raise.lastError().text()};
            }
        }
        QSqlDatabase::removeDatabase(u"accounting"_s);
        QStringList pages;
        for (const QString &page : QDir(m_demo.out(u"site"_s)).entryList({u"*.html"_s})) {
            if (test::readFile(m_demo.out(u"site/"_s + page)).contains("id=\"p-" + item.toUtf8() + '"'))
                pages << page;
        }
        return pages;
    }

    // The bytes a dry run says it would send.
    static QString bytes(const Ran &ran)
    {
        static const QRegularExpression said(u"to send \\(([0-9]+) bytes\\)"_s);
        return said.match(ran.out).captured(1);
    }

    // What a run sent, by path.
    static QStringList sent(const Ran &ran, const char *verb = "sent ")
    {
        QStringList paths;
        for (const QString &line : ran.out.split(u'\n')) {
            if (line.startsWith(QLatin1String(verb)))
                paths << line.mid(qstrlen(verb));
        }
        paths.sort();
        return paths;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(m_host.fileName()), "no host: ctest starts it (host-fixture.sh)");
        QVERIFY2(host("kind") == "sftp"_L1, "the update is tested against the SFTP host");
        QVERIFY(QFile::copy(test::demoFolder() + u"/demo-accounting.db"_s, m_accounting));
        QFile::setPermissions(m_accounting, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_hostFolder = host("home") + u"/update"_s;
        setting(u"ConnServer"_s, m_demo.folder.path());
        setting(u"SiteAddress"_s, u"https://shop.example/catalog"_s); // the feed is written
        setting(u"PublishUrl"_s, u"sftp://127.0.0.1:%1%2"_s.arg(host("port"), m_hostFolder));
        setting(u"PublishUser"_s, host("user"));
        setting(u"PublishKey"_s, host("keyFile"));
        const QString home = m_demo.folder.filePath(u"home"_s);
        QVERIFY(QDir().mkpath(home + u"/.ssh"_s));
        test::writeFile(home + u"/.ssh/known_hosts"_s,
                        u"[127.0.0.1]:%1 %2\n"_s.arg(host("port"), host("hostKey")).toLatin1());
        m_environment.insert(u"HOME"_s, home);
        QDir(qEnvironmentVariable("XDG_DATA_HOME") + u"/zorbin/updates"_s).removeRecursively();
    }

    // The first update collects, writes the web catalog and the PDF, and publishes all of it,
    // with a status line per stage.
    void theFirstUpdateWritesAndPublishesEverything()
    {
        const Ran ran = update();
        QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
        QVERIFY(ran.out.startsWith(m_demo.out(u"site/index.html"_s) + u'\n' + m_demo.out(u"zorbin.pdf"_s) +
                                   u'\n'));
        QCOMPARE(sent(ran), local().keys());
        QCOMPARE(filesIn(m_hostFolder).hashes, local());
        for (const char *stage :
             {"שלב 1 מתוך 4: איסוף הנתונים מהנהלת החשבונות", "שלב 2 מתוך 4: כתיבת קטלוג האינטרנט",
              "שלב 3 מתוך 4: כתיבת קובץ ה-PDF", "שלב 4 מתוך 4: פרסום לאתר"})
            QVERIFY2(ran.err.contains(u"עדכון, "_s + QString::fromUtf8(stage)), stage);
    }

    // With nothing changed in the accounting data or the settings, no file is written again
    // and nothing is sent.
    void aSecondUpdateWritesAndSendsNothing()
    {
        const FolderFiles output = filesIn(m_demo.output), onHost = filesIn(m_hostFolder);
        const QByteArray record = test::readFile(m_hostFolder + u"/.zorbin-published"_s);
        const Ran ran = update();
        QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
        QCOMPARE(ran.out, QString());
        QVERIFY(
            ran.err.contains(u"לא השתנה דבר בנתונים ובהגדרות מאז העדכון האחרון: לא נכתב ולא נשלח דבר."_s));
        QCOMPARE(filesIn(m_demo.output).times, output.times);
        QCOMPARE(filesIn(m_hostFolder).times, onHost.times);
        QCOMPARE(test::readFile(m_hostFolder + u"/.zorbin-published"_s), record);
    }

    // A changed price changes the pages that show the item, the feed and the PDF, and only
    // those are sent.
    void aChangedPriceSendsWhatShowsIt()
    {
        const FolderFiles before = filesIn(m_demo.output);
        const QStringList pages = raisePrice(u"00010"_s);
        QCOMPARE(pages.size(), 1);
        const Ran ran = update();
        QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
        // The update's own record beside them.
        const QStringList expected = {u".zorbin-update"_s, u"site/"_s + pages.first(), u"site/feed.xml"_s,
                                      u"zorbin.pdf"_s};
        QCOMPARE(changed(before, filesIn(m_demo.output)), sorted(expected));
        QCOMPARE(sent(ran), sorted({pages.first(), u"feed.xml"_s, u"zorbin.pdf"_s}));
        QCOMPARE(filesIn(m_hostFolder).hashes, local());
    }

    // A dry run collects and tells what would be sent; the output folder and the host stay.
    void aDryRunChangesNothing()
    {
        const FolderFiles output = filesIn(m_demo.output), onHost = filesIn(m_hostFolder);
        const QStringList pages = raisePrice(u"00020"_s);
        const Ran ran = update({u"--dry-run"_s});
        QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
        QCOMPARE(sent(ran, "send "), sorted({pages.value(0), u"feed.xml"_s, u"zorbin.pdf"_s}));
        // Nothing written is named: only what would be sent, and how much.
        QCOMPARE(ran.out.split(u'\n', Qt::SkipEmptyParts).filter(QRegularExpression(u"^(?!send )"_s)),
                 QStringList{u"3 files to send (%1 bytes), 0 to remove."_s.arg(bytes(ran))});
        QCOMPARE(filesIn(m_demo.output).times, output.times);
        QCOMPARE(filesIn(m_hostFolder).times, onHost.times);
    }

    // Publishing that fails ends the update with 1 and says so; the web catalog and the PDF are
    // written. The next update publishes them, though nothing changed in the data since.
    void aFailedPublishingExitsOneWithTheCatalogWritten()
    {
        const FolderFiles before = filesIn(m_demo.output), onHost = filesIn(m_hostFolder);
        setting(u"PublishUrl"_s, u"sftp://127.0.0.1:1%1"_s.arg(m_hostFolder));
        const Ran failed = update();
        QCOMPARE(failed.exitCode, 1);
        QVERIFY2(failed.err.contains(u"העדכון לא הושלם: הפרסום לאתר נכשל."_s), qPrintable(failed.err));
        // The page of 00020, the feed and the PDF; the update's record stays as the last one left it.
        QCOMPARE(changed(before, filesIn(m_demo.output)).size(), 3);
        QCOMPARE(filesIn(m_hostFolder).times, onHost.times);

        setting(u"PublishUrl"_s, u"sftp://127.0.0.1:%1%2"_s.arg(host("port"), m_hostFolder));
        const Ran ran = update();
        QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
        QCOMPARE(sent(ran).size(), 3);
        QCOMPARE(filesIn(m_hostFolder).hashes, local());
    }

    // A second update started while one runs waits for it, then finds nothing to do: nothing
    // is written twice at once, and nothing is lost.
    void twoUpdatesAtOnce()
    {
        const QStringList pages = raisePrice(u"00030"_s);
        QProcess *first = start();
        // Its first stage's line: it holds the lock by then.
        QByteArray said;
        first->setReadChannel(QProcess::StandardError);
        while (!said.contains("שלב 1") && first->waitForReadyRead(60000))
            said += first->readAllStandardError();
        const Ran second = ended(start());
        Ran ran = ended(first);
        ran.err.prepend(QString::fromUtf8(said));
        QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
        QVERIFY2(second.exitCode == 0, qPrintable(second.err));
        QCOMPARE(sent(ran), sorted({pages.value(0), u"feed.xml"_s, u"zorbin.pdf"_s}));
        QVERIFY2(second.err.contains(u"הרצה אחרת פועלת כעת: העדכון ממתין לסיומה.\n"_s),
                 qPrintable(second.err));
        QVERIFY(second.err.contains(u"לא השתנה דבר"_s));
        QCOMPARE(filesIn(m_hostFolder).hashes, local());
        // Every run is in the log.
        QCOMPARE(
            QDir(qEnvironmentVariable("XDG_DATA_HOME") + u"/zorbin/updates"_s).entryList(QDir::Files).size(),
            8);
    }
};

QTEST_GUILESS_MAIN(UpdateTest)
#include "UpdateTest.moc"
