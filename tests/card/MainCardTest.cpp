// The settings page over recording stages: the stored options in its widgets and back, the
// entry limits and number checks, a run's effect on the page, the choosers, the cell-line
// editor; and the desktop program's whole runs on the demo database.
#include "card/MainCard.h"

#include "card/CardWindow.h"
#include "card/CellLineEditing.h"
#include "card/CellLineEditor.h"
#include "card/FileChooser.h"
#include "card/WidgetUserPort.h"
#include "card/tabs/PageSetupTab.h"
#include "card/tabs/RangeTab.h"
#include "card/tabs/TitlesTab.h"
#include "control/Program.h"
#include "control/UpdateLog.h"
#include "model/ProgressMeter.h"
#include "platform/FileSystem.h"
#include "testutil/CaseTable.h"
#include "testutil/DemoScratch.h"
#include "testutil/LineFormats.h"
#include "testutil/MemorySettingsStore.h"
#include "testutil/Pictures.h"
#include "testutil/RecordingScheduler.h"
#include "testutil/RecordingStages.h"
#include "testutil/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zorbin;
using namespace zorbin::test;

namespace {

// Answers the modal windows a test's clicks open: message boxes with the queued buttons (OK, or
// No to a question, when the queue is empty), recording their texts; dialogs through `onDialog`,
// rejected when it leaves them open.
class ModalAnswerer : public QObject
{
public:
    ModalAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                texts << box->text();
                const auto unasked =
                    box->standardButtons() & QMessageBox::No ? QMessageBox::No : QMessageBox::Ok;
                if (QAbstractButton *button = box->button(buttons.isEmpty() ? unasked : buttons.takeFirst()))
                    button->click();
                else
                    box->reject();
            } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                if (onDialog)
                    onDialog(dialog);
                if (dialog->isVisible())
                    dialog->reject();
            }
        });
        m_timer.start(20);
    }

    QList<QMessageBox::StandardButton> buttons;
    QStringList texts;
    std::function<void(QDialog *)> onDialog;

private:
    QTimer m_timer;
};

// Answers the file dialogs with `answer` (nothing stands for Cancel), keeping the last request.
class FakeFileChooser final : public FileChooser
{
public:
    std::optional<QString> openFile(QWidget *, const FileRequest &request) override
    {
        lastRequest = request;
        return answer;
    }
    std::optional<QString> chooseFolder(QWidget *, const QString &, const QString &) override
    {
        return answer;
    }

    std::optional<QString> answer;
    FileRequest lastRequest;
};

// A settings card over an in-memory store holding `stored` and recording stages, whose list
// filling gives the first price list three entries, as the accounting database does. `during`
// runs inside each stage.
struct CardRig
{
    explicit CardRig(const QMap<QString, QString> &stored = {}, bool withCard = true)
    {
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            store.set(it.key(), it.value());
        auto made = std::make_unique<RecordingStages>();
        stages = made.get();
        control = std::make_unique<CatalogControl>(user, store, localFileSystem(), std::move(made));
        stages->during = [this](const QString &stage) {
            if (stage == QLatin1String("fillPriceLists")) {
                for (const char *name : {"מחיר הפריט", "סיטונאי", "קמעונאי"})
                    settings().priceList1.addEntry(QString::fromUtf8(name), 0);
            }
            if (during)
                during(stage);
        };
        if (!withCard)
            return;
        card = std::make_unique<MainCard>(*control, user);
        card->setFileChooser(files);
    }
    template <typename Widget = QWidget> Widget *find(const QString &name) const
    {
        auto *widget = card->findChild<Widget *>(name);
        if (!widget)
            qWarning("no widget named %s", qPrintable(name));
        return widget;
    }
    CatalogSettings &settings() { return control->settings(); }

    MemorySettingsStore store;
    WidgetUserPort user;
    RecordingStages *stages = nullptr;
    std::unique_ptr<CatalogControl> control;
    FakeFileChooser files;
    std::function<void(const QString &stage)> during;
    std::unique_ptr<MainCard> card;
};

// What a widget shows: a box or label its text, a list its entry, a button "1" when it is on.
QString shown(QWidget *widget)
{
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        return box->text();
    if (auto *list = qobject_cast<QComboBox *>(widget))
        return list->currentText();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return qobject_cast<QAbstractButton *>(widget)->isChecked() ? u"1"_qs : u"0"_qs;
}

