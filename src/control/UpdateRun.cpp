// The update run of the catalog control (CatalogControl.h): the collection once, the web catalog
// and the PDF from it, then publishing, as one run.
#include "control/BusyScope.h"
#include "control/CatalogControl.h"
#include "control/UpdateLog.h"
#include "control/UpdateRecord.h"
#include "model/UserPort.h"
#include "output/OutputFolder.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "web/SiteNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zorbin {
namespace {

// Equals the number of UpdateStage values; begin() shows each stage as its number out of this
// count.
constexpr int StageCount = 4;

QString stageTitle(UpdateStage stage)
{
    switch (stage) {
    case UpdateStage::Collection:
        return QStringLiteral("איסוף הנתונים מהנהלת החשבונות");
    case UpdateStage::WebCatalog:
        return QStringLiteral("כתיבת קטלוג האינטרנט");
    case UpdateStage::Pdf:
        return QStringLiteral("כתיבת קובץ ה-PDF");
    case UpdateStage::Publishing:
        break;
    }
    return QStringLiteral("פרסום לאתר");
}

// What the run's last line says of a stage that failed.
QString failureOf(UpdateStage stage)
{
    switch (stage) {
    case UpdateStage::Collection:
        return QStringLiteral("איסוף הנתונים לא הושלם, ולכן לא נכתב ולא פורסם דבר");
    case UpdateStage::WebCatalog:
        return QStringLiteral("קטלוג האינטרנט לא נכתב, ולכן גם לא פורסם");
    case UpdateStage::Pdf:
        return QStringLiteral("קובץ ה-PDF לא נכתב");
    case UpdateStage::Publishing:
        break;
    }
    return QStringLiteral("הפרסום לאתר נכשל");
}

const QString UnchangedText =
    QStringLiteral("לא השתנה דבר בנתונים ובהגדרות מאז העדכון האחרון: לא נכתב ולא נשלח דבר.");
const QString WaitingText = QStringLiteral("הרצה אחרת פועלת כעת: העדכון ממתין לסיומה.");
const QString NoPublishingText =
    QStringLiteral("לא הוגדרה כתובת לפרסום (בקבוצה \"פרסום\" בלשונית \"כותרות לעמוד\"): "
                   "הקטלוג נכתב ולא פורסם.");
const QString WarningTitle = QStringLiteral("שים לב");

// The thumbnails of the site in `from`, copied into the site folder `to`, so that a dry run
// reuses them as the update would.
void copyThumbnails(const QString &from, const QString &to)
{
    // Only the pictures folder is copied, hidden files included; a missing source or a target that
    // cannot be made leaves the dry-run site without them, and failed copies are ignored.
    const QDir pictures(from + u'/' + site::PicturesFolderName);
    const QString target = to + u'/' + site::PicturesFolderName;
    if (!pictures.exists() || !QDir().mkpath(target))
        return;
    for (const QString &name : pictures.entryList(QDir::Files | QDir::Hidden))
        QFile::copy(pictures.filePath(name), target + u'/' + name);
}

} // namespace

// Carries one update through its stages for a single call of CatalogControl::update. run() calls
// the steps in order; each stage is opened by begin() and closed by end() or fail(), or recorded
// by skip() alone, all in m_outcome.stages. m_stopped becomes true once any stage ends stopped,
// and later stages check it. m_targets is always the real output folder, used for the record and
// the unchanged check, while m_published is where writing and publishing happen, a temporary
// folder in a dry run.
class CatalogControl::UpdateRun
{
public:
    UpdateRun(CatalogControl &control, const UpdateRequest &request) : m_control(control), m_request(request)
    {}

    UpdateOutcome run();

private:
    bool collect();
    // Where the update writes (the output folder made when missing, unless in a dry run).
    Status prepareTargets();
    // The temporary folder a dry run writes into instead, with the site's thumbnails.
    Status prepareDryRun();
    bool isUnchanged(const UpdateInputs &inputs);
    void writeSite();
    void writePdf();
    void publish();
    UpdateOutcome finish(const UpdateInputs &inputs);

    void begin(UpdateStage stage);
    void end(StageReport::Ending ending, const QString &message = {});
    void end(Finish finish)
    {
        end(finish == Finish::Stopped ? StageReport::Ending::Stopped : StageReport::Ending::Done);
    }
    // The stage's fault is told, and the stages that need it do not run.
    void fail(const Status &status);
    void skip(UpdateStage stage, const QString &why);
    bool succeeded(UpdateStage stage) const;
    // The update cannot go on: the fault is told.
    UpdateOutcome failed(const Status &status);

