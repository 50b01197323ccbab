/*
 * Drives the catalog runs: each run refuses to start while another is in progress, holds a
 * BusyScope for its length, and goes on only once the user's run lock is claimed. A run collects
 * items into the work database through the stages unless marked items are used, then has a stage
 * write the pages, a PDF, a site or the item list from that database. Faults and notices go to the
 * user through UserPort, and the run's result returns as a RunOutcome. Every stage call gets
 * m_context, which bundles this control's settings, connection, state, user port and file system.
 * startUp is meant to run before any run.
 */
#include "control/CatalogControl.h"

#include "control/BusyScope.h"
#include "model/GridSize.h"
#include "model/UserPort.h"
#include "model/VatRate.h"
#include "output/CatalogRows.h"
#include "output/OutputFolder.h"
#include "platform/FileSystem.h"
#include "workdb/WorkDatabasePath.h"

#include <QFileInfo>
#include <future>

namespace zorbin {
namespace {

// User-facing texts, shown verbatim by tell() and ask().
const QString CatalogQuestion = QStringLiteral("להתחיל בהכנת הקטלוג?");
const QString CatalogQuestionTitle = QStringLiteral("שאלה חשובה");
const QString RescanQuestion = QStringLiteral("לסרוק מחדש את הפריטים?");
const QString RescanQuestionTitle = QStringLiteral("שים לב");
const QString MarkingRescanQuestion = QStringLiteral("לסרוק מחדש את רשימת הפריטים?");
const QString MarkingRescanTitle = QStringLiteral("שימו לב");
const QString NoItemsText = QStringLiteral(
    "אין בקטלוג פריטים: אף פריט אינו עונה על ההגדרות שנבחרו. יש לבדוק את טווח הפריטים ואת הפריטים המסומנים.");
const QString NoItemsTitle = QStringLiteral("הקטלוג ריק");
const QString WarningTitle = QStringLiteral("שים לב");
const QString NotSavedDuringARunText =
    QStringLiteral("ההגדרות לא נשמרו, כי פעולה אחרת עדיין רצה (הכנת קטלוג, איסוף פריטים או פרסום). יש לשמור "
                   "אותן שוב כשהיא תסתיים.");
const QString NoWorkDatabaseText = QStringLiteral(
    "עדיין לא נאספו פריטים: יש ללחוץ על \"בחירת פריטים...\" או לבטל את הסימון של בחירת הפריטים, ואז לנסות שוב.");

} // namespace

// m_context is built from this control's own members, so stages and the control work on the same
// settings and state.
CatalogControl::CatalogControl(UserPort &user, SettingsStore &store, FileSystem &files,
                               std::unique_ptr<CatalogStages> stages)
    : m_user(user), m_store(store),
      m_files(files), m_context{m_settings, m_connection, m_state, m_user, m_files},
      m_persistence(store, m_settings), m_stages(std::move(stages))
{}

CatalogControl::~CatalogControl() = default;

// A fresh start has no collection until a run collects or useLastCollection finds the file left by
// an earlier one.
void CatalogControl::startUp()
{
    m_state.workDatabase.clear();
    m_stages->loadConnectionParams(m_context);
    m_stages->fillExtraNoteLists(m_context);
    m_stages->fillPriceLists(m_context);
    m_persistence.load();
}

Status CatalogControl::saveSettings()
{
    // Saving is refused while a run is in progress; a refusal or a failed save is told to the user
    // and stops the update schedule from being applied.
    const Status saved = m_running ? Status::fault(NotSavedDuringARunText) : m_persistence.save();
    if (saved.failed()) {
        m_user.tell(saved.description(), FaultTitle, MessageIcon::Critical);
        return saved;
    }
    return applyUpdateSchedule();
}

void CatalogControl::requestStop()
{
    // Runs reset this flag when they begin, so a stop pressed while idle has no effect on the next
    // run.
    m_state.stopRequested = true;
    m_user.yield();
}

void CatalogControl::useLastCollection()
{
    m_settings.useMarkedItems = true;
    const QString path = workDatabasePath();
    // A missing file leaves the path empty, and a later run then fails with NoWorkDatabaseText
    // instead of reading nothing.
    m_state.workDatabase = QFileInfo(path).isFile() ? path : QString();
}

RunOutcome CatalogControl::askAndMakeCatalog()
{
    // A default RunOutcome means nothing ran, either because a run is in progress or because the
    // user declined.
    if (m_running)
        return {};
    if (m_user.ask(CatalogQuestion, CatalogQuestionTitle, QuestionButtons::YesNo) != Answer::Yes)
        return {};
    return makeCatalog();
}

RunOutcome CatalogControl::askAndMakeList()
{
    if (m_running)
        return {};
    bool collectAnew = true;
    // The question is asked only when marked items are used: Yes collects again, No writes from
    // the existing collection, and Cancel does nothing. Otherwise the items are always collected.
    if (m_settings.useMarkedItems) {
        switch (m_user.ask(RescanQuestion, RescanQuestionTitle, QuestionButtons::YesNoCancel)) {
        case Answer::Yes:
            break;
        case Answer::No:
            collectAnew = false;
            break;
        case Answer::Cancel:
            return {};
        }
    }
    return makeList(collectAnew);
}

// Gives a finished outcome only when the collection itself failed; nullopt lets the run go on,
// with `outcome` possibly lowered to Partial (a step failed) or Stopped.
std::optional<RunOutcome> CatalogControl::collect(RunOutcome &outcome)
{
    const Result<CollectionReport> report = m_stages->runCollection(m_context);
    if (!report)
        return fail(report.status());
    if (const Status &steps = report->steps; steps.failed()) {
        // The rows collected before the failed step still make a catalog; the user hears why
        // it is not complete.
        m_user.tell(steps.description(), FaultTitle, MessageIcon::Information);
        outcome = {RunOutcome::Ending::Partial, {}, steps.description()};
    } else {
        note(report->finish, outcome);
    }
    return std::nullopt;
}

RunOutcome CatalogControl::collectItems()
{
    if (m_running)
        return {};
    BusyScope busy(*this);
    if (!busy.claimed())
        return fail(busy.claimed());
    m_state.stopRequested = false;
    RunOutcome outcome{RunOutcome::Ending::Complete, {}, {}};
    if (auto ended = collect(outcome))
        return *ended;
    return outcome;
}

RunOutcome CatalogControl::prepareMarking()
{
    if (m_running)
        return {};
    m_settings.useMarkedItems = true;
    // Without an earlier collection there is nothing to mark, so it collects without asking.
    const bool collectAnew =
        m_state.workDatabase.isEmpty() ||
        m_user.ask(MarkingRescanQuestion, MarkingRescanTitle, QuestionButtons::YesNo) == Answer::Yes;
    RunOutcome outcome{RunOutcome::Ending::Complete, {}, {}};
    if (collectAnew)
        outcome = collectItems();
    // The work database path is passed back even when it is empty or the collection failed, for
    // the caller to open the marking.
    outcome.file = m_state.workDatabase;
    return outcome;
}

RunOutcome CatalogControl::makeCatalog()
{
    return makeCatalogWith([this](RunOutcome outcome) { return writeCatalog(outcome); });
}

RunOutcome CatalogControl::askAndMakePdf(PdfChoices choices)
{
    if (m_running)
        return {};
    if (m_user.ask(CatalogQuestion, CatalogQuestionTitle, QuestionButtons::YesNo) != Answer::Yes)
        return {};
    return makePdf(choices);
}

// `file` is captured by reference, which holds because makeCatalogWith calls the writer before it
// returns.
RunOutcome CatalogControl::makePdf(PdfChoices choices, const QString &file)
{
    return makeCatalogWith(
        [this, choices, &file](RunOutcome outcome) { return writePdf(outcome, choices, file); });
}

RunOutcome CatalogControl::askAndMakeSite()
{
    if (m_running)
        return {};
    if (m_user.ask(CatalogQuestion, CatalogQuestionTitle, QuestionButtons::YesNo) != Answer::Yes)
        return {};
    return makeSite();
}

RunOutcome CatalogControl::makeSite(const QString &folder)
{
    return makeCatalogWith([this, &folder](RunOutcome outcome) { return writeSite(outcome, folder); });
}

RunOutcome CatalogControl::makeCatalogWith(const std::function<RunOutcome(RunOutcome)> &write)
{
    if (m_running)
        return {};
    // Settings are checked before the lock is taken, so an unusable grid fails before anything is
    // collected or deleted.
    if (const Status usable = checkSettingsForRun(); !usable)
        return fail(usable);
    BusyScope busy(*this);
    if (!busy.claimed())
        return fail(busy.claimed());
    // A stop pressed while idle must not cut this run short.
    m_state.stopRequested = false;
    RunOutcome outcome{RunOutcome::Ending::Complete, {}, {}};
    if (!m_settings.useMarkedItems) {
        if (auto ended = collect(outcome))
            return *ended;
    }
    // A stop that ended the collection is already recorded in the outcome as Stopped; clearing the
    // flag lets the writer still make a catalog from the rows collected.
    m_state.stopRequested = false;
    if (m_state.workDatabase.isEmpty())
        return fail(Status::fault(NoWorkDatabaseText));
    return write(outcome);
}

Status CatalogControl::checkSettingsForRun()
{
    // A grid the catalog cannot use is named before anything is collected or deleted.
    if (const auto grid = readGridSize(m_settings); !grid)
        return grid.status();
    // A rate the settings page would not save (written by hand) costs no catalog: the run adds
    // 18 % and says so.
    if (vatRateProblem(m_settings.vatRate))
        m_user.tell(unreadableVatRateWarning(m_settings.vatRate), WarningTitle, MessageIcon::Exclamation);
    return Status::ok();
}

RunOutcome CatalogControl::writeCatalog(RunOutcome outcome)
{
    const QString folder = outputFolderOf(m_settings);
    if (const Status made = ensureFolder(m_files, folder); !made)
        return fail(made);
    KeptCatalogRows kept; // the rows read once serve the picture copying and the pages
    {
        // The last run's pages and pictures go on a second thread while the rows are read: the
        // one mostly waits for the file system, the other for the processor. Nothing is written
        // before both are done, and the clean-up's failure is the first to tell.
        std::future<Status> cleaning =
            std::async(std::launch::async, [this, &folder] { return cleanCatalogOutput(m_files, folder); });
        const Status read = m_stages->readCatalogRows(m_context, m_state.workDatabase, kept);
        // get() is called before `read` is checked, so the clean-up has finished before any
        // return. When both fail, the clean-up's fault is the one reported.
        if (const Status cleaned = cleaning.get(); !cleaned)
            return fail(cleaned);
        if (!read)
            return fail(read);
    }
    const QString images = imagesFolderOf(folder);
    // Pictures are copied only when each page is its own file, and a stop during copying is
    // recorded before the pages are written.
    if (m_settings.pageSplit == PageSplit::FilePerPage) {
        // A stop here leaves the pages to end at their first progress point.
        const Result<Finish> copied = m_stages->copyPictures(m_context, images, m_state.workDatabase, kept);
        if (!copied)
            return fail(copied.status());
        note(copied.value(), outcome);
    }
    const Result<Written> pages =
        m_stages->writeCatalogPages(m_context, folder + PagePrefixName, m_state.workDatabase, images, kept);
    if (!pages)
        return fail(pages.status());
    if (const Status styled = m_stages->writeStylesheet(m_context, folder, true); !styled)
        return fail(styled);
    return ended(pages.value(), outcome);
}

Result<QString> CatalogControl::inOutputFolder(const QString &given, const QString &name)
{
    // A path given by the caller is used as it is, with no folder created for it.
    if (!given.isEmpty())
        return given;
    const QString folder = outputFolderOf(m_settings);
    if (const Status made = ensureFolder(m_files, folder); !made)
        return made;
    return folder + name;
}

RunOutcome CatalogControl::writePdf(RunOutcome outcome, PdfChoices choices, const QString &file)
{
    const Result<QString> target = inOutputFolder(file, PdfFileName);
    if (!target)
        return fail(target.status());
    const Result<PdfWritten> written =
        m_stages->writePdfCatalog(m_context, {target.value(), m_state.workDatabase, choices});
    if (!written)
        return fail(written.status());
    return ended(written.value(), outcome);
}

RunOutcome CatalogControl::writeSite(RunOutcome outcome, const QString &folder)
{
    const Result<QString> target = inOutputFolder(folder, SiteFolderName);
    if (!target)
        return fail(target.status());
    const Result<SiteWritten> written =
        m_stages->writeWebCatalog(m_context, {target.value(), m_state.workDatabase, m_settings.webSections});
    if (!written)
        return fail(written.status());
    tellLeftOutOfFeed(written->leftOutOfFeed);
    return ended(written.value(), outcome);
}

void CatalogControl::tellLeftOutOfFeed(long long leftOut)
{
    if (leftOut <= 0)
        return;
    // One item takes the singular wording; any count above one is written out with its number.
    const QString items =
        leftOut == 1 ? QStringLiteral("פריט אחד") : QStringLiteral("%1 פריטים").arg(leftOut);
    m_user.tell(QStringLiteral("קובץ המוצרים (feed.xml) נכתב בלי %1: מחיר שאינו גדול מ-0 או מטבע לא מוכר "
                               "(ש\"ח, $, €).")
                    .arg(items),
                QStringLiteral("קובץ המוצרים"), MessageIcon::Information);
}

void CatalogControl::note(Finish finish, RunOutcome &outcome)
{
    // Stopped replaces only Complete, so a Partial or Failed ending keeps its reason.
    if (finish == Finish::Stopped && outcome.ending == RunOutcome::Ending::Complete)
        outcome.ending = RunOutcome::Ending::Stopped;
}

RunOutcome CatalogControl::ended(const Written &written, RunOutcome outcome)
{
    note(written.finish, outcome);
    // A written file is always opened, even after a stop. A stop with no file keeps the outcome;
    // no file without a stop means nothing matched.
    if (!written.file.isEmpty())
        return show(written.file, outcome);
    // A stopped writer that leaves nothing to show keeps what an earlier run wrote, unshown.
    if (written.finish == Finish::Stopped)
        return outcome;
    return noItems(outcome);
}

RunOutcome CatalogControl::noItems(RunOutcome outcome)
{
    m_user.tell(NoItemsText, NoItemsTitle, MessageIcon::Information);
    // A Partial outcome keeps its collection fault text instead of the no-items text.
    if (outcome.ending != RunOutcome::Ending::Partial)
        outcome = {RunOutcome::Ending::NoItems, {}, NoItemsText};
    return outcome;
}

RunOutcome CatalogControl::makeList(bool collectAnew)
{
    if (m_running)
        return {};
    BusyScope busy(*this);
    if (!busy.claimed())
        return fail(busy.claimed());
    m_state.stopRequested = false;
    RunOutcome outcome{RunOutcome::Ending::Complete, {}, {}};
    if (collectAnew) {
        if (auto ended = collect(outcome))
            return *ended;
    }
    if (m_state.workDatabase.isEmpty())
        return fail(Status::fault(NoWorkDatabaseText));
    const QString folder = outputFolderOf(m_settings);
    if (const Status made = ensureFolder(m_files, folder); !made)
        return fail(made);
    const QString file = folder + ListPageName;
    const Result<Finish> written = m_stages->writeItemList(m_context, file, m_state.workDatabase);
    if (!written)
        return fail(written.status());
    // The list has a fixed path, so the writer's Finish is paired with it to reuse ended().
    return ended({written.value(), file}, outcome);
}

RunOutcome CatalogControl::fail(const Status &status)
{
    m_user.tell(status.description(), FaultTitle, MessageIcon::Critical);
    return {RunOutcome::Ending::Failed, {}, status.description()};
}

RunOutcome CatalogControl::show(const QString &file, RunOutcome outcome)
{
    // A browser that cannot open the file makes the run Failed, but the outcome still names the
    // file that was written.
    if (const Status opened = m_user.openBrowser(file); !opened) {
        outcome = fail(opened);
        outcome.file = file;
        return outcome;
    }
    outcome.file = file;
    return outcome;
}

} // namespace zorbin
