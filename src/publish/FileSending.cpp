#include "publish/FileSending.h"

#include "model/ProgressMeter.h"
#include "publish/PublishPlan.h"
#include "publish/Publisher.h"

namespace zorbin {
namespace {

using Outcome = Transport::Outcome;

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
                         ProgressMeter &meter, qint64 total)
    : m_host(host), m_record(record), m_sends(sends), m_meter(meter), m_total(total),
      m_placed(sends.size(), false)
{
    for (const LocalFile &file : sends)
        ++m_notPlaced[std::size_t(sendingStage(file.path))];
}

FileSending::~FileSending() = default;

Result<Finish> FileSending::send(PublishReport &report)
{
    m_recordSize = formatRecord(m_record).size();
    startKeeping(Keeping::Journal, JournalTag, journalOfTheRest());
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
            take(end, report);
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

// Starts writing the next files while the transport takes more.
void FileSending::startMore()
{
    while (m_next < m_sends.size() && int(m_underWay.size()) < m_host.width()) {
        const int tag = int(m_next++);
        auto source = std::make_unique<OutgoingFile>(m_sends[std::size_t(tag)].source, [this](qint64) {
            // Shown as the bytes are read too, for a large file that takes long.
            const qint64 reading = bytesUnderWay();
            if (reading - m_shownBytes >= ProgressStep || reading < m_shownBytes) {
                m_shownBytes = reading;
                m_meter.point(m_done + reading, m_total); // the stop is heeded in send()
            }
        });
        m_host.startPlacing(tag, m_sends[std::size_t(tag)].path, *source);
        m_underWay.emplace(tag, std::move(source));
    }
}

// Renames into place the written files whose turn came: the journal is in place, and so is
// every file of the stages before theirs.
void FileSending::placeReleased()
{
    if (!m_journalPlaced || m_stopping)
        return;
    int released = 0;
    while (released < 2 && m_notPlaced[std::size_t(released)] == 0)
        ++released;
    std::vector<int> waiting;
    for (const int tag : m_written) {
        if (sendingStage(m_sends[std::size_t(tag)].path) <= released)
            m_host.place(tag);
        else
            waiting.push_back(tag);
    }
    m_written = std::move(waiting);
}

void FileSending::take(const Transport::Ended &ended, PublishReport &report)
{
    if (ended.tag < 0) {
        takeKept(ended);
        return;
    }
    switch (ended.outcome) {
    case Outcome::Written:
        m_written.push_back(ended.tag);
        placeReleased();
        break;
    case Outcome::Placed:
        takePlaced(ended.tag, report);
        placeReleased();
        keepRecordWhenDue();
        break;
    case Outcome::GivenUp:
    case Outcome::Removed:
        m_underWay.erase(ended.tag);
        break;
    }
}

void FileSending::takePlaced(int index, PublishReport &report)
{
    const LocalFile &file = m_sends[std::size_t(index)];
    const OutgoingFile &source = *m_underWay.at(index);
    m_record[file.path] = {source.bytesRead(), source.hash(), file.content.modified};
    report.sent << file.path;
    report.bytesSent += source.bytesRead();
    m_done += file.content.size;
    m_sinceRecord += file.content.size;
    m_placed[std::size_t(index)] = true;
    ++m_placedCount;
    --m_notPlaced[std::size_t(sendingStage(file.path))];
    m_underWay.erase(index);
}

// The record and the journal: each placed as soon as it is written, the journal after the
// record is in place.
void FileSending::takeKept(const Transport::Ended &ended)
{
    if (ended.outcome == Outcome::Written) {
        m_host.place(ended.tag);
        return;
    }
    const bool placed = ended.outcome == Outcome::Placed;
    m_keeping = Keeping::Nothing;
    m_keptBytes.reset();
    if (ended.tag == RecordTag && placed && !m_stopping) {
        startKeeping(Keeping::Journal, JournalTag, std::exchange(m_nextJournal, {}));
    } else if (ended.tag == JournalTag && placed) {
        m_journalPlaced = true;
        placeReleased();
        keepRecordWhenDue();
    }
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
    startKeeping(Keeping::Record, RecordTag, std::move(record));
}

void FileSending::startKeeping(Keeping keeping, int tag, QByteArray bytes)
{
    m_keptBytes = std::make_unique<OutgoingBytes>(std::move(bytes));
    m_keeping = keeping;
    m_host.startPlacing(tag, tag == RecordTag ? RecordName : JournalName, *m_keptBytes);
}

// The record with the files that took their place, then the journal down to the rest. In this
// order a cut between the two leaves those files unknown.
Status FileSending::keepAfterStop()
{
    if (m_placedCount == 0)
        return Status::ok(); // the journal written at the start holds, if it was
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

qint64 FileSending::bytesUnderWay() const
{
    qint64 reading = 0;
    for (const auto &[index, file] : m_underWay)
        reading += file->bytesRead();
    return reading;
}

// Shows how far the files are; true when a stop was asked for.
bool FileSending::showProgress()
{
    m_shownBytes = bytesUnderWay();
    return m_meter.point(m_done + m_shownBytes, m_total);
}

} // namespace zorbin