    CatalogControl &m_control;
    // Held by reference: the request must outlive the run, as it does inside update().
    const UpdateRequest &m_request;
    UpdateOutcome m_outcome;
    bool m_stopped = false;
    QString m_outputFolder;
    UpdateTargets m_targets;   // where the update writes
    UpdateTargets m_published; // what it publishes from: the same, in a dry run the temporary folder
    // Removes the temporary folder and everything a dry run wrote into it when the run is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_dryRunFolder;
};

UpdateOutcome CatalogControl::update(const UpdateRequest &request)
{
    // A run already going on in this control gets a default-built outcome and no log entry.
    if (m_running)
        return {};
    // Taken before any waiting for another run, so the log's start and file name include that
    // wait.
    const QDateTime started = QDateTime::currentDateTime();
    UpdateRun run(*this, request);
    const UpdateOutcome outcome = run.run();
    if (const Status logged = writeUpdateLog(updateLogFolder(), request, started, outcome); !logged)
        m_user.tell(logged.description(), WarningTitle, MessageIcon::Exclamation);
    return outcome;
}

UpdateOutcome CatalogControl::UpdateRun::run()
{
    // When another run holds the lock, the waiting message is shown before BusyScope waits up to
    // waitForOtherRun; with no wait allowed nothing is shown.
    if (m_request.waitForOtherRun.count() > 0 && !RunLock::acquire())
        m_control.m_user.showStatus(WaitingText);
    BusyScope busy(m_control, m_request.waitForOtherRun);
    if (!busy.claimed())
        return failed(busy.claimed());
    if (const Status usable = m_control.checkSettingsForRun(); !usable)
        return failed(usable);
    // The update is of the catalog as the settings choose it: never of items marked by hand.
    m_control.m_settings.useMarkedItems = false;
    // Cleared so that a stop requested before this run does not stop it.
    m_control.m_state.stopRequested = false;
    if (!collect())
        return m_outcome;
    // Hashed after collection, from the fresh working database, with the same page size and
    // picture quality writePdf uses.
    const Result<UpdateInputs> inputs =
        hashUpdateInputs(m_control.m_files, m_control.m_settings, m_control.m_state.workDatabase,
                         {PdfPageSize::A4, PdfPictureQuality::Print, m_control.m_settings.pdfPerSection});
    if (!inputs)
        return failed(inputs.status());
    // With no items nothing is written, sent or recorded; noItems decides the outcome.
    if (inputs->items == 0) {
        m_outcome.run = m_control.noItems({RunOutcome::Ending::Complete, {}, {}});
        return m_outcome;
    }
    // The targets must be set before isUnchanged, which reads the record and hashes the outputs in
    // the real output folder.
    if (const Status prepared = prepareTargets(); !prepared)
        return failed(prepared);
    // Checked before the dry-run folder is made, so an unchanged catalog needs no temporary
    // folder; a dry run reports unchanged as an update would.
    if (isUnchanged(inputs.value()))
        return m_outcome;
    if (const Status prepared = prepareDryRun(); !prepared)
        return failed(prepared);
    // All three are called in turn: writePdf and publish return at once after a stop, and publish
    // skips itself when the web catalog did not succeed.
    writeSite();
    writePdf();
    publish();
    return finish(inputs.value());
}

bool CatalogControl::UpdateRun::collect()
{
    begin(UpdateStage::Collection);
    RunOutcome collected{RunOutcome::Ending::Complete, {}, {}};
    // collect returns an outcome only when collection ended early; otherwise `collected` tells how
    // it went.
    if (const std::optional<RunOutcome> ended = m_control.collect(collected)) {
        end(StageReport::Ending::Failed, ended->message);
        m_outcome.run = *ended;
    } else if (collected.ending == RunOutcome::Ending::Partial) {
        // A catalog from part of the data is not one to publish unattended.
        end(StageReport::Ending::Failed, collected.message);
    } else {
        end(collected.ending == RunOutcome::Ending::Stopped ? Finish::Stopped : Finish::Done);
        if (!m_stopped)
            return true;
    }
    // Every path that gets here leaves a failed stage or m_stopped set, so finish() ends with
    // Failed or Stopped and never records the empty inputs.
    finish({});
    return false;
}

Status CatalogControl::UpdateRun::prepareTargets()
{
    const CatalogSettings &settings = m_control.m_settings;
    // Names are appended directly to the output folder, which therefore carries a trailing
    // separator.
    m_outputFolder = outputFolderOf(settings);
    m_targets = {m_outputFolder + SiteFolderName, m_outputFolder + PdfFileName, settings.pdfPerSection};
    m_published = m_targets;
    // A dry run makes no folder; if it is missing, isUnchanged finds no record.
    if (!m_request.dryRun)
        return ensureFolder(m_control.m_files, m_outputFolder);
    return Status::ok();
}