// Edits a widget as a user does: types over a box's text key by key (QTest's own key clicks take
// Latin-1 only), picks a list's entry by its number, clicks a button.
void edit(QWidget *widget, const QString &input)
{
    if (auto *box = qobject_cast<QLineEdit *>(widget)) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        for (const QChar character : input)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character), Qt::NoModifier);
    } else if (auto *list = qobject_cast<QComboBox *>(widget)) {
        list->setCurrentIndex(input.toInt());
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        button->click();
    }
}

// Drops a label dragged from `array` (a slot or the palette) onto `target`, as the window
// system delivers a drop; whether the target took it.
bool drop(QWidget *target, const QString &array, int index, QMimeData *payload = nullptr)
{
    std::unique_ptr<QMimeData> dragged(payload ? nullptr : FieldLabel::dragData(array, index));
    payload = payload ? payload : dragged.get();
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(QPointF(5, 5), Qt::MoveAction, payload, Qt::LeftButton, Qt::NoModifier);
    if (enter.isAccepted())
        QApplication::sendEvent(target, &dropped);
    return enter.isAccepted() && dropped.isAccepted();
}

// Each kind of widget shows its stored option at start-up, and a user's edit is what the save
// button writes back.
const struct
{
    const char *name; // the widget
    const char *key, *stored, *shows, *input, *saved;
} Bindings[] = {
    {"txtRows", "Rows", "12", "12", "5x.", "5"},
    {"txtLineCaption(3)", "LineCaption3", "יח':", "יח':", "מידה", "מידה"},
    {"lblLine(3)", "LineTag3", "6", "יחידת מידה", "", "6"},
    {"ChkCatCode", "UseCatCode", "1", "1", "", "0"},
    {"cmbPriceField", "PriceField", "2", "קמעונאי", "0", "0"},
    {"CmbSortDir", "SortDir", "1", "יורד", "0", "0"},
    {"OptPicSource(1)", "PicSource1", "True", "1", "", "True"},
    {"OptPicSource(2)", "PicSource1", "True", "0", "", "False"},
    {"chkPdfCover", "PdfCover", "0", "0", "", "1"},
    {"txtSiteAddress", "SiteAddress", "https://a.example", "https://a.example", "https://b.example/c",
     "https://b.example/c"},
    {"txtOrderPhone", "OrderPhone", "", "", "+1 212 555-0100", "+1 212 555-0100"},
    {"txtSiteDescription", "SiteDescription", "כיסאות", "כיסאות", "כיסאות ושולחנות", "כיסאות ושולחנות"},
    {"chkPdfPerSection", "PdfPerSection", "1", "1", "", "0"},
    {"cmbUpdateSchedule", "UpdateSchedule", "2", "כל כמה שעות", "1", "1"},
};

// A format row's value stored into every field of a line's format: a byte is stored, anything
// else (-1 is a list without an entry) leaves the field as it was (7).
const struct
{
    const char *name;
    int value, stored;
} FormatValues[] = {{"no entry", -1, 7}, {"0", 0, 0}, {"255", 255, 255}, {"256", 256, 7}};

#ifdef Q_OS_WIN
constexpr const char *QuickBrowser = "rundll32.exe";
#else
constexpr const char *QuickBrowser = "true";
#endif

// Drops onto the cell-line editor, every line first showing field 4: the lines' fields after it
// ("-" an empty line). An index no label has (a drag from another copy of the program) does nothing.
const struct
{
    const char *name;
    bool ontoPalette; // else onto slot `target`
    int target;
    const char *array; // where the dragged label comes from
    int index;
    const char *fields;
} EdgeDrops[] = {
    {"the first field onto the first line", false, 0, "LblTitle", 0, "0 4 4 4 4 4 4 4 4"},
    {"the last field onto the last line", false, 8, "LblTitle", 8, "4 4 4 4 4 4 4 4 8"},
    {"the first line onto the palette", true, 3, "lblLine", 0, "- 4 4 4 4 4 4 4 4"},
    {"the last line onto the palette", true, 3, "lblLine", 8, "4 4 4 4 4 4 4 4 -"},
    {"a field past the last", false, 0, "LblTitle", 9, "4 4 4 4 4 4 4 4 4"},
    {"a field before the first", false, 0, "LblTitle", -1, "4 4 4 4 4 4 4 4 4"},
    {"a line past the last onto the palette", true, 0, "lblLine", 9, "4 4 4 4 4 4 4 4 4"},
    {"a line before the first onto the palette", true, 0, "lblLine", -1, "4 4 4 4 4 4 4 4 4"},
};

const QString Slot = u"lblLine(%1)"_qs;
const QString Palette = u"LblTitle(%1)"_qs;

} // namespace

class MainCardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The browser is a program that ends at once, so that no run's page opens a window.
    void initTestCase() { qputenv("ZORBIN_BROWSER", QuickBrowser); }
    // A page built wrong warns (a widget placed outside its grid, say); the offscreen platform's
    // own warning aside.
    void init() { QTest::failOnWarning(QRegularExpression(u"^(?!This plugin does not support)"_qs)); }

    // The run buttons on the demo settings, with the program's own stages: the catalog's files
    // and first item, the list's rows, and no message but the question.
    void theRunButtonsWriteTheCatalogAndTheList()
    {
        DemoScratch demo;
        WidgetUserPort user;
        const auto control = assembleControl(user, *demo.store);
        MainCard card(*control, user);
        ModalAnswerer answerer;
        answerer.buttons = {QMessageBox::Yes};
        card.findChild<QPushButton *>(u"cmdRunMailing"_qs)->click();
        card.findChild<QPushButton *>(u"CmdPreview"_qs)->click();
        QCOMPARE(answerer.texts, QStringList{u"להתחיל בהכנת הקטלוג?"_qs});
        QCOMPARE(firstItemKey(demo.out(u"zoindex.htm"_qs)), u"00010"_qs);
        for (const char *name : {"zo000034.htm", "tarnik.css", "images/item-11.jpg"})
            QVERIFY2(QFileInfo::exists(demo.out(QLatin1String(name))), name);
        QCOMPARE(listRows(demo.out(u"zorbin3.htm"_qs)), 301);
        // The stored choice of a list that the demo database fills.
        QCOMPARE(shown(card.findChild<QComboBox *>(u"cmbPriceField"_qs)), u"מחירון סיטונאי"_qs);
    }

    // "בחירת פריטים..." has the items collected (the control decides whether to ask first), ticks
    // "only the marked items" and opens the selection dialog.
    void selectingItemsOpensTheSelectionDialog()
    {
        CardRig rig;
        ModalAnswerer answerer;
        QString opened;
        answerer.onDialog = [&](QDialog *dialog) { opened = dialog->objectName(); };
        rig.find<QPushButton>(u"cmdSelectAccount"_qs)->click();
        QCOMPARE(opened, u"frmSelectItem"_qs);
        QVERIFY(rig.find<QCheckBox>(u"ChkSelectAccount"_qs)->isChecked());
        QVERIFY(rig.stages->names().contains(u"runCollection"_qs));
    }

    void storedOptionsShowAndEditsSaveBack_data() { addCaseRows(Bindings); }
    void storedOptionsShowAndEditsSaveBack()
    {
        const auto &c = fetchCase(Bindings);
        const QString key = QLatin1String(c.key);
        CardRig rig({{key, QString::fromUtf8(c.stored)}});
        QWidget *widget = rig.find(QLatin1String(c.name));
        QCOMPARE(shown(widget), QString::fromUtf8(c.shows));
        edit(widget, QString::fromUtf8(c.input));
        rig.find<QPushButton>(u"CmdDef"_qs)->click();
        QCOMPARE(rig.store.get(key), QString::fromUtf8(c.saved));
    }

    // The PDF's choices beside its button go with its run; the cover's box serves sections only.
    void pdfChoicesGoWithTheRun()
    {
        CardRig rig;
        ModalAnswerer answerer;
        answerer.buttons = {QMessageBox::Yes};
        rig.find<QComboBox>(u"cmbPdfPictures"_qs)->setCurrentIndex(1);
        rig.find<QCheckBox>(u"chkPdfPerSection"_qs)->setChecked(true);
        rig.find<QPushButton>(u"cmdRunPdf"_qs)->click();
        QVERIFY2(rig.stages->calls.constLast().endsWith(u",screen,per section)"_qs),
                 qPrintable(rig.stages->calls.constLast()));
        auto *cover = rig.find<QCheckBox>(u"chkPdfCover"_qs);
        QVERIFY(cover->isEnabled());
        rig.find<QCheckBox>(u"chkWebSections"_qs)->click();
        QVERIFY(!cover->isEnabled());
    }

    // Saving installs the automatic update as the group says, through the platform's scheduler,
    // and removes it when it is turned off; each box opens for its own schedule. A scheduler that
    // fails is told, the settings saved all the same.
    void theUpdateScheduleIsSetWhenSaved()
    {
        CardRig rig;
        auto made = std::make_unique<RecordingScheduler>();
        RecordingScheduler *scheduler = made.get();
        rig.control->setUpdateScheduler(std::move(made),
                                        {u"/opt/zorbin/zorbin-cli"_qs, {u"update"_qs, u"--scheduled"_qs}});
        auto *schedule = rig.find<QComboBox>(u"cmbUpdateSchedule"_qs);
        auto *time = rig.find<QLineEdit>(u"txtUpdateTime"_qs);
        auto *hours = rig.find<QLineEdit>(u"txtUpdateHours"_qs);
        auto *save = rig.find<QPushButton>(u"CmdDef"_qs);
        const auto open = [&] { return QList<bool>{time->isEnabled(), hours->isEnabled()}; };
        QCOMPARE(open(), (QList<bool>{false, false})); // off by default
        edit(schedule, u"1"_qs);
        edit(time, u"7:45"_qs);
        QCOMPARE(open(), (QList<bool>{true, false}));
        save->click();
        QCOMPARE(shown(rig.find(u"Message1"_qs)), u"העדכון האוטומטי נקבע: כל יום בשעה 07:45."_qs);
        edit(schedule, u"2"_qs);
        edit(hours, u"3"_qs);
        QCOMPARE(open(), (QList<bool>{false, true}));
        save->click();
        edit(schedule, u"0"_qs);
        save->click();
        QCOMPARE(QList({rig.store.get(u"UpdateTime"_qs), rig.store.get(u"UpdateHours"_qs)}),
                 QList({u"7:45"_qs, u"3"_qs}));
        QCOMPARE(scheduler->calls,
                 (QStringList{u"install daily 07:45 /opt/zorbin/zorbin-cli update --scheduled"_qs,
                              u"install every 3 hours /opt/zorbin/zorbin-cli update --scheduled"_qs,
                              u"remove"_qs}));

        scheduler->result = Status::fault(u"systemctl: no user manager"_qs);
        edit(schedule, u"1"_qs);
        ModalAnswerer answerer;
        save->click();
        QCOMPARE(rig.store.get(u"UpdateSchedule"_qs), u"1"_qs);
        QCOMPARE(answerer.texts,
                 QStringList{u"ההגדרות נשמרו, אך העדכון האוטומטי לא הותקן: systemctl: no user manager"_qs});
    }

    // The group tells when the last update the schedule started ran and how it ended, from the
    // log, past the updates started by hand since.
    void theLastScheduledUpdateIsShown()
    {
        QDir(updateLogFolder()).removeRecursively();
        QCOMPARE(shown(CardRig().find(u"lblLastUpdate"_qs)), u"עדיין לא רץ עדכון אוטומטי."_qs);
        const QDateTime started(QDate(2026, 12, 8), QTime(6, 30));
        UpdateOutcome failed;
        failed.run = {RunOutcome::Ending::Failed, {}, u"העדכון לא הושלם: הפרסום לאתר נכשל."_qs};
        UpdateOutcome complete;
        complete.run.ending = RunOutcome::Ending::Complete;
        QVERIFY(writeUpdateLog(updateLogFolder(), {false, true, {}}, started, failed).isOk());
        QVERIFY(writeUpdateLog(updateLogFolder(), {}, started.addSecs(60), complete).isOk());
        QCOMPARE(shown(CardRig().find(u"lblLastUpdate"_qs)),
                 u"העדכון האוטומטי האחרון: 08/12/2026 06:30, נכשל: העדכון לא הושלם: הפרסום לאתר נכשל."_qs);
    }

    // A list whose stored choice is "no entry" keeps it when entries arrive later (a combo box
    // selects its first entry by itself).
    void noEntryStaysNoEntryWhenEntriesArrive()
    {
        CardRig rig({{u"PriceField"_qs, u"-1"_qs}});
        ChoiceList &prices = rig.settings().priceList1;
        auto *box = rig.find<QComboBox>(u"cmbPriceField"_qs);
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->currentIndex(), -1);
        prices.clear();
        prices.addEntry(u"מבצע"_qs, 9);
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(prices.currentIndex(), -1);
    }

    // The most characters each box takes while typing; the first sort code has no limit, and the
    // cut-offs beyond the stored positions take one.
    void entryLimitsHoldWhileTyping()
    {
        CardRig rig;
        for (const auto &[name, limit] :
             {std::pair{"txtToSort", 15}, {"txtFromSort", 20}, {"txtTopPercent", 2}, {"ItemCutOff(7)", 1}}) {
            QWidget *box = rig.find(QLatin1String(name));
            edit(box, u"12345678901234567890"_qs);
            QVERIFY2(shown(box).size() == limit, name);
        }
    }

    // Written by hand or by an older version: the run uses what the user sees, and a save keeps it.
    void aLongerStoredTextIsShownWholeAndKept()
    {
        const QString longBound = u"ABCDEFGHIJKLMNOPQRST"_qs; // typing allows 15
        CardRig rig({{u"ToSort"_qs, longBound}});
        auto *box = rig.find<QLineEdit>(u"txtToSort"_qs);
        QCOMPARE(box->text(), longBound);
        QTest::keyClicks(box, u"UVW"_qs);
        QCOMPARE(box->text(), longBound); // no longer than it already is
        rig.find<QPushButton>(u"CmdDef"_qs)->click();
        QCOMPARE(rig.store.get(u"ToSort"_qs), longBound);
    }

    // A grid count that cannot make a page turns its box red and names the field.
    void gridCountsAreCheckedAsTyped()
    {
        CardRig rig;
        auto *rows = rig.find<QLineEdit>(u"txtRows"_qs);
        auto *columns = rig.find<QLineEdit>(u"txtCols"_qs);
        edit(rows, u"0"_qs);
        edit(columns, QString());
        QVERIFY(rows->property("invalid").toBool() && rows->toolTip().contains(u"\"שורות\""_qs));
        QVERIFY(columns->property("invalid").toBool() && columns->toolTip().contains(u"עמודות"_qs));
        edit(rows, u"1"_qs);
        QVERIFY(!rows->property("invalid").toBool() && rows->toolTip().isEmpty());
    }

    // While a run goes on, only the stop button can be pressed (it is honoured at the next
    // progress point), and the tabs hold still; when it ends, the page shows the options as the
    // run left them.
    void aRunDisablesThePageAndHonoursStop()
    {
        QTemporaryDir output;
        CardRig rig;
        rig.settings().outputFolder = output.path();
        auto *stop = rig.find<QPushButton>(u"cmdStop"_qs);
        auto enabled = [&] {
            QList<bool> states;
            for (const char *name :
                 {"cmdRunMailing", "CmdPreview", "cmdRunPdf", "cmdRunSite", "cmdPublish", "CmdDef", "cmdStop",
                  "PageSetupTab", "GeneralTab", "cmbPdfPictures", "chkPdfPerSection"})
                states << rig.find(QLatin1String(name))->isEnabled();
            return states;
        };
        QList<bool> enabledDuringRun;
        int rows = 0;
        rig.during = [&](const QString &stage) {
            if (stage != QLatin1String("runCollection"))
                return;
            enabledDuringRun = enabled();
            rig.settings().useMarkedItems = true;
            QTimer::singleShot(0, stop, &QPushButton::click);
            ProgressMeter meter(rig.control->context().user, rig.control->context().state);
            while (rows < 1000 && !meter.tick(++rows, 1000))
                ;
        };
        for (const char *button : {"cmdRunMailing", "CmdPreview"}) {
            rows = 0;
            rig.settings().useMarkedItems = false;
            ModalAnswerer answerer;
            answerer.buttons = {QMessageBox::Yes};
            rig.find<QPushButton>(QLatin1String(button))->click();
            QCOMPARE(enabledDuringRun, (QList<bool>{false, false, false, false, false, false, true, false,
                                                    false, false, false}));
            QCOMPARE(rows, 5); // the click was delivered at the first progress point
            QCOMPARE(enabled(),
                     (QList<bool>{true, true, true, true, true, true, false, true, true, true, true}));
            QVERIFY(rig.find<QCheckBox>(u"ChkSelectAccount"_qs)->isChecked());
        }
        QCOMPARE(rig.stages->names().constLast(), u"writeItemList"_qs); // the runs went on
    }

    // Closing the window during a run stops the run first; the window closes once it has ended.
    void closingDuringARunStopsItFirst()
    {
        QTemporaryDir output;
        CardRig rig({}, false);
        rig.settings().outputFolder = output.path();
        CardWindow window(*rig.control, rig.user);
        window.show();
        bool closedAtOnce = true;
        int rows = 0;
        rig.during = [&](const QString &stage) {
            if (stage != QLatin1String("runCollection"))
                return;
            closedAtOnce = window.close();
            ProgressMeter meter(rig.control->context().user, rig.control->context().state);
            while (rows < 100 && !meter.tick(++rows, 100))
                ;
        };
        QCOMPARE(rig.control->makeCatalog().ending, RunOutcome::Ending::Stopped);
        QVERIFY(!closedAtOnce);
        QCOMPARE(rows, 5);
        QCOMPARE(rig.stages->names().constLast(), u"writeStylesheet"_qs); // the run ended in order
        QTRY_VERIFY(!window.isVisible());
        window.show();
        QVERIFY(window.close()); // while idle, at once
    }

    void choosersFillTheirBoxes()
    {
        QTemporaryDir folder;
        CardRig rig;
        auto *chooser = rig.find<QAbstractButton>(u"imgLogo"_qs);
        chooser->click(); // Cancel
        QCOMPARE(rig.find<QLineEdit>(u"txtLogo"_qs)->text(), QString());
        rig.files.answer = folder.filePath(u"logo.jpg"_qs);
        writeFile(*rig.files.answer, turned({40, 20}));
        chooser->click();
        QCOMPARE(rig.settings().logo, *rig.files.answer);
        chooser->click();
        QCOMPARE(rig.files.lastRequest.startPath, *rig.files.answer);
        // The button shows the logo as it will stand on the page: upright.
        QCOMPARE(chooser->icon().actualSize(QSize(24, 24)), QSize(12, 24));

        // A picture name is joined straight onto its folder: the folder keeps its separator.
        // (The dialog answers in the system's spelling, as the file chooser does.)
        const QString pictures = QDir::toNativeSeparators(u"/srv/pictures"_qs);
        rig.files.answer = pictures;
        rig.find<QAbstractButton>(u"cmdPicPath"_qs)->click();
        QCOMPARE(rig.settings().pictureFolder, pictures + QDir::separator());
        rig.find<QAbstractButton>(u"cmdPagingPath"_qs)->click();
        rig.files.answer = std::nullopt;
        rig.find<QAbstractButton>(u"cmdPagingPath"_qs)->click();
        QCOMPARE(rig.settings().outputFolder, pictures);
        rig.files.answer = u"/home/shop/.ssh/zorbin-publish"_qs;
        rig.find<QAbstractButton>(u"cmdPublishKey"_qs)->click();
        QCOMPARE(rig.settings().publishKey, *rig.files.answer);
    }

    // A field dropped on a line's slot stands on that line with its caption; the slot dropped
    // back on the palette empties the line. The line's format stays as it was.
    void cellLineDropsFillAndEmptyLines()
    {
        CardRig rig;
        CellLine &line = rig.settings().lines[2];
        const CellFormat format{2, 16, 1, 1, 0, 2};
        line.format = format;
        auto *slot = rig.find<FieldLabel>(Slot.arg(2));
        auto *caption = rig.find<QLineEdit>(u"txtLineCaption(2)"_qs);
        QTest::mouseClick(slot, Qt::LeftButton); // the format row names the selected line's field
        QVERIFY(drop(slot, FieldLabel::PaletteArray, 4));
        QCOMPARE(line.field, 4);
        QCOMPARE(slot->text(), u"מחיר 1"_qs);
        QVERIFY(drop(rig.find(Slot.arg(7)), FieldLabel::PaletteArray, 2)); // another line
        QCOMPARE(shown(rig.find(u"lblCellName"_qs)), u"מחיר 1"_qs);
        QCOMPARE(slot->backColour(), QColor(128, 128, 255));
        QCOMPARE(caption->text(), u"מחיר 1:"_qs);
        QTest::keyClicks(caption, u" (VAT)"_qs); // another field writes its caption anew
        QVERIFY(drop(slot, FieldLabel::PaletteArray, 2));
        QCOMPARE(line.caption, u"שם פריט:"_qs);

        // A palette label on the palette, a slot on a slot, text from elsewhere: nothing changes.
        drop(rig.find(Palette.arg(0)), FieldLabel::PaletteArray, 3);
        drop(rig.find(Slot.arg(5)), FieldLabel::SlotArray, 2);
        QMimeData text;
        text.setText(u"1"_qs);
        QVERIFY(!drop(rig.find(Slot.arg(0)), {}, 0, &text));
        QCOMPARE(line.field, 2);
        QVERIFY(!rig.settings().lines[5].isUsed() && !rig.settings().lines[0].isUsed());

        QVERIFY(drop(rig.find(Palette.arg(8)), FieldLabel::SlotArray, 2));
        QVERIFY(!line.isUsed());
        QCOMPARE(shown(rig.find(u"lblCellName"_qs)), QString());
        QCOMPARE(slot->text(), QString());
        QCOMPARE(caption->text(), QString());
        QCOMPARE(slot->backColour(), QColor(192, 192, 255));
        QCOMPARE(line.format, format);
    }

    void cellLineDropsAtTheEdges_data() { addCaseRows(EdgeDrops); }
    void cellLineDropsAtTheEdges()
    {
        const auto &c = fetchCase(EdgeDrops);
        CardRig rig;
        CellLines &lines = rig.settings().lines;
        for (CellLine &line : lines)
            assignField(line, 4);
        drop(rig.find((c.ontoPalette ? Palette : Slot).arg(c.target)), QLatin1String(c.array), c.index);
        QStringList fields;
        for (const CellLine &line : lines)
            fields << (line.isUsed() ? QString::number(*line.field) : u"-"_qs);
        QCOMPARE(fields.join(u' '), QLatin1String(c.fields));
    }

    void formatValuesAreStoredWhenBytes_data() { addCaseRows(FormatValues); }
    // Each price line's VAT box and rounding stand on the row of its price list.
    void priceSettingsStandOnTheirListsRow()
    {
        CardRig rig;
        const auto row = [&](const QString &name) {
            QWidget *widget = rig.find(name);
            auto *grid = widget ? qobject_cast<QGridLayout *>(widget->parentWidget()->layout()) : nullptr;
            int at = -1, column = 0, rows = 0, columns = 0;
            if (grid && grid->indexOf(widget) >= 0)
                grid->getItemPosition(grid->indexOf(widget), &at, &column, &rows, &columns);
            return at;
        };
        for (const auto &[list, line] :
             {std::pair(u"cmbPriceField"_qs, u"1"_qs), {u"cmbPriceField2"_qs, u"2"_qs}}) {
            QVERIFY(row(list) >= 0);
            QCOMPARE(row(u"chkPriceVat"_qs + line), row(list));
            QCOMPARE(row(u"cmbPriceRound"_qs + line), row(list));
        }
    }

    void formatValuesAreStoredWhenBytes()
    {
        const auto &c = fetchCase(FormatValues);
        CellFormat format{7, 7, 7, 7, 7, 7};
        applyFormat(format, {c.value, c.value, QString::number(c.value), c.value, c.value, c.value});
        const auto stored = std::uint8_t(c.stored);
        QCOMPARE(format, (CellFormat{stored, stored, stored, stored, stored, stored}));
    }

    // Each format a line can take (LineFormats.h), on the first, a middle and the last line: the
    // format row is there to edit as soon as the line is clicked, shows the line's format (a list
    // that has no entry for its byte shows none, a check value but 0 and 1 greys the box) and
    // "apply" stores it back unchanged.
    void formatRowShowsTheClickedLine_data() { addCaseRows(LineFormats); }
    void formatRowShowsTheClickedLine()
    {
        const auto &row = fetchCase(LineFormats);
        CardRig rig;
        CellLine &line = rig.settings().lines[std::size_t(row.line)];
        line.field = 1;
        line.format = row.format;
        rig.card->tabs()->setCurrentWidget(rig.card->pageSetupTab());
        const QStringList names = {u"lblCellName"_qs,  u"CmbFontAll"_qs,  u"txtFontSizeAll"_qs,
                                   u"CmbWeightAll"_qs, u"CmbAlignAll"_qs, u"ChkULAll"_qs,
                                   u"ChkItalicAll"_qs, u"cmdSetLabDef"_qs};
        const auto enabled = [&] {
            QList<bool> states;
            for (const QString &name : names)
                states << rig.find(name)->isEnabled();
            return states;
        };
        QCOMPARE(enabled(), (QList<bool>{false, true, true, true, true, true, true, false}));
        QVERIFY(!rig.find(u"lblCellName"_qs)->toolTip().isEmpty()); // how to select a line
        QTest::mouseClick(rig.find(Slot.arg(row.line)), Qt::LeftButton);
        QCOMPARE(enabled(), QList<bool>(names.size(), true));
        QCOMPARE(rig.find(u"lblCellName"_qs)->toolTip(), QString());
        const auto entry = [](std::uint8_t byte, const char *const(&entries)[3]) {
            return byte < 3 ? QString::fromUtf8(entries[byte]) : QString();
        };
        const auto check = [](std::uint8_t byte) { return byte < 2 ? QString::number(byte) : u"greyed"_qs; };
        const CellFormat &f = row.format;
        QStringList shownRow;
        for (const QString &name : names.mid(0, 7)) {
            auto *box = qobject_cast<QCheckBox *>(rig.find(name));
            shownRow << (box && box->checkState() == Qt::PartiallyChecked ? u"greyed"_qs
                                                                          : shown(rig.find(name)));
        }
        QCOMPARE(shownRow, (QStringList{u"מפתח פריט"_qs, entry(f.font, {"Arial", "David", "Miriam"}),
                                        QString::number(f.size), entry(f.weight, {"רגיל", "מודגש", "עבה"}),
                                        entry(f.align, {"ימין", "מרכז", "שמאל"}), check(f.underline),
                                        check(f.italic)}));
        rig.find<QPushButton>(u"cmdSetLabDef"_qs)->click();
        QCOMPARE(line.format, row.format);
    }

    // Clicking a line loads its format into the format row; "apply" stores the row into that line
    // only. A stored value that a list does not have leaves that list as it was. Bringing the
    // page tab forward again, wherever it stands among the tabs, clears the selection, and
    // "apply" does nothing then.
    void cellLineFormatRowEditsTheSelectedLine()
    {
        CardRig rig;
        QTabWidget *tabs = rig.card->tabs();
        QCOMPARE(tabs->currentWidget(),
                 static_cast<QWidget *>(rig.card->rangeTab())); // the page opens on the item range
        tabs->tabBar()->moveTab(tabs->indexOf(rig.card->pageSetupTab()), tabs->count() - 1);
        CellLines &lines = rig.settings().lines;
        lines[0].field = 6;
        lines[0].format = CellFormat{1, 9, 2, 1, 1, 2};
        lines[1].format = CellFormat{3, 11, 0, 0, 0, 1}; // no font 3
        tabs->setCurrentWidget(rig.card->pageSetupTab());
        QTest::mouseClick(rig.find(Slot.arg(0)), Qt::LeftButton);
        auto *font = rig.find<QComboBox>(u"CmbFontAll"_qs);
        auto *size = rig.find<QLineEdit>(u"txtFontSizeAll"_qs);
        auto *weight = rig.find<QComboBox>(u"CmbWeightAll"_qs);
        auto *align = rig.find<QComboBox>(u"CmbAlignAll"_qs);
        auto *underline = rig.find<QCheckBox>(u"ChkULAll"_qs);
        auto *italic = rig.find<QCheckBox>(u"ChkItalicAll"_qs);
        auto *apply = rig.find<QPushButton>(u"cmdSetLabDef"_qs);
        QCOMPARE(shown(rig.find(u"lblCellName"_qs)), u"יחידת מידה"_qs);

        // The top line takes the row: the size rounds half to even; no entry and no size keep
        // what the line had.
        font->setCurrentIndex(2);
        size->setText(u"12.5"_qs);
        weight->setCurrentIndex(1);
        underline->setChecked(false);
        italic->setCheckState(Qt::PartiallyChecked);
        align->setCurrentIndex(-1);
        apply->click();
        QCOMPARE(lines[0].format, (CellFormat{2, 12, 1, 0, 2, 2}));
        QCOMPARE(lines[2].format, CellFormat());

        QTest::mouseClick(rig.find(Slot.arg(1)), Qt::LeftButton);
        QCOMPARE(font->currentText(), u"Miriam"_qs);
        QCOMPARE(size->text(), u"11"_qs);
        QCOMPARE(shown(rig.find(u"lblCellName"_qs)), QString());

        tabs->setCurrentWidget(rig.card->titlesTab());
        QCOMPARE(rig.card->pageSetupTab()->editor()->selectedLine(), 1);
        tabs->setCurrentWidget(rig.card->pageSetupTab());
        QVERIFY(!apply->isEnabled());
        rig.card->pageSetupTab()->editor()->applyFormatToLine();
        QCOMPARE(lines[1].format, (CellFormat{3, 11, 0, 0, 0, 1}));

        // A line's check values: 0 clears a box, 1 ticks it, 2 greys it, another leaves it as it was.
        const std::pair<std::uint8_t, Qt::CheckState> checks[] = {{1, Qt::Checked},
                                                                  {0, Qt::Unchecked},
                                                                  {2, Qt::PartiallyChecked},
                                                                  {1, Qt::Checked},
                                                                  {3, Qt::Checked}};
        for (const auto &[value, state] : checks) {
            lines[3].format.underline = lines[3].format.italic = value;
            QTest::mouseClick(rig.find(Slot.arg(3)), Qt::LeftButton);
            QCOMPARE(QList({underline->checkState(), italic->checkState()}), QList<Qt::CheckState>(2, state));
        }
    }
};

QTEST_MAIN(MainCardTest)
#include "MainCardTest.moc"
