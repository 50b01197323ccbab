#include "publish/Publisher.h"

#include "model/ProgressMeter.h"
#include "model/UserPort.h"
#include "publish/PublishPlan.h"
#include "publish/PublishRecord.h"
#include "publish/Transport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <set>

namespace zorbin {
namespace {

// The record is brought up to date on the host after this many bytes were sent, and at least
// after Interval times its own size, so that keeping it costs a small part of the transfer.
constexpr qint64 MinimumInterval = 4 * 1024 * 1024;
constexpr qint64 Interval = 16;
// Progress is shown within a file after every so many bytes.
constexpr qint64 ProgressStep = 256 * 1024;

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

class PublishRun
{
public:
    PublishRun(Transport &host, const std::vector<LocalFile> &local, UserPort &user, const RunState &state)
        : m_host(host), m_local(local), m_user(user), m_meter(user, state)
    {}

    Result<PublishReport> run(bool dryRun)
    {
        m_user.showStatus(QStringLiteral("בודק מה כבר נמצא בשרת"));
        if (Status read = readHost(dryRun); !read)
            return read;
        const PublishPlan plan = planPublishing(m_local, m_known, m_onHost);
        PublishReport report;
        if (dryRun) {
            for (const LocalFile &file : plan.sends) {
                report.sent << file.path;
                report.bytesSent += file.content.size;
            }
            report.removed = plan.removals;
            return report;
        }
        PublishRecord final;
        for (const LocalFile &file : m_local)
            final[file.path] = file.content;
        if (plan.isEmpty() && !m_journal && m_record == final)
            return report;

        if (Status begun = begin(plan); !begun)
            return begun;
        if (Status sent = send(plan, report); !sent)
            return sent;
        if (report.finish == Finish::Stopped) {
            m_meter.reset();
            return report;
        }
        if (Status removed = remove(plan, report); !removed)
            return removed;
        if (Status ended = end(final); !ended)
            return ended;
        m_meter.reset();
        return report;
    }

private:
    // The host's record, journal and lists of the folders that matter.
    Status readHost(bool dryRun)
    {
        auto top = m_host.list(QString());
        if (!top)
            return top.status();
        // An empty list may be a missing folder: make sure of it before anything is sent.
        if (top->isEmpty() && !dryRun) {
            if (Status made = m_host.makeFolder(QString()); !made)
                return made;
        }
        for (const QString &name : top.value())
            m_onHost.insert(name);

        auto record = readRecord(dryRun);
        if (!record)
            return record.status();
        m_record = record.value();
        auto journal = m_host.read(JournalName);
        if (!journal)
            return journal.status();
        m_known = m_record;
        if (journal->has_value()) {
            // What the journal lists is not known; a damaged journal leaves nothing known.
            m_journal = parseJournal(*journal.value());
            if (!m_journal) {
                m_journal.emplace();
                for (const auto &[path, file] : m_record)
                    m_journal->append(path);
            }
            for (const QString &path : *m_journal)
                m_known[path].hash.clear();
        }

        std::set<std::pair<int, QString>> folders; // every folder once, each after its parent
        const auto addFolders = [&](const QString &path) {
            for (QString folder = folderOf(path); !folder.isEmpty(); folder = folderOf(folder))
                folders.insert({int(folder.count(u'/')), folder});
        };
        for (const LocalFile &file : m_local)
            addFolders(file.path);
        for (const auto &[path, file] : m_known)
            addFolders(path);
        for (const auto &[depth, folder] : folders) {
            if (!m_onHost.contains(folder))
                continue;
            auto names = m_host.list(folder);
            if (!names)
                return names.status();
            for (const QString &name : names.value())
                m_onHost.insert(folder + u'/' + name);
        }
        return Status::ok();
    }

    // The record on the host. A run cut while replacing it leaves the new record under its
    // temporary name, whole: it is put in place first.
    Result<PublishRecord> readRecord(bool dryRun)
    {
        auto text = m_host.read(RecordName);
        if (!text)
            return text.status();
        if (!text->has_value()) {
            text = m_host.read(temporaryName(RecordName));
            if (!text)
                return text.status();
            if (text->has_value() && !dryRun) {
                if (Status placed = m_host.rename(temporaryName(RecordName), RecordName); !placed)
                    return placed;
            }
        }
        if (!text->has_value())
            return PublishRecord();
        // A damaged record knows nothing: everything is sent again, and nothing removed.
        return parseRecord(*text.value()).value_or(PublishRecord());
    }

    // Sends bytes from memory under a temporary name and renames them into place.
    Status place(const QString &path, QByteArray bytes)
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        if (Status sent = m_host.upload(buffer, bytes.size(), temporaryName(path), {}); !sent)
            return sent;
        return m_host.rename(temporaryName(path), path);
    }