Status CatalogControl::UpdateRun::prepareDryRun()
{
    if (!m_request.dryRun)
        return Status::ok();
    m_dryRunFolder = std::make_unique<QTemporaryDir>(withTrailingSeparator(temporaryFolder()) +
                                                     QStringLiteral("zorbin-update-XXXXXX"));
    if (!m_dryRunFolder->isValid())
        return Status::fault(QStringLiteral("לא ניתן ליצור תיקייה זמנית לבדיקת העדכון בתיקייה %1: %2")
                                 .arg(temporaryFolder(), m_dryRunFolder->errorString()));
    const QString folder = withTrailingSeparator(QDir::toNativeSeparators(m_dryRunFolder->path()));
    // The dry run writes no per-section PDFs, as they are not published.
    m_published = {folder + SiteFolderName, folder + PdfFileName, false};
    copyThumbnails(m_targets.siteFolder, m_published.siteFolder);
    return Status::ok();
}

bool CatalogControl::UpdateRun::isUnchanged(const UpdateInputs &inputs)
{
    const std::optional<UpdateRecord> record = readUpdateRecord(m_control.m_files, m_outputFolder);
    // A missing record or a different input digest means a full run; the outputs are hashed only
    // when the inputs match.
    if (!record || record->inputs != inputs.hash)
        return false;
    const Result<QByteArray> outputs = hashUpdateOutputs(m_control.m_files, m_targets);
    // Outputs changed or removed since the last update also force a full run, even when the inputs
    // are identical.
    if (!outputs || outputs.value() != record->outputs)
        return false;
    m_outcome.unchanged = true;
    m_outcome.run = {RunOutcome::Ending::Complete, {}, {}};
    m_control.m_user.showStatus(UnchangedText);
    return true;
}

void CatalogControl::UpdateRun::writeSite()
{
    begin(UpdateStage::WebCatalog);
    const Result<SiteWritten> written = m_control.m_stages->writeWebCatalog(
        m_control.m_context,
        {m_published.siteFolder, m_control.m_state.workDatabase, m_control.m_settings.webSections});
    if (!written)
        return fail(written.status());
    m_control.tellLeftOutOfFeed(written->leftOutOfFeed);
    // A dry run lists no written files, as its files go with the temporary folder.
    if (!m_request.dryRun && !written->file.isEmpty())
        m_outcome.written << written->file;
    end(written->finish);
}

void CatalogControl::UpdateRun::writePdf()
{
    // After a stop no report is added for the PDF or publishing, and finish() reports the run as
    // stopped unless a stage failed.
    if (m_stopped)
        return;
    begin(UpdateStage::Pdf);
    // The files per section are not published: a dry run has nothing to tell of them.
    const PdfChoices choices{PdfPageSize::A4, PdfPictureQuality::Print, m_published.perSection};
    const Result<PdfWritten> written = m_control.m_stages->writePdfCatalog(
        m_control.m_context, {m_published.pdf, m_control.m_state.workDatabase, choices});
    if (!written)
        return fail(written.status());
    if (!m_request.dryRun && !written->file.isEmpty())
        m_outcome.written << written->file << written->sectionFiles;
    end(written->finish);
}

void CatalogControl::UpdateRun::publish()
{
    if (m_stopped)
        return;
    if (m_control.m_settings.publishUrl.trimmed().isEmpty())
        return skip(UpdateStage::Publishing, NoPublishingText);
    // Publishing needs only the web catalog; a failed PDF still lets the site go out.
    if (!succeeded(UpdateStage::WebCatalog))
        return skip(UpdateStage::Publishing, failureOf(UpdateStage::WebCatalog) + u'.');
    begin(UpdateStage::Publishing);
    PublishRequest request;
    request.siteFolder = m_published.siteFolder;
    // A PDF that could not be written leaves the last one in its place, and that one stays on
    // the host: a PDF missing here would be removed there.
    for (const QString &pdf : {m_published.pdf, m_targets.pdf}) {
        // The first existing path wins; in a real update both are the same file, and if neither
        // exists request.pdf stays empty.
        if (request.pdf.isEmpty() && m_control.m_files.fileExists(pdf))
            request.pdf = pdf;
    }
    request.leftOut = site::writerOnlyPaths();
    request.dryRun = m_request.dryRun;
    const PublishOutcome sent = m_control.sendCatalog(request, true);
    m_outcome.published = sent.report;
    m_outcome.unknownHostKey = sent.unknownHostKey;
    // A failed send ends the stage with its message; otherwise the report's own finish decides
    // between Done and Stopped.
    if (sent.run.ending == RunOutcome::Ending::Failed)
        return end(StageReport::Ending::Failed, sent.run.message);
    end(sent.report.finish);
}

