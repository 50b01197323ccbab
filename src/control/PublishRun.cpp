// The publishing run of the catalog control (CatalogControl.h).
#include "control/BusyScope.h"
#include "control/CatalogControl.h"
#include "model/UserPort.h"
#include "output/OutputFolder.h"
#include "platform/FileSystem.h"
#include "web/SiteNames.h"

#include <QDir>

namespace zorbin {
namespace {

const QString PublishQuestion = QStringLiteral("לפרסם את הקטלוג באתר?");
const QString PublishTitle = QStringLiteral("פרסום לאתר");
const QString TrustQuestion =
    QStringLiteral("%1\n\nהאם זו טביעת האצבע של השרת? אם כן, המפתח יירשם ב-known_hosts והפרסום ימשיך.");

// Gives decimal megabytes with one digit: 1,234,567 bytes gives 1.234567, shown as "1.2".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / 1e6, 'f', 1);
}

} // namespace

RunOutcome CatalogControl::askAndPublish()
{
    // A run already in progress, or any answer other than Yes, ends with an empty outcome and
    // nothing shown.
    if (m_running || m_user.ask(PublishQuestion, PublishTitle, QuestionButtons::YesNo) != Answer::Yes)
        return {};
    // The first attempt does not tell the user about an unknown host key. Instead, the fingerprint
    // comes back in unknownHostKey and in the run's message, so it can be asked about below rather
    // than shown as a fault.
    const PublishOutcome first = runPublishing({}, false);
    if (first.unknownHostKey.isEmpty())
        return first.run;
    if (m_user.ask(TrustQuestion.arg(first.run.message), PublishTitle, QuestionButtons::YesNo) != Answer::Yes)
        return first.run;
    // The second attempt carries the fingerprint as trusted and tells every fault, including an
    // unknown key.
    PublishRequest trusting;
    trusting.trustedHostKey = first.unknownHostKey;
    return runPublishing(trusting, true).run;
}

PublishOutcome CatalogControl::publish(PublishRequest request)
{
    return runPublishing(std::move(request), true);
}

PublishOutcome CatalogControl::runPublishing(PublishRequest request, bool tellUnknownKey)
{
    if (m_running)
        return {};
    BusyScope busy(*this);
    // claimed() is a status that serves both as the test and as the fault that is told.
    if (!busy.claimed())
        return {fail(busy.claimed()), {}, {}};
    // Clears a stop request left by an earlier run, so that it does not end this one at its first
    // progress point.
    m_state.stopRequested = false;
    const QString folder = outputFolderOf(m_settings);
    if (request.siteFolder.isEmpty())
        request.siteFolder = folder + SiteFolderName;
    // The web catalog counts as present only when its first page file exists in the folder.
    if (!m_files.fileExists(request.siteFolder + u'/' + site::pageFileName(1)))
        return {fail(Status::fault(
                    QStringLiteral("אין קטלוג אינטרנט לפרסום בתיקייה %1: יש להכין אותו קודם (\"הצג אתר\").")
                        .arg(QDir::toNativeSeparators(request.siteFolder)))),
                {},
                {}};
    // An empty pdf is filled in only when PdfFileName exists in the output folder; otherwise it
    // stays empty. A pdf the caller gave must exist.
    if (request.pdf.isEmpty() && m_files.fileExists(folder + PdfFileName))
        request.pdf = folder + PdfFileName;
    else if (!request.pdf.isEmpty() && !m_files.fileExists(request.pdf))
        return {fail(Status::fault(
                    QStringLiteral("קובץ ה-PDF %1 אינו קיים.").arg(QDir::toNativeSeparators(request.pdf)))),
                {},
                {}};
    // leftOut is always replaced here, whatever the caller set in the request.
    request.leftOut = site::writerOnlyPaths();
    return sendCatalog(request, tellUnknownKey);
}

PublishOutcome CatalogControl::sendCatalog(const PublishRequest &request, bool tellUnknownKey)
{
    const PublishResult result = m_stages->publishCatalog(m_context, request);
    if (!result.status) {
        // For an unknown key that is not to be told, the outcome is built without fail(), so the
        // description goes back to the caller and nothing is shown.
        if (!result.unknownHostKey.isEmpty() && !tellUnknownKey)
            return {{RunOutcome::Ending::Failed, {}, result.status.description()}, {}, result.unknownHostKey};
        return {fail(result.status), {}, result.unknownHostKey};
    }
    PublishOutcome outcome{{RunOutcome::Ending::Complete, {}, {}}, result.report, {}};
    // Turns the Complete outcome into Stopped when the report's finish says the sending was cut
    // short.
    note(result.report.finish, outcome.run);
    const PublishReport &report = result.report;
    // A dry run reports what would be sent and removed. A stopped run reports how many files were
    // sent. Otherwise the status line reports what was sent and removed.
    if (request.dryRun)
        m_user.showStatus(QStringLiteral("בפרסום יישלחו %1 קבצים (%2 MB) וימחקו %3.")
                              .arg(report.sent.size())
                              .arg(megabytes(report.bytesSent))
                              .arg(report.removed.size()));
    else if (outcome.run.ending == RunOutcome::Ending::Stopped)
        m_user.showStatus(
            QStringLiteral("הפרסום נעצר אחרי %1 קבצים; הפרסום הבא ישלים את השאר.").arg(report.sent.size()));
    else
        m_user.showStatus(QStringLiteral("הקטלוג פורסם: נשלחו %1 קבצים (%2 MB) ונמחקו %3.")
                              .arg(report.sent.size())
                              .arg(megabytes(report.bytesSent))
                              .arg(report.removed.size()));
    return outcome;
}

} // namespace zorbin
