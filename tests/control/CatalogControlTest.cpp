#include "control/CatalogControl.h"

#include "output/CopiedPictures.h"
#include "testutil/CaseTable.h"
#include "testutil/FaultyFileSystem.h"
#include "testutil/MemorySettingsStore.h"
#include "testutil/Platform.h"
#include "testutil/RecordingStages.h"
#include "testutil/RecordingUserPort.h"
#include "testutil/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace zorbin;
using namespace zorbin::test;
using Ending = RunOutcome::Ending;

namespace {

// A control whose stages record their calls, writing a page per file into a fresh folder.
struct Rig
{
    Rig()
    {
        auto made = std::make_unique<RecordingStages>();
        stages = made.get();
        control = std::make_unique<CatalogControl>(user, store, files, std::move(made));
        control->settings().outputFolder = output;
        control->settings().pageSplit = PageSplit::FilePerPage;
        stages->firstPage = out(u"zoindex.htm"_qs);
    }

    // A file of the output folder, as the program names it.
    QString out(const QString &name = {}) const { return output + native(u"/"_qs + name); }
    bool has(const char *stage) const { return stages->names().contains(QLatin1String(stage)); }

    QTemporaryDir folder;
    QString output = native(QDir(folder.path()).filePath(u"catalog"_qs)); // as a user types it
    MemorySettingsStore store;
    RecordingUserPort user;
    FaultyFileSystem files;
    RecordingStages *stages = nullptr;
    std::unique_ptr<CatalogControl> control;
};

// Publishing, from the window or the command line, at a host key that is not known.
const struct
{
    const char *name;
    bool window, site, trusted;
    Ending ending;
    const char *calls[2]; // the stages called, "@" the output folder
    bool told;            // a fault was told
} Trusts[] = {
    {"trusted",
     true,
     true,
     true,
     Ending::Complete,
     {"publishCatalog(@site,@zorbin.pdf,)", "publishCatalog(@site,@zorbin.pdf,SHA256:k)"},
     false},
    {"not trusted", true, true, false, Ending::Failed, {"publishCatalog(@site,@zorbin.pdf,)"}, false},
    {"command line", false, true, false, Ending::Failed, {"publishCatalog(@site,@zorbin.pdf,)"}, true},
    {"no web catalog", true, false, false, Ending::Failed, {}, true},
};

} // namespace

class CatalogControlTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogRunCallsItsStagesInOrder()
    {
        Rig rig;
        QCOMPARE(rig.control->askAndMakeCatalog().ending, Ending::Complete);
        QCOMPARE(rig.user.questionButtons.value(0), QuestionButtons::YesNo);
        QCOMPARE(rig.stages->names(),
                 (QStringList{u"runCollection"_qs, u"readCatalogRows"_qs, u"copyPictures"_qs,
                              u"writeCatalogPages"_qs, u"writeStylesheet"_qs}));
        QCOMPARE(rig.stages->calls.constLast(), u"writeStylesheet(%1,true)"_qs.arg(rig.out()));
        QCOMPARE(rig.user.browsed, QStringList{rig.out(u"zoindex.htm"_qs)});
        QCOMPARE(rig.user.busyChanges, (QList<bool>{true, false}));

        rig.stages->calls.clear(); // one file holds every page: no pictures are copied
        rig.control->settings().pageSplit = PageSplit::OneFile;
        rig.control->makeCatalog();
        QVERIFY(!rig.has("copyPictures") && rig.has("writeStylesheet"));
    }

    void handPickedItemsAreNotCollectedAgain()
    {
        Rig rig;
        rig.control->settings().useMarkedItems = true;
        rig.control->runState().workDatabase = u"/tmp/marked.tmp"_qs;
        QCOMPARE(rig.control->makeCatalog().ending, Ending::Complete);
        QVERIFY(!rig.has("runCollection"));
        QCOMPARE(rig.stages->calls.value(0), u"readCatalogRows(/tmp/marked.tmp)"_qs);
        QVERIFY(rig.stages->calls.value(2).startsWith(
            u"writeCatalogPages(%1zo,/tmp/marked.tmp,"_qs.arg(rig.out())));

        rig.stages->calls.clear(); // the list asks whether to collect them again
        rig.user.answers = {Answer::No, Answer::Yes};
        rig.control->askAndMakeList();
        QCOMPARE(rig.stages->names(), QStringList{u"writeItemList"_qs});
        rig.control->askAndMakeList();
        QVERIFY(rig.has("runCollection"));
        QCOMPARE(rig.user.questionButtons.value(1), QuestionButtons::YesNoCancel);
    }

    // Before marking items by hand: the first time the items are collected without asking;
    // later the user chooses between the marks made so far and a new collection.
    void markingCollectsFirstThenAsks()
    {
        Rig rig;
        rig.user.answers = {Answer::No, Answer::Yes};
        for (int opening = 0; opening < 3; ++opening)
            QCOMPARE(rig.control->prepareMarking().file, rig.stages->workDatabase);
        QCOMPARE(rig.user.questions.size(), 2);
        QCOMPARE(rig.stages->names().count(u"runCollection"_qs), 2);
        QVERIFY(rig.control->settings().useMarkedItems);
    }

    void outputFolder()
    {
        Rig rig;
        rig.control->settings().outputFolder = rig.output + native(u"/"_qs);
        QCOMPARE(rig.control->makeList(true).file, rig.out(u"zorbin3.htm"_qs));
        rig.control->makeCatalog();
        QVERIFY(QFileInfo(rig.out(u"images"_qs)).isDir());

        const char *variable = temporaryFolderVariable(); // no folder at all: the temporary folder
        const QByteArray saved = qgetenv(variable);
        qputenv(variable, rig.folder.path().toUtf8());
        rig.control->settings().outputFolder.clear();
        rig.control->makeCatalog();
        qputenv(variable, saved);
        QCOMPARE(rig.stages->calls.constLast(),
                 u"writeStylesheet(%1,true)"_qs.arg(native(rig.folder.path() + u"/"_qs)));
    }

    // Only what catalog runs wrote is removed: their pages, the list page and the pictures they
    // recorded as copied; the user's own files in the same folders stay. A record that names a
    // folder (or the images folder itself) does not stop the run.
    void cleanUpRemovesOnlyTheCatalogsOwnFiles()
    {
        Rig rig;
        QDir().mkpath(rig.out(u"images/mine"_qs));
        const QStringList ours = {u"zoindex.htm"_qs, u"zo000002.htm"_qs, u"zo1234567.htm"_qs,
                                  u"zorbin3.htm"_qs, u"images/A1.JPG"_qs};
        const QStringList theirs = {u"index.htm"_qs, u"zo12.htm"_qs, u"notes.txt"_qs, u"zoindex.html"_qs,
                                    u"images/mine.png"_qs};
        for (const QString &name : ours + theirs)
            writeFile(rig.out(name));
        {
            CopiedPictures record(rig.files, rig.out(u"images"_qs));
            for (const char *name : {"A1.JPG", "../notes.txt", ".", "mine"})
                QVERIFY(record.add(QLatin1String(name)));
        }
        QCOMPARE(rig.control->makeCatalog().ending, Ending::Complete);
        for (const QString &name : ours)
            QVERIFY2(!QFileInfo::exists(rig.out(name)), qPrintable(name));
        for (const QString &name : theirs + QStringList{u"images/mine"_qs})
            QVERIFY2(QFileInfo::exists(rig.out(name)), qPrintable(name));
        QVERIFY(!QFileInfo::exists(CopiedPictures::recordPath(rig.out(u"images"_qs))));
    }

    // A stop pressed while idle is forgotten when a run starts; a stop during the collection
    // shortens the collection, and is cleared again before the output is written; a stop
    // during the writing leaves a shorter result, which is still shown.
    void stopRequestIsClearedWhereRunsStart()
    {
        Rig rig;
        QString stopIn = u"runCollection"_qs;
        rig.stages->during = [&](const QString &stage) {
            if (stage == stopIn)
                rig.control->requestStop();
        };
        for (const char *stage : {"runCollection", "writeCatalogPages"}) {
            stopIn = QLatin1String(stage);
            rig.control->requestStop();
            QCOMPARE(rig.control->makeCatalog().ending, Ending::Stopped);
            QCOMPARE(rig.user.browsed.size(), stopIn == QLatin1String("writeCatalogPages") ? 2 : 1);
        }
        QCOMPARE(rig.stages->stopSeen,
                 (QList<bool>{false, false, false, false, false, false, false, false, false, true}));
        QCOMPARE(rig.user.yields, 4);
        rig.control->requestStop();
        QCOMPARE(rig.control->makeList(true).ending, Ending::Complete);
        QCOMPARE(rig.stages->stopSeen.mid(10), (QList<bool>{false, false}));
        rig.control
            ->requestStop(); // a stop left over from before does not cut the item selection's collection
        QCOMPARE(rig.control->collectItems().ending, Ending::Complete);
        QCOMPARE(rig.stages->stopSeen.constLast(), false);
    }

    // Publishing sends the last web catalog and, when there is one, the PDF. At a host key that
    // known_hosts lacks, the window asks whether to trust it and publishes again if so; the
    // command line is told the fault. Without a web catalog nothing is sent.
    void publishingOffersToTrustAnUnknownHostKey_data() { addCaseRows(Trusts); }
    void publishingOffersToTrustAnUnknownHostKey()
    {
        const auto &trust = fetchCase(Trusts);
        Rig rig;
        if (trust.site) {
            QDir().mkpath(rig.out(u"site"_qs));
            writeFile(rig.out(u"site/index.html"_qs));
            writeFile(rig.out(u"zorbin.pdf"_qs));
        }
        rig.user.answers = {Answer::Yes, trust.trusted ? Answer::Yes : Answer::No};
        rig.stages->publishResults = {{Status::fault(u"לא מוכר SHA256:k"_qs), {}, u"SHA256:k"_qs}};
        const RunOutcome outcome = trust.window ? rig.control->askAndPublish() : rig.control->publish({}).run;
        QCOMPARE(outcome.ending, trust.ending);
        QStringList calls;
        for (const char *call : trust.calls) {
            if (call)
                calls << QString::fromLatin1(call).replace(u'@', rig.out());
        }
        QCOMPARE(rig.stages->calls, calls);
        QCOMPARE(rig.user.questions.size(), trust.window ? 2 - !trust.site : 0);
        QCOMPARE(rig.user.messages.size(), trust.told ? 1 : 0);
    }

    // While a run yields, the buttons can be pressed: a second run is refused; a save is too,
    // and the user hears that the settings were not saved.
    void secondStartDuringARunIsRefused()
    {
        Rig rig;
        QList<Ending> nested;
        Status savedDuringTheRun;
        rig.stages->during = [&](const QString &stage) {
            if (stage != QLatin1String("runCollection"))
                return;
            QVERIFY(rig.control->isRunning());
            nested = {rig.control->askAndMakeCatalog().ending, rig.control->askAndMakeList().ending,
                      rig.control->makeCatalog().ending,       rig.control->makeList(true).ending,
                      rig.control->collectItems().ending,      rig.control->prepareMarking().ending};
            rig.control->settings().topTitle = u"changed"_qs;
            savedDuringTheRun = rig.control->saveSettings();
        };
        rig.control->makeCatalog();
        QCOMPARE(nested, QList<Ending>(6, Ending::Declined));
        QVERIFY(rig.user.questions.isEmpty());
        QCOMPARE(rig.store.writes, 0);
        QVERIFY(savedDuringTheRun.description().startsWith(u"ההגדרות לא נשמרו, כי פעולה אחרת עדיין רצה"_qs));
        QCOMPARE(rig.user.messages.size(), 1);
        QCOMPARE(rig.user.messages[0].text, savedDuringTheRun.description());
        QVERIFY(!rig.control->isRunning());
        QVERIFY(rig.control->saveSettings().isOk());
        QCOMPARE(rig.store.get(u"TopTitle"_qs), u"changed"_qs);
    }
};

QTEST_GUILESS_MAIN(CatalogControlTest)
#include "CatalogControlTest.moc"
