/*
 * Writes one UTF-8 text log per update run, named by its UTC start time, and reads those logs back
 * to find the newest run the schedule started. logText renders the request, each stage report, the
 * written, sent and removed files and the outcome word as "key: value" lines. writeUpdateLog saves
 * that text through QSaveFile and then prunes the folder to KeptUpdateLogs files.
 * lastScheduledUpdate parses the same prefixes, so writer and reader share the Started, RunBy,
 * Outcome and Message constants, and lastScheduledUpdateText turns the parsed word into the
 * sentence the settings page shows.
 */
#include "control/UpdateLog.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace zorbin {
namespace {

// Matches only names writeUpdateLog gives, so other files in the folder are neither read nor
// pruned.
const QString LogPattern = QStringLiteral("update-*.log");
// These prefixes are both written by logText and matched by lastScheduledUpdate; changing one
// leaves older logs unrecognised as scheduled runs.
const QString Started = QStringLiteral("started: ");
const QString RunBy = QStringLiteral("run by: ");
const QString Outcome = QStringLiteral("outcome: ");
const QString Message = QStringLiteral("message: ");

QString outcomeWord(const UpdateOutcome &outcome)
{
    // An unchanged run also carries Complete in run.ending, so the flag is checked first to tell
    // the two apart in the log.
    if (outcome.unchanged)
        return QStringLiteral("unchanged");
    switch (outcome.run.ending) {
    case RunOutcome::Ending::Complete:
        return QStringLiteral("complete");
    case RunOutcome::Ending::Stopped:
        return QStringLiteral("stopped");
    case RunOutcome::Ending::NoItems:
        return QStringLiteral("no items");
    case RunOutcome::Ending::Declined:
        return QStringLiteral("declined");
    // Partial and Failed both fall through to "failed".
    case RunOutcome::Ending::Partial:
    case RunOutcome::Ending::Failed:
        break;
    }
    return QStringLiteral("failed");
}

QString stageName(UpdateStage stage)
{
    switch (stage) {
    case UpdateStage::Collection:
        return QStringLiteral("collection");
    case UpdateStage::WebCatalog:
        return QStringLiteral("web catalog");
    case UpdateStage::Pdf:
        return QStringLiteral("pdf");
    case UpdateStage::Publishing:
        break;
    }
    return QStringLiteral("publishing");
}

QString stageEnding(StageReport::Ending ending)
{
    switch (ending) {
    case StageReport::Ending::Done:
        return QStringLiteral("done");
    case StageReport::Ending::Failed:
        return QStringLiteral("failed");
    case StageReport::Ending::Stopped:
        return QStringLiteral("stopped");
    case StageReport::Ending::Skipped:
        break;
    }
    return QStringLiteral("not run");
}

// A time as the log writes it: local, with its offset from UTC.
QString logTime(const QDateTime &time)
{
    // Converting to the time's own current offset keeps the same instant but fixes the offset, so
    // ISODateWithMs appends it, such as "+02:00" for a zone two hours east of UTC.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// A message on one line.
QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void writeStages(QTextStream &log, const UpdateOutcome &outcome)
{
    for (const StageReport &stage : outcome.stages) {
        log << "stage: " << stageName(stage.stage) << ", " << stageEnding(stage.ending);
        // A skipped stage is pushed without begin(), so its times were never set and are left out.
        if (stage.ending != StageReport::Ending::Skipped)
            log << ", " << logTime(stage.started) << " to " << logTime(stage.ended);
        if (!stage.message.isEmpty())
            log << ": " << oneLine(stage.message);
        log << '\n';
    }
}

QString logText(const UpdateRequest &request, const QDateTime &started, const UpdateOutcome &outcome)
{
    QString text;
    QTextStream log(&text);
    log << "zorbin update " << ZORBIN_VERSION << '\n'
        << Started << logTime(started) << '\n'
        << RunBy << (request.scheduled ? "schedule" : "command line") << '\n'
        << "dry run: " << (request.dryRun ? "yes" : "no") << '\n';
    writeStages(log, outcome);
    for (const QString &file : outcome.written)
        log << "written: " << QDir::toNativeSeparators(file) << '\n';
    // In a dry run the same lists hold what would have been sent and removed; only the labels
    // change.
    const char *sent = request.dryRun ? "to send: " : "sent: ";
    for (const QString &path : outcome.published.sent)
        log << sent << path << '\n';
    const char *removed = request.dryRun ? "to remove: " : "removed: ";
    for (const QString &path : outcome.published.removed)
        log << removed << path << '\n';
    log << "ended: " << logTime(QDateTime::currentDateTime()) << '\n'
        << Outcome << outcomeWord(outcome) << '\n';
    // Only failed and partial runs get a message line; for others lastScheduledUpdate leaves the
    // message empty.
    if (outcome.run.ending == RunOutcome::Ending::Failed || outcome.run.ending == RunOutcome::Ending::Partial)
        log << Message << oneLine(outcome.run.message) << '\n';
    log.flush();
    return text;
}

// The logs in `folder`, newest first (their names begin with the time they started).
QStringList logsNewestFirst(const QString &folder)
{
    // Names embed the UTC start as fixed-width yyyyMMdd-HHmmss-zzz, so a reversed name sort is
    // newest first.
    return QDir(folder).entryList({LogPattern}, QDir::Files, QDir::Name | QDir::Reversed);
}

} // namespace

QString updateLogFolder()
{
    return userDataFolder() + QStringLiteral("/updates");
}

Status writeUpdateLog(const QString &folder, const UpdateRequest &request, const QDateTime &started,
                      const UpdateOutcome &outcome)
{
    // UTC keeps names in start order even when the local offset changes between runs.
    const QString name =
        QStringLiteral("update-%1.log").arg(started.toUTC().toString(u"yyyyMMdd-HHmmss-zzz"));
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves no partial log under this name.
    QSaveFile file(QDir(folder).filePath(name));
    // The folder is made before opening; any failing step yields one fault naming the file with
    // QSaveFile's error text.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
        file.write(logText(request, started, outcome).toUtf8()) < 0 || !file.commit())
        return Status::fault(QStringLiteral("לא ניתן לכתוב את יומן העדכון %1: %2")
                                 .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    const QStringList logs = logsNewestFirst(folder);
    // Everything past the first KeptUpdateLogs names goes: with 32 logs, indexes 30 and 31, the
    // two oldest, are removed. A removal that fails is ignored and tried again on the next write.
    for (qsizetype i = KeptUpdateLogs; i < logs.size(); ++i)
        QFile::remove(QDir(folder).filePath(logs[i]));
    return Status::ok();
}

std::optional<LoggedUpdate> lastScheduledUpdate(const QString &folder)
{
    // Newest first, the first log that opens, says it was scheduled and has both a valid start and
    // an outcome wins; hand-started runs are passed over.
    for (const QString &name : logsNewestFirst(folder)) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        LoggedUpdate update;
        bool scheduled = false;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(Started))
                update.started =
                    QDateTime::fromString(line.mid(Started.size()), Qt::ISODateWithMs).toLocalTime();
            else if (line.startsWith(RunBy))
                scheduled = line.mid(RunBy.size()) == QLatin1String("schedule");
            else if (line.startsWith(Outcome))
                update.outcome = line.mid(Outcome.size());
            else if (line.startsWith(Message))
                update.message = line.mid(Message.size());
        }
        // A log cut short (the run was killed while it wrote) tells nothing.
        if (scheduled && update.started.isValid() && !update.outcome.isEmpty())
            return update;
    }
    return std::nullopt;
}

QString lastScheduledUpdateText(const std::optional<LoggedUpdate> &update)
{
    if (!update)
        return QStringLiteral("עדיין לא רץ עדכון אוטומטי.");
    QString ending;
    if (update->outcome == QLatin1String("complete"))
        ending = QStringLiteral("הסתיים בהצלחה");
    else if (update->outcome == QLatin1String("unchanged"))
        ending = QStringLiteral("לא היה מה לעדכן");
    else if (update->outcome == QLatin1String("no items"))
        ending = QStringLiteral("לא נמצאו פריטים לקטלוג");
    else if (update->outcome == QLatin1String("stopped"))
        ending = QStringLiteral("נעצר לפני סופו");
    else
        ending = QStringLiteral("נכשל: %1")
                     .arg(QStringView(update->message).chopped(update->message.endsWith(u'.')));
    return QStringLiteral("העדכון האוטומטי האחרון: %1, %2.")
        .arg(update->started.toString(u"dd/MM/yyyy HH:mm"), ending);
}

} // namespace zorbin