UpdateOutcome CatalogControl::UpdateRun::finish(const UpdateInputs &inputs)
{
    QStringList failures;
    // Every failed stage is named in stage order; failures take precedence over a stop and over a
    // dry run.
    for (const StageReport &stage : m_outcome.stages) {
        if (stage.ending == StageReport::Ending::Failed)
            failures << failureOf(stage.stage);
    }
    UserPort &user = m_control.m_user;
    if (!failures.isEmpty()) {
        // Which stages failed; the log holds each one's fault.
        const QString text = QStringLiteral("העדכון לא הושלם: %1.").arg(failures.join(QStringLiteral("; ")));
        m_outcome.run = {RunOutcome::Ending::Failed, {}, text};
        user.showStatus(text);
    } else if (m_stopped) {
        m_outcome.run = {RunOutcome::Ending::Stopped, {}, {}};
        user.showStatus(QStringLiteral("העדכון נעצר לפני סופו; העדכון הבא ישלים אותו."));
    } else if (m_request.dryRun) {
        m_outcome.run = {RunOutcome::Ending::Complete, {}, {}};
        user.showStatus(QStringLiteral("בדיקת העדכון הסתיימה: לא נכתב ולא נשלח דבר."));
    } else {
        m_outcome.run = {RunOutcome::Ending::Complete, {}, {}};
        // The outputs are hashed again after writing, from the real targets, so the record holds
        // what this update left.
        const Result<QByteArray> outputs = hashUpdateOutputs(m_control.m_files, m_targets);
        const Status recorded =
            outputs ? writeUpdateRecord(m_control.m_files, m_outputFolder, {inputs.hash, outputs.value()})
                    : outputs.status();
        // A record that cannot be written only warns: the run stays Complete.
        if (!recorded)
            user.tell(QStringLiteral(
                          "העדכון הסתיים, אך לא נרשם מה נכתב בו (%1): העדכון הבא יכתוב ויפרסם שוב את הכול.")
                          .arg(recorded.description()),
                      WarningTitle, MessageIcon::Exclamation);
        user.showStatus(QStringLiteral("העדכון הסתיים."));
    }
    return m_outcome;
}

void CatalogControl::UpdateRun::begin(UpdateStage stage)
{
    // Stages are numbered from one in enum order: Pdf, the third value, shows as 3 of 4.
    const int number = int(stage) + 1;
    m_control.m_user.showStatus(
        QStringLiteral("%1, שלב %2 מתוך %3: %4")
            .arg(m_request.dryRun ? QStringLiteral("בדיקת עדכון") : QStringLiteral("עדכון"))
            .arg(number)
            .arg(StageCount)
            .arg(stageTitle(stage)));
    StageReport report;
    report.stage = stage;
    report.started = QDateTime::currentDateTime();
    // end() completes the last report pushed, so each begin() must be followed by exactly one
    // end() or fail() for that stage before the next begin().
    m_outcome.stages.push_back(report);
}

void CatalogControl::UpdateRun::end(StageReport::Ending ending, const QString &message)
{
    StageReport &report = m_outcome.stages.back();
    report.ending = ending;
    report.ended = QDateTime::currentDateTime();
    report.message = message;
    // Once set, m_stopped stays true for the rest of the run.
    m_stopped = m_stopped || ending == StageReport::Ending::Stopped;
}

void CatalogControl::UpdateRun::fail(const Status &status)
{
    // The control tells the user of the fault before the stage is marked failed with its
    // description.
    m_control.fail(status);
    end(StageReport::Ending::Failed, status.description());
}

void CatalogControl::UpdateRun::skip(UpdateStage stage, const QString &why)
{
    m_control.m_user.showStatus(why);
    // A skipped stage gets a report with no times and no begin().
    StageReport report;
    report.stage = stage;
    report.ending = StageReport::Ending::Skipped;
    report.message = why;
    m_outcome.stages.push_back(report);
}

bool CatalogControl::UpdateRun::succeeded(UpdateStage stage) const
{
    // The first report for the stage decides; a stage with no report, such as one never reached,
    // does not count as succeeded.
    for (const StageReport &report : m_outcome.stages) {
        if (report.stage == stage)
            return report.ending == StageReport::Ending::Done;
    }
    return false;
}

UpdateOutcome CatalogControl::UpdateRun::failed(const Status &status)
{
    // The stages recorded so far stay in the outcome, so the log still shows how far the run got.
    m_outcome.run = m_control.fail(status);
    return m_outcome;
}

} // namespace zorbin
