#pragma once

#include "common/Status.h"
#include "model/Finish.h"
#include "publish/LocalSite.h"
#include "publish/OutgoingFiles.h"
#include "publish/PublishRecord.h"

#include <map>
#include <memory>
#include <vector>

namespace zorbin {

class ProgressMeter;
class Transport;
struct PublishReport;

// The sending of a publishing's new and changed files, as many at once as the transport takes
// (Transport::width()), with the record on the host kept up to date as they take their place.
//
// The files go in the order of `sends` (PublishPlan::sends), a stage (sendingStage()) only
// once every file of the stages before it is in place: no page before the pictures it shows.
// After every MinimumInterval bytes that took their place, and at least Interval times the
// record's size, the record is written again with them, and once it is in place the journal
// with the files not yet known to be (the first journal, of them all, is the caller's); a run
// cut at any moment thus leaves the next run to send again only those of the journal. A stop
// request, asked at each progress point, gives up the files whose bytes are not all sent; the
// others take their place, and the record and journal are then kept as they stand.
class FileSending
{
public:
    static constexpr qint64 MinimumInterval = 4 * 1024 * 1024;
    static constexpr qint64 Interval = 16;

    // `record` is the host's record as it stands; it is brought up to date with each file that
    // took its place, with the size and hash of the bytes sent and the time of `sends`. Progress
    // is shown from `done` on, of `total`, as bytes of `sends` are sent.
    FileSending(Transport &host, PublishRecord &record, const std::vector<LocalFile> &sends,
                ProgressMeter &meter, qint64 done, qint64 total);
    ~FileSending();

    // Sends the files, adding each that took its place to the report's; Finish::Stopped when a
    // stop request ended it early.
    Result<Finish> send(PublishReport &report);
    // The bytes of `sends` that took their place, for the progress after it.
    qint64 done() const { return m_done; }

private:
    enum class Keeping { Nothing, Record, Journal };

    void startMore();
    void take(int tag, bool done, PublishReport &report);
    void keepRecordWhenDue();
    void startJournal();
    Status keepAfterStop();
    QByteArray journalOfTheRest() const;
    bool showProgress();

    Transport &m_host;
    PublishRecord &m_record;
    const std::vector<LocalFile> &m_sends;
    ProgressMeter &m_meter;
    qint64 m_done;
    qint64 m_total;
    std::size_t m_next = 0;
    std::map<int, std::unique_ptr<OutgoingFile>> m_underWay; // by the file's index in `sends`
    std::vector<bool> m_placed;
    std::size_t m_placedCount = 0;
    bool m_stopping = false;
    Keeping m_keeping = Keeping::Nothing;
    std::unique_ptr<OutgoingBytes> m_keptBytes; // the record or the journal under way
    QByteArray m_nextJournal;                   // the journal to follow the record under way
    qint64 m_recordSize = 0;
    qint64 m_sinceRecord = 0;
    qint64 m_shownBytes = 0;
};

} // namespace zorbin
