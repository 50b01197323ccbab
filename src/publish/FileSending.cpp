#include "publish/FileSending.h"

#include "model/ProgressMeter.h"
#include "publish/PublishPlan.h"
#include "publish/Publisher.h"
#include "publish/Transport.h"

namespace zorbin {
namespace {

// The tags of the record's and the journal's placings; the files' are their indexes.
constexpr int RecordTag = -1;
constexpr int JournalTag = -2;
// The longest the run waits for the host before it shows progress and looks for a stop, in
// milliseconds.
constexpr int Patience = 100;
// Progress is also shown as a file is read, after every so many bytes (a large file on FTP).
constexpr qint64 ProgressStep = 256 * 1024;

} // namespace

FileSending::FileSending(Transport &host, PublishRecord &record, const std::vector<LocalFile> &sends,
                         ProgressMeter &meter, qint64 done, qint64 total)
    : m_host(host), m_record(record), m_sends(sends), m_meter(meter), m_done(done), m_total(total),
      m_placed(sends.size(), false)
{}

FileSending::~FileSending() = default;

Result<Finish> FileSending::send(PublishReport &report)
{
    m_recordSize = formatRecord(m_record).size();
    for (;;) {
        if (!m_stopping)
            startMore();
        const bool allStarted = m_stopping || m_next == m_sends.size();
        if (allStarted && m_underWay.empty() && m_keeping == Keeping::Nothing)
            break;
        auto ended = m_host.collect(Patience);
        if (!ended)
            return ended.status();
        for (const Transport::Ended &end : ended.value())
            take(end.tag, end.done, report);
        if (!m_stopping && showProgress()) {
            m_stopping = true;
            m_host.abandon();
        }
    }
    if (!m_stopping)
        return Finish::Done;
    if (Status kept = keepAfterStop(); !kept)
        return kept;
    return Finish::Stopped;
}

// Starts the next files while the transport takes more, each stage once the one before is in place.
void FileSending::startMore()
{
    while (m_next < m_sends.size() && int(m_underWay.size()) < m_host.width()) {
        if (m_next > 0 && !m_underWay.empty() &&
            sendingStage(m_sends[m_next].path) != sendingStage(m_sends[m_next - 1].path))
            return;
        const int tag = int(m_next++);
        auto source = std::make_unique<OutgoingFile>(m_sends[std::size_t(tag)].source, [this](qint64) {
            // Shown as the bytes are read, for a large file that takes long.
            qint64 reading = 0;
            for (const auto &[index, file] : m_underWay)
                reading += file->bytesRead();
            if (reading - m_shownBytes >= ProgressStep || reading < m_shownBytes) {
                m_shownBytes = reading;
                m_meter.point(m_done + reading, m_total); // the stop is heeded in send()
            }
        });
        m_host.startPlacing(tag, m_sends[std::size_t(tag)].path, *source);
        m_underWay.emplace(tag, std::move(source));
    }
}

void FileSending::take(int tag, bool done, PublishReport &report)
{
    if (tag == RecordTag) {
        const bool follow = done && !m_stopping; // after a stop, both are kept at the end
        m_keeping = Keeping::Nothing;
        m_keptBytes.reset();
        if (follow)
            startJournal();
        return;
    }
    if (tag == JournalTag) {
        m_keeping = Keeping::Nothing;
        m_keptBytes.reset();
        keepRecordWhenDue();
        return;
    }
    const auto found = m_underWay.find(tag);
    if (found == m_underWay.end())
        return;
    if (done) {
        const LocalFile &file = m_sends[std::size_t(tag)];
        const OutgoingFile &source = *found->second;
        m_record[file.path] = {source.bytesRead(), source.hash(), file.content.modified};
        report.sent << file.path;
        report.bytesSent += source.bytesRead();
        m_done += file.content.size;
        m_sinceRecord += file.content.size;
        m_placed[std::size_t(tag)] = true;
        ++m_placedCount;
    }
    m_underWay.erase(found);
    keepRecordWhenDue();
}

// Starts writing the record again when enough arrived since it last was, and files remain.
void FileSending::keepRecordWhenDue()
{
    if (m_keeping != Keeping::Nothing || m_stopping || m_placedCount == m_sends.size() ||
        m_sinceRecord < std::max(MinimumInterval, Interval * m_recordSize))
        return;
    QByteArray record = formatRecord(m_record);
    m_recordSize = record.size();
    m_sinceRecord = 0;
    // Taken now: the files that arrive while the record goes are not in it.
    m_nextJournal = journalOfTheRest();
    m_keptBytes = std::make_unique<OutgoingBytes>(std::move(record));
    m_keeping = Keeping::Record;
    m_host.startPlacing(RecordTag, RecordName, *m_keptBytes);
}

void FileSending::startJournal()
{
    m_keptBytes = std::make_unique<OutgoingBytes>(std::exchange(m_nextJournal, {}));
    m_keeping = Keeping::Journal;
    m_host.startPlacing(JournalTag, JournalName, *m_keptBytes);
}

// The record with the files that took their place, then the journal down to the rest. In this
// order a cut between the two leaves those files unknown.
Status FileSending::keepAfterStop()
{
    if (m_placedCount == 0)
        return Status::ok(); // the journal written at the start holds
    if (Status kept = placeBytes(m_host, RecordName, formatRecord(m_record)); !kept)
        return kept;
    return placeBytes(m_host, JournalName, journalOfTheRest());
}

QByteArray FileSending::journalOfTheRest() const
{
    QStringList rest;
    for (std::size_t i = 0; i < m_sends.size(); ++i) {
        if (!m_placed[i])
            rest << m_sends[i].path;
    }
    return formatJournal(rest);
}

// Shows how far the files are; true when a stop was asked for.
bool FileSending::showProgress()
{
    qint64 reading = 0;
    for (const auto &[index, file] : m_underWay)
        reading += file->bytesRead();
    m_shownBytes = reading;
    return m_meter.point(m_done + reading, m_total);
}

} // namespace zorbin
