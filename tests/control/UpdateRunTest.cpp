// The update run over recording stages and a small working database: which stages run when one
// fails, what the run says, whether anything changed since the last update, one run at a time,
// and the log of the runs.
#include "control/CatalogControl.h"
#include "control/RunLock.h"
#include "control/UpdateLog.h"
#include "output/OutputFolder.h"
#include "platform/FileSystem.h"
#include "testutil/CaseTable.h"
#include "testutil/MemorySettingsStore.h"
#include "testutil/RecordingStages.h"
#include "testutil/RecordingUserPort.h"
#include "testutil/TestFiles.h"
#include "testutil/WorkDatabaseFixture.h"
#include "workdb/WorkDatabase.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

using namespace zorbin;
using namespace zorbin::test;
using namespace std::chrono_literals;
using Ending = RunOutcome::Ending;

namespace {

// A control over recording stages whose collection leaves a working database of two items with
// a picture, an output folder that holds a web catalog's first page and a PDF, and a host to
// publish to.
struct UpdateRig
{
    UpdateRig()
    {
        QDir(updateLogFolder()).removeRecursively();
        writeFile(picture, "a picture");
        WorkRows rows;
        rows.items = {{u"A1"_qs, u"כיסא"_qs, 1, {}, u"יח'"_qs, 10.5, u"ש\"ח"_qs, picture},
                      {u"A2"_qs, u"שולחן"_qs, 1, {}, u"יח'"_qs, 99.0, u"ש\"ח"_qs}};
        rows.other[u"tItemSort"_qs] = {{1, u"ריהוט"_qs}};
        made = makeWorkDatabase(database, rows);
        auto recording = std::make_unique<RecordingStages>();
        stages = recording.get();
        stages->workDatabase = database;
        control = std::make_unique<CatalogControl>(user, store, localFileSystem(), std::move(recording));
        control->settings().outputFolder = output;
        control->settings().publishUrl = u"sftp://shop.example/site"_qs;
        QDir().mkpath(output + u"/site"_qs);
        writeFile(output + u"/site/index.html"_qs, "the first page");
        writeFile(output + u"/zorbin.pdf"_qs, "the PDF");
    }

    UpdateOutcome update(bool scheduled = false) { return control->update({false, scheduled, {}}); }
    // The stage calls with the output folder written as "@" (the stages are given it in the
    // system's spelling).
    QStringList calls() const
    {
        QStringList calls = stages->calls;
        return calls.replaceInStrings(QDir::toNativeSeparators(output) + QDir::separator(), u"@"_qs);
    }

