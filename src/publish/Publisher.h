#pragma once

#include "common/Status.h"
#include "model/Finish.h"
#include "publish/LocalSite.h"

#include <QStringList>
#include <vector>

namespace zorbin {

struct RunState;
class Transport;
class UserPort;

// What a publishing did, or would do when it is a dry run.
struct PublishReport
{
    QStringList sent;             // the files sent (a dry run: to send), in the order they took their place
    QStringList removed;          // the files removed (a dry run: to remove) from the host
    qint64 bytesSent = 0;         // the bytes of the files sent (a dry run: to send)
    Finish finish = Finish::Done; // Stopped: a stop request ended the run early
};

// How a publishing goes about it.
struct PublishOptions
{
    bool dryRun = false; // only tell what would be sent and removed; change nothing
    // How a local file is told to be the one on the host. Default: the quick check.
    Comparison comparison = Comparison::QuickCheck;
};

// Makes the host behind `host` hold `local` (listLocalFiles), sending only what changed.
//
// The record on the host (RecordName) says what earlier runs published; the local files are
// compared with it (compareLocalFiles), and new and changed files are sent in the plan's order
// (planPublishing) by FileSending, each under a temporary name and then renamed into place;
// the files of the record that `local` lacks are removed after that, the pages first; the new
// record is written last. Files that no record lists are never touched. While files are sent,
// the journal (JournalName) lists them, and the record is brought up to date as they arrive: a
// run that is cut (a stop, a fault, a lost connection, a crash) leaves a host on which the next
// run sends what is not known to be in place and completes the rest.
//
// A dry run reads the host's record and lists and reports what would be sent and removed,
// changing nothing. Progress follows ProgressMeter over the bytes to send and the files to
// remove; a stop request (state.stopRequested) gives up the files not wholly sent and ends the
// run without removing anything.
Result<PublishReport> publishFiles(Transport &host, std::vector<LocalFile> local, UserPort &user,
                                   const RunState &state, const PublishOptions &options);

} // namespace zorbin
