/*
 * Carries out one publishing run. PublishRun reads the host's state, compares the local files with
 * the known record, and plans the run. Unless it is a dry run or there is nothing to do, it then
 * makes folders, sends through FileSending, removes files, places the new record and removes the
 * journal. m_total and m_done carry one progress scale across the sending and the removals. The
 * record is placed only after the sends and removals succeed, so a run that fails or stops before
 * then does not rewrite it here.
 */
#include "publish/Publisher.h"

#include "model/ProgressMeter.h"
#include "model/UserPort.h"
#include "publish/FileSending.h"
#include "publish/HostState.h"
#include "publish/OutgoingFiles.h"
#include "publish/PublishPlan.h"
#include "publish/PublishRecord.h"
#include "publish/Transport.h"

#include <QSet>

namespace zorbin {
namespace {

// The longest the run waits for the host between two progress points, in milliseconds.
constexpr int Patience = 100;

class PublishRun
{
public:
    PublishRun(Transport &host, std::vector<LocalFile> local, UserPort &user, const RunState &state)
        : m_host(host), m_local(std::move(local)), m_user(user), m_meter(user, state)
    {}

    Result<PublishReport> run(const PublishOptions &options)
    {
        m_user.showStatus(QStringLiteral("בודק מה כבר נמצא בשרת"));
        auto read = readHostState(m_host, m_local, options.dryRun);
        if (!read)
            return read.status();
        m_hostState = std::move(read).value();
        if (Status compared = compareLocalFiles(m_local, m_hostState.known, options.comparison); !compared)
            return compared;
        const PublishPlan plan = planPublishing(m_local, m_hostState.known, m_hostState.onHost);
        PublishReport report;
        // A dry run returns before anything is written to the host, telling only what would be
        // sent and removed.
        if (options.dryRun)
            return told(plan);
        // The record must also match: a file with the same bytes but a new modification time
        // leaves the plan empty, yet the record is rewritten so that its time is kept.
        if (plan.isEmpty() && !m_hostState.journal && m_hostState.record == finalRecord(plan))
            return report;

        if (Status begun = begin(plan); !begun)
            return begun;
        FileSending sending(m_host, m_hostState.record, plan.sends, m_meter, m_total);
        auto sent = sending.send(report);
        if (!sent)
            return sent.status();
        // Removal progress continues from where the sending left off.
        m_done = sending.done();
        report.finish = sent.value();
        // A stopped run does not reach end(), so the record is not rewritten and the journal is
        // not removed here.
        if (report.finish == Finish::Stopped) {
            m_meter.reset();
            return report;
        }
        if (Status removed = remove(plan, report); !removed)
            return removed;
        if (Status ended = end(finalRecord(plan)); !ended)
            return ended;
        m_meter.reset();
        return report;
    }

private:
    PublishReport told(const PublishPlan &plan) const
    {
        PublishReport report;
        for (const LocalFile &file : plan.sends) {
            report.sent << file.path;
            // Counts the local sizes, since nothing is read.
            report.bytesSent += file.content.size;
        }
        report.removed = plan.removals;
        return report;
    }

    // The record of the local files once the plan is carried out: each sent file as the
    // sending recorded it, the others as they were compared.
    PublishRecord finalRecord(const PublishPlan &plan) const
    {
        QSet<QString> sent;
        for (const LocalFile &file : plan.sends)
            sent.insert(file.path);
        PublishRecord final;
        for (const LocalFile &file : m_local) {
            const auto recorded = m_hostState.record.find(file.path);
            // A file not sent had the record's size and hash, so its compared content carries them
            // along with the local time. Recorded files that are no longer local are dropped.
            final[file.path] = sent.contains(file.path) && recorded != m_hostState.record.end()
                                   ? recorded->second
                                   : file.content;
        }
        return final;
    }

    Status begin(const PublishPlan &plan)
    {
        m_total = 1 + plan.removals.size();
        for (const LocalFile &file : plan.sends)
            m_total += file.content.size;
        m_meter.point(0, m_total);
        // Tells end() that a journal may be on the host even when none was read at the start.
        if (!plan.sends.empty()) {
            m_journalWritten = true; // by the sending
            m_user.showStatus(QStringLiteral("שולח %1 קבצים לשרת").arg(plan.sends.size()));
        }
        // The folders come parents first, so "a" is made before "a/b".
        for (const QString &folder : plan.folders) {
            if (Status made = m_host.makeFolder(folder); !made)
                return made;
        }
        return Status::ok();
    }

    Status remove(const PublishPlan &plan, PublishReport &report)
    {
        if (!plan.removals.isEmpty())
            m_user.showStatus(QStringLiteral("מוחק מהשרת %1 קבצים שאינם באתר עוד").arg(plan.removals.size()));
        // The pages first, so that none links to what is gone.
        const auto pages = std::find_if_not(plan.removals.begin(), plan.removals.end(), isPage);
        if (Status removed = removeFiles({plan.removals.begin(), pages}, &report); !removed)
            return removed;
        if (Status removed = removeFiles({pages, plan.removals.end()}, &report); !removed)
            return removed;
        // What a cut run may have left under temporary names and no longer has a use.
        QStringList leftOver;
        if (m_hostState.journal) {
            QSet<QString> sent;
            for (const LocalFile &file : plan.sends)
                sent.insert(file.path);
            // Journal paths sent in this run are left out; the others get their temporary names
            // removed, unreported.
            for (const QString &path : *m_hostState.journal) {
                if (!sent.contains(path))
                    leftOver << temporaryName(path);
            }
        }
        // A null report keeps these out of the report and the progress.
        return removeFiles(leftOver, nullptr);
    }

    // Removes the files, as many at once as the transport takes; each removed file is told in
    // `report` when there is one.
    Status removeFiles(const QStringList &paths, PublishReport *report)
    {
        // Each tag is the path's index, so an end finds its path through end.tag.
        qsizetype next = 0;
        int underWay = 0;
        while (next < paths.size() || underWay > 0) {
            // Keeps at most width() removals under way at once.
            for (; next < paths.size() && underWay < m_host.width(); ++next, ++underWay)
                m_host.startRemoving(int(next), paths[next]);
            auto ended = m_host.collect(Patience);
            if (!ended)
                return ended.status();
            for (const Transport::Ended &end : ended.value()) {
                // Each end frees a place for the next removal, whatever its outcome.
                --underWay;
                if (report) {
                    report->removed << paths[end.tag];
                    m_meter.point(++m_done, m_total);
                }
            }
        }
        return Status::ok();
    }

    Status end(const PublishRecord &final)
    {
        // The record is placed before the journal is removed, so a cut between the two leaves the
        // journal, and the next run treats its files as not known.
        if (Status recorded = placeBytes(m_host, RecordName, formatRecord(final)); !recorded)
            return recorded;
        // The journal is removed when one was read at the start or this run wrote one.
        return m_hostState.journal || m_journalWritten ? m_host.remove(JournalName) : Status::ok();
    }

    Transport &m_host;
    std::vector<LocalFile> m_local;
    UserPort &m_user;
    ProgressMeter m_meter;
    HostState m_hostState;
    bool m_journalWritten = false;
    qint64 m_total = 0;
    qint64 m_done = 0;
};

} // namespace

Result<PublishReport> publishFiles(Transport &host, std::vector<LocalFile> local, UserPort &user,
                                   const RunState &state, const PublishOptions &options)
{
    return PublishRun(host, std::move(local), user, state).run(options);
}

} // namespace zorbin