    Status begin(const PublishPlan &plan)
    {
        m_total = 1 + plan.removals.size();
        for (const LocalFile &file : plan.sends)
            m_total += file.content.size;
        m_meter.point(0, m_total);
        m_recordSize = formatRecord(m_record).size();
        if (!plan.sends.empty()) {
            QStringList sending;
            for (const LocalFile &file : plan.sends)
                sending << file.path;
            if (Status journal = place(JournalName, formatJournal(sending)); !journal)
                return journal;
            m_journalWritten = true;
        }
        for (const QString &folder : plan.folders) {
            if (Status made = m_host.makeFolder(folder); !made)
                return made;
        }
        return Status::ok();
    }

    Status send(const PublishPlan &plan, PublishReport &report)
    {
        m_user.showStatus(QStringLiteral("שולח %1 קבצים לשרת").arg(plan.sends.size()));
        qint64 sinceRecord = 0;
        for (std::size_t next = 0; next < plan.sends.size(); ++next) {
            if (m_meter.point(m_done, m_total)) {
                report.finish = Finish::Stopped;
                return keepRecord(plan, next);
            }
            const LocalFile &file = plan.sends[next];
            QFile source(file.source);
            if (!source.open(QIODevice::ReadOnly))
                return Status::fault(QStringLiteral("לא ניתן לקרוא את הקובץ %1 כדי לשלוח אותו: %2.")
                                         .arg(QDir::toNativeSeparators(file.source), source.errorString()));
            qint64 shown = 0;
            const auto sending = [&](qint64 sent) {
                if (sent - shown >= ProgressStep) {
                    shown = sent;
                    m_meter.point(m_done + sent, m_total); // a stop waits for the file's end
                }
            };
            if (Status sent = m_host.upload(source, file.content.size, temporaryName(file.path), sending);
                !sent)
                return sent;
            if (Status placed = m_host.rename(temporaryName(file.path), file.path); !placed)
                return placed;
            m_record[file.path] = file.content;
            report.sent << file.path;
            report.bytesSent += file.content.size;
            m_done += file.content.size;
            sinceRecord += file.content.size;
            if (sinceRecord >= std::max(MinimumInterval, Interval * m_recordSize) &&
                next + 1 < plan.sends.size()) {
                if (Status kept = keepRecord(plan, next + 1); !kept)
                    return kept;
                sinceRecord = 0;
            }
        }
        return Status::ok();
    }

    // Brings the record up to date with the files sent so far, then the journal down to the
    // files from `next` on. In this order a cut between the two leaves those files unknown.
    Status keepRecord(const PublishPlan &plan, std::size_t next)
    {
        if (next == 0)
            return Status::ok(); // nothing sent yet: the journal written at the start holds
        const QByteArray record = formatRecord(m_record);
        m_recordSize = record.size();
        if (Status kept = place(RecordName, record); !kept)
            return kept;
        QStringList sending;
        for (std::size_t rest = next; rest < plan.sends.size(); ++rest)
            sending << plan.sends[rest].path;
        return place(JournalName, formatJournal(sending));
    }

    Status remove(const PublishPlan &plan, PublishReport &report)
    {
        if (!plan.removals.isEmpty())
            m_user.showStatus(QStringLiteral("מוחק מהשרת %1 קבצים שאינם באתר עוד").arg(plan.removals.size()));
        for (const QString &path : plan.removals) {
            if (Status removed = m_host.remove(path); !removed)
                return removed;
            report.removed << path;
            m_meter.point(++m_done, m_total);
        }
        // What a cut run may have left under temporary names and no longer has a use.
        if (m_journal) {
            QSet<QString> sent;
            for (const LocalFile &file : plan.sends)
                sent.insert(file.path);
            for (const QString &path : *m_journal) {
                if (sent.contains(path))
                    continue;
                if (Status removed = m_host.remove(temporaryName(path)); !removed)
                    return removed;
            }
        }
        return Status::ok();
    }

    Status end(const PublishRecord &final)
    {
        if (Status recorded = place(RecordName, formatRecord(final)); !recorded)
            return recorded;
        return m_journal || m_journalWritten ? m_host.remove(JournalName) : Status::ok();
    }

    Transport &m_host;
    const std::vector<LocalFile> &m_local;
    UserPort &m_user;
    ProgressMeter m_meter;
    QSet<QString> m_onHost;
    PublishRecord m_record;               // the host's record as it stands
    PublishRecord m_known;                // the record, with the journal's files not known
    std::optional<QStringList> m_journal; // the journal a cut run left
    bool m_journalWritten = false;
    qint64 m_total = 0;
    qint64 m_done = 0;
    qint64 m_recordSize = 0;
};

} // namespace

Result<PublishReport> publishFiles(Transport &host, const std::vector<LocalFile> &local, UserPort &user,
                                   const RunState &state, bool dryRun)
{
    return PublishRun(host, local, user, state).run(dryRun);
}

} // namespace zorbin