    QTemporaryDir folder;
    QString database = folder.filePath(u"zorbindb.tmp"_qs);
    QString picture = folder.filePath(u"item.png"_qs);
    QString output = folder.filePath(u"catalog"_qs);
    Status made;
    MemorySettingsStore store;
    RecordingUserPort user;
    RecordingStages *stages = nullptr;
    std::unique_ptr<CatalogControl> control;
};

// What each failing stage stops, and what the run's last line says. `fails` names the stages
// made to fail.
const struct
{
    const char *name, *fails;
    bool publishing; // a publishing address is set
    QStringList calls;
    Ending ending;
    const char *says;
} StageFailures[] = {
    {"nothing",
     "",
     true,
     {u"runCollection()"_qs, u"writeWebCatalog(@site,DB,1)"_qs,
      u"writePdfCatalog(@zorbin.pdf,DB,print,whole)"_qs, u"publishCatalog(@site,@zorbin.pdf,)"_qs},
     Ending::Complete,
     "העדכון הסתיים."},
    {"the collection cannot start",
     "collection",
     true,
     {u"runCollection()"_qs},
     Ending::Failed,
     "העדכון לא הושלם: איסוף הנתונים לא הושלם, ולכן לא נכתב ולא פורסם דבר."},
    {"a collection step",
     "step",
     true,
     {u"runCollection()"_qs},
     Ending::Failed,
     "העדכון לא הושלם: איסוף הנתונים לא הושלם, ולכן לא נכתב ולא פורסם דבר."},
    {"the web catalog",
     "site",
     true,
     {u"runCollection()"_qs, u"writeWebCatalog(@site,DB,1)"_qs,
      u"writePdfCatalog(@zorbin.pdf,DB,print,whole)"_qs},
     Ending::Failed,
     "העדכון לא הושלם: קטלוג האינטרנט לא נכתב, ולכן גם לא פורסם."},
    {"the PDF: the last one is published",
     "pdf",
     true,
     {u"runCollection()"_qs, u"writeWebCatalog(@site,DB,1)"_qs,
      u"writePdfCatalog(@zorbin.pdf,DB,print,whole)"_qs, u"publishCatalog(@site,@zorbin.pdf,)"_qs},
     Ending::Failed,
     "העדכון לא הושלם: קובץ ה-PDF לא נכתב."},
    {"publishing",
     "publish",
     true,
     {u"runCollection()"_qs, u"writeWebCatalog(@site,DB,1)"_qs,
      u"writePdfCatalog(@zorbin.pdf,DB,print,whole)"_qs, u"publishCatalog(@site,@zorbin.pdf,)"_qs},
     Ending::Failed,
     "העדכון לא הושלם: הפרסום לאתר נכשל."},
    {"an SSH host key not yet known: told, its fingerprint kept",
     "hostkey",
     true,
     {u"runCollection()"_qs, u"writeWebCatalog(@site,DB,1)"_qs,
      u"writePdfCatalog(@zorbin.pdf,DB,print,whole)"_qs, u"publishCatalog(@site,@zorbin.pdf,)"_qs},
     Ending::Failed,
     "העדכון לא הושלם: הפרסום לאתר נכשל."},
    {"the web catalog and the PDF",
     "site pdf",
     true,
     {u"runCollection()"_qs, u"writeWebCatalog(@site,DB,1)"_qs,
      u"writePdfCatalog(@zorbin.pdf,DB,print,whole)"_qs},
     Ending::Failed,
     "העדכון לא הושלם: קטלוג האינטרנט לא נכתב, ולכן גם לא פורסם; קובץ ה-PDF לא נכתב."},
    {"no publishing address: written, not published",
     "",
     false,
     {u"runCollection()"_qs, u"writeWebCatalog(@site,DB,1)"_qs,
      u"writePdfCatalog(@zorbin.pdf,DB,print,whole)"_qs},
     Ending::Complete,
     "העדכון הסתיים."},
};

// After a complete update, a change; whether the next update finds nothing to do.
const struct
{
    const char *name;
    void (*change)(UpdateRig &);
    bool unchanged;
} Changes[] = {
    {"nothing", [](UpdateRig &) {}, true},
    {"the schedule and the publishing password, which no output shows",
     [](UpdateRig &r) {
         r.control->settings().updateSchedule = UpdateSchedule::Daily;
         r.control->settings().publishPassword = u"secret"_qs;
     },
     true},
    {"a price in the accounting data",
     [](UpdateRig &r) {
         auto database = WorkDatabase::open(r.database);
         QVERIFY(database &&
                 database.value()->exec(u"UPDATE tItems SET SellPrice = 11 WHERE ItemKey = 'A2'"_qs));
     },
     false},
    {"a sort group's name",
     [](UpdateRig &r) {
         auto database = WorkDatabase::open(r.database);
         QVERIFY(database && database.value()->exec(u"UPDATE tItemSort SET SortName = 'כיסאות'"_qs));
     },
     false},
    {"a title", [](UpdateRig &r) { r.control->settings().topTitle = u"מבצע"_qs; }, false},
    {"the publishing address",
     [](UpdateRig &r) { r.control->settings().publishUrl = u"sftp://other.example/site"_qs; }, false},
    {"a file per section", [](UpdateRig &r) { r.control->settings().pdfPerSection = true; }, false},
    {"a picture file, its size the same",
     [](UpdateRig &r) {
         QFile picture(r.picture);
         QVERIFY(picture.open(QIODevice::ReadWrite));
         QVERIFY(picture.setFileTime(picture.fileTime(QFileDevice::FileModificationTime).addSecs(-60),
                                     QFileDevice::FileModificationTime));
     },
     false},
    {"a page of the web catalog",
     [](UpdateRig &r) { writeFile(r.output + u"/site/index.html"_qs, "edited"); }, false},
    {"the PDF gone", [](UpdateRig &r) { QFile::remove(r.output + u"/zorbin.pdf"_qs); }, false},
    {"the record damaged",
     [](UpdateRig &r) { writeFile(r.output + u"/.zorbin-update"_qs, "zorbin update record 1\n"); }, false},
};

// With a file per section, after a complete update, a change to the sections' files; whether the
// next update finds nothing to do.
const struct
{
    const char *name;
    void (*change)(const QString &output);
    bool unchanged;
} SectionChanges[] = {
    {"nothing", [](const QString &) {}, true},
    {"a section's file edited", [](const QString &o) { writeFile(o + u"/ב.pdf"_qs, "edited"); }, false},
    {"a section's file gone", [](const QString &o) { QFile::remove(o + u"/ב.pdf"_qs); }, false},
    {"a section more",
     [](const QString &o) {
         writeFile(o + u"/.zorbin-pdf-sections"_qs, "א.pdf\nב.pdf\nג.pdf\n");
         writeFile(o + u"/ג.pdf"_qs, "section 3");
     },
     false},
};

// How the settings page tells the end of the last scheduled update, by the log's outcome.
const struct
{
    const char *name;
    Ending ending;
    bool unchanged;
    const char *message, *says;
} LoggedEndings[] = {
    {"complete", Ending::Complete, false, "", "הסתיים בהצלחה"},
    {"nothing changed", Ending::Complete, true, "", "לא היה מה לעדכן"},
    {"failed", Ending::Failed, false, "העדכון לא הושלם: הפרסום לאתר נכשל.",
     "נכשל: העדכון לא הושלם: הפרסום לאתר נכשל"},
    {"stopped", Ending::Stopped, false, "", "נעצר לפני סופו"},
    {"no items", Ending::NoItems, false, "", "לא נמצאו פריטים לקטלוג"},
};

} // namespace

class UpdateRunTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFailedStageStopsTheStagesThatNeedIt_data() { addCaseRows(StageFailures); }
    void aFailedStageStopsTheStagesThatNeedIt()
    {
        const auto &c = fetchCase(StageFailures);
        UpdateRig rig;
        QVERIFY(rig.made);
        const QString fails = QLatin1String(c.fails);
        const Status fault = Status::fault(u"התקלה"_qs);
        if (fails.contains(u"collection"_qs))
            rig.stages->collectResult = fault;
        if (fails.contains(u"step"_qs))
            rig.stages->steps = fault;
        if (fails.contains(u"site"_qs))
            rig.stages->siteResult = fault;
        if (fails.contains(u"pdf"_qs))
            rig.stages->pdfResult = fault;
        if (fails.contains(u"publish"_qs))
            rig.stages->publishResults = {{fault, {}, {}}};
        const QString hostKey = fails.contains(u"hostkey"_qs) ? u"SHA256:k"_qs : QString();
        if (!hostKey.isEmpty())
            rig.stages->publishResults = {{fault, {}, hostKey}};
        if (!c.publishing)
            rig.control->settings().publishUrl.clear();

        const UpdateOutcome outcome = rig.update(true);
        QCOMPARE(rig.calls().replaceInStrings(rig.database, u"DB"_qs), c.calls);
        QCOMPARE(outcome.run.ending, c.ending);
        QCOMPARE(outcome.unknownHostKey, hostKey);
        QCOMPARE(rig.user.statuses.constLast(), QString::fromUtf8(c.says));
        // Each fault told once, as the other runs tell it; a collection step with the information icon.
        QCOMPARE(rig.user.messages.size(), fails.isEmpty() ? 0 : fails.count(u' ') + 1);
        for (const auto &message : rig.user.messages)
            QCOMPARE(message.text, u"התקלה"_qs);
        // A status line as each stage starts.
        QCOMPARE(rig.user.statuses.value(0), u"עדכון, שלב 1 מתוך 4: איסוף הנתונים מהנהלת החשבונות"_qs);
        QCOMPARE(rig.user.statuses.filter(u"מתוך 4"_qs).size(), c.calls.size());
        // The log tells how it ended.
        const auto logged = lastScheduledUpdate(updateLogFolder());
        QVERIFY(logged);
        QCOMPARE(logged->outcome, c.ending == Ending::Complete ? u"complete"_qs : u"failed"_qs);
        QCOMPARE(logged->message, c.ending == Ending::Complete ? QString() : QString::fromUtf8(c.says));
    }

    void nothingIsWrittenOrSentWhenNothingChanged_data() { addCaseRows(Changes); }
    void nothingIsWrittenOrSentWhenNothingChanged()
    {
        const auto &c = fetchCase(Changes);
        UpdateRig rig;
        QVERIFY(rig.made);
        QCOMPARE(rig.update().run.ending, Ending::Complete);
        c.change(rig);
        rig.stages->calls.clear();
        rig.user.statuses.clear();
        const UpdateOutcome outcome = rig.update();
        QCOMPARE(outcome.run.ending, Ending::Complete);
        QCOMPARE(outcome.unchanged, c.unchanged);
        QCOMPARE(rig.stages->names(), c.unchanged
                                          ? QStringList{u"runCollection"_qs}
                                          : (QStringList{u"runCollection"_qs, u"writeWebCatalog"_qs,
                                                         u"writePdfCatalog"_qs, u"publishCatalog"_qs}));
        if (c.unchanged)
            QCOMPARE(rig.user.statuses.constLast(),
                     u"לא השתנה דבר בנתונים ובהגדרות מאז העדכון האחרון: לא נכתב ולא נשלח דבר."_qs);
    }

    void sectionFilesCountAmongWhatWasWritten_data() { addCaseRows(SectionChanges); }
    void sectionFilesCountAmongWhatWasWritten()
    {
        const auto &c = fetchCase(SectionChanges);
        UpdateRig rig;
        QVERIFY(rig.made);
        rig.control->settings().pdfPerSection = true;
        writeFile(rig.output + u"/.zorbin-pdf-sections"_qs, "א.pdf\nב.pdf\n");
        writeFile(rig.output + u"/א.pdf"_qs, "section 1");
        writeFile(rig.output + u"/ב.pdf"_qs, "section 2");
        QCOMPARE(rig.update().run.ending, Ending::Complete);
        c.change(rig.output);
        const UpdateOutcome outcome = rig.update();
        QCOMPARE(outcome.run.ending, Ending::Complete);
        QCOMPARE(outcome.unchanged, c.unchanged);
    }

    // A run that starts while another holds the lock is refused at once with a message that
    // says why, from the window as from the update; an update asked to wait waits, and runs once
    // the other ends, or gives up after the time it was given.
    void oneRunAtATime()
    {
        UpdateRig rig;
        QVERIFY(rig.made);
        auto held = RunLock::acquire();
        QVERIFY(held);
        const QString refusal =
            u"הרצה אחרת כבר פועלת וכותבת לאותן תיקיות (עדכון אוטומטי, חלון אחר של התוכנה או "
            u"שורת הפקודה). יש להמתין לסיומה ולנסות שוב."_qs;
        QCOMPARE(rig.control->makeCatalog().message, refusal);
        QCOMPARE(rig.control->publish({}).run.message, refusal);
        const UpdateOutcome refused = rig.update();
        QCOMPARE(refused.run.ending, Ending::Failed);
        QCOMPARE(refused.run.message, refusal);
        QCOMPARE(
            rig.control->update({false, false, 2000ms}).run.message,
            u"הרצה אחרת פועלת כבר יותר מ-2 שניות וכותבת לאותן תיקיות (עדכון אוטומטי, חלון אחר של התוכנה או "
            u"שורת הפקודה). העדכון לא רץ; יש לנסות שוב כשהיא תסתיים."_qs);
        QCOMPARE(rig.stages->calls, QStringList());
        QVERIFY(!lastScheduledUpdate(updateLogFolder())); // logged, as not the schedule's

        std::thread other([&held] {
            std::this_thread::sleep_for(300ms);
            held.value().reset();
        });
        rig.user.statuses.clear();
        const UpdateOutcome waited = rig.control->update({false, false, 30s});
        other.join();
        QCOMPARE(waited.run.ending, Ending::Complete);
        QCOMPARE(rig.user.statuses.value(0), u"הרצה אחרת פועלת כעת: העדכון ממתין לסיומה."_qs);
        QCOMPARE(QDir(updateLogFolder()).entryList(QDir::Files).size(), 3);
    }

    // The log of a run: who started it, each stage, what was written and sent, how it ended;
    // the last 30 runs are kept.
    void theLogKeepsTheLastThirtyRuns()
    {
        UpdateRig rig;
        QVERIFY(rig.made);
        PublishReport sent{{u"index.html"_qs}, {u"page-9.html"_qs}, 14, Finish::Done};
        rig.stages->publishResults = {{Status::ok(), sent, {}}};
        rig.update(true);
        const QDir logs(updateLogFolder());
        const QString first = logs.entryList(QDir::Files).value(0);
        const QStringList lines = QString::fromUtf8(readFile(logs.filePath(first))).split(u'\n');
        for (const QString &line :
             {u"run by: schedule"_qs, u"dry run: no"_qs, u"sent: index.html"_qs, u"removed: page-9.html"_qs,
              u"outcome: complete"_qs,
              u"written: "_qs + QDir::toNativeSeparators(rig.output + u"/site/index.html"_qs)})
            QVERIFY2(lines.contains(line), qPrintable(line));
        QCOMPARE(
            lines.filter(QRegularExpression(u"^stage: (collection|web catalog|pdf|publishing), done, "_qs))
                .size(),
            4);

        for (int run = 1; run < KeptUpdateLogs + 2; ++run)
            rig.update();
        const QStringList kept = logs.entryList(QDir::Files);
        QCOMPARE(kept.size(), KeptUpdateLogs);
        QVERIFY(!kept.contains(first));
        QVERIFY(!lastScheduledUpdate(updateLogFolder())); // the scheduled run's log is gone
    }

    // Two runs that start in the same millisecond (one refused at once beside another) keep a
    // log each, and the one logged last is read as the last.
    void runsStartedTogetherKeepALogEach()
    {
        QTemporaryDir folder;
        const QDateTime started(QDate(2026, 12, 8), QTime(6, 30));
        UpdateOutcome refused;
        refused.run = {Ending::Failed, {}, u"refused"_qs};
        UpdateOutcome complete;
        complete.run = {Ending::Complete, {}, {}};
        for (int run = 0; run < 3; ++run)
            QVERIFY(writeUpdateLog(folder.path(), {false, true, {}}, started, run < 2 ? refused : complete)
                        .isOk());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 3);
        const auto logged = lastScheduledUpdate(folder.path());
        QVERIFY(logged);
        QCOMPARE(logged->outcome, u"complete"_qs);
    }

    void theLastScheduledUpdateIsTold_data() { addCaseRows(LoggedEndings); }
    void theLastScheduledUpdateIsTold()
    {
        const auto &c = fetchCase(LoggedEndings);
        QTemporaryDir folder;
        UpdateOutcome outcome;
        outcome.run = {c.ending, {}, QString::fromUtf8(c.message)};
        outcome.unchanged = c.unchanged;
        const QDateTime started(QDate(2026, 12, 8), QTime(6, 30));
        QVERIFY(writeUpdateLog(folder.path(), {false, true, {}}, started, outcome).isOk());
        // A log that a killed run left half written tells nothing.
        writeFile(folder.filePath(u"update-20261209-000000-000.log"_qs), "zorbin update\nrun by: schedule\n");
        const auto logged = lastScheduledUpdate(folder.path());
        QVERIFY(logged);
        QCOMPARE(logged->started, started);
        QCOMPARE(lastScheduledUpdateText(logged),
                 u"העדכון האוטומטי האחרון: 08/12/2026 06:30, %1."_qs.arg(QString::fromUtf8(c.says)));
    }
};

QTEST_GUILESS_MAIN(UpdateRunTest)
#include "UpdateRunTest.moc"
