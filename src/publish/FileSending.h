#pragma once

#include "common/Status.h"
#include "model/Finish.h"
#include "publish/LocalSite.h"
#include "publish/OutgoingFiles.h"
#include "publish/PublishRecord.h"
#include "publish/Transport.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace zorbin {

class ProgressMeter;
struct PublishReport;

// The sending of a publishing's new and changed files, as many at once as the transport takes
// (Transport::width()), with the journal and the record on the host kept as they take their place.
//
// First the journal (JournalName) is written with every file of `sends`: a run cut from then on
// leaves the next to send those again. The files go in the order of `sends` (PublishPlan::sends);
// each is written under its temporary name as soon as there is room, and renamed into its place
// only once the journal is in place and every file of the stages before its own (sendingStage())
// is too: no page before the pictures it shows. After every MinimumInterval bytes that took their
// place, and at least Interval times the record's size, the record is written again with them,
// and once it is in place the journal with the files not yet known to be. A stop request, asked
// at each progress point, gives up the files not yet renaming (their temporary files removed);
// the others take their place, and the record and journal are then kept as they stand.
class FileSending
{
public:
    static constexpr qint64 MinimumInterval = 4 * 1024 * 1024;
    static constexpr qint64 Interval = 16;

    // `record` is the host's record as it stands; it is brought up to date with each file that
    // took its place, with the size and hash of the bytes sent and the time of `sends`. Progress
    // is shown of `total`, as bytes of `sends` are sent.
    FileSending(Transport &host, PublishRecord &record, const std::vector<LocalFile> &sends,
                ProgressMeter &meter, qint64 total);
    ~FileSending();

    // Sends the files, adding each that took its place to the report's; Finish::Stopped when a
    // stop request ended it early.
    Result<Finish> send(PublishReport &report);
    // The bytes of `sends` that took their place, for the progress after it.
    qint64 done() const { return m_done; }

private:
    enum class Keeping { Nothing, Record, Journal };

    void startMore();
    void placeReleased();
    void take(const Transport::Ended &ended, PublishReport &report);
    void takePlaced(int index, PublishReport &report);
    void takeKept(const Transport::Ended &ended);
    void keepRecordWhenDue();
    void startKeeping(Keeping keeping, int tag, QByteArray bytes);
    Status keepAfterStop();
    QByteArray journalOfTheRest() const;
    qint64 bytesUnderWay() const;
    bool showProgress();

    Transport &m_host;
    PublishRecord &m_record;
    const std::vector<LocalFile> &m_sends;
    ProgressMeter &m_meter;
    qint64 m_done = 0;
    qint64 m_total;
    std::size_t m_next = 0;
    std::map<int, std::unique_ptr<OutgoingFile>> m_underWay; // by the file's index in `sends`
    std::vector<int> m_written;                              // written, waiting for their turn
    std::array<std::size_t, 3> m_notPlaced{};                // by stage
    std::vector<bool> m_placed;
    std::size_t m_placedCount = 0;
    bool m_journalPlaced = false;
    bool m_stopping = false;
    Keeping m_keeping = Keeping::Nothing;
    std::unique_ptr<OutgoingBytes> m_keptBytes; // the record or the journal under way
    QByteArray m_nextJournal;                   // the journal to follow the record under way
    qint64 m_recordSize = 0;
    qint64 m_sinceRecord = 0;
    qint64 m_shownBytes = 0;
};

} // namespace zorbin
