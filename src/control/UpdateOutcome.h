#pragma once

#include "control/RunOutcome.h"
#include "publish/Publisher.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <vector>

namespace zorbin {

// What an update is asked to do (zorbin-cli update).
struct UpdateRequest
{
    // Collect, and tell what would be written and sent: the web catalog and the PDF are written
    // into a temporary folder that goes at the end, nothing is sent and no record is kept.
    bool dryRun = false;
    // The schedule started it: its log says so, and the settings page shows the last such run.
    bool scheduled = false;
    // How long to wait for another run of the user's to end (RunLock) before giving up.
    std::chrono::milliseconds waitForOtherRun{0};
};

// The stages of an update, in their order.
enum class UpdateStage { Collection, WebCatalog, Pdf, Publishing };

// How one stage of an update went.
struct StageReport
{
    enum class Ending {
        Done,
        Failed,  // the fault was told; `message` holds it
        Stopped, // a stop request ended it
        Skipped, // it did not run: a stage it needs failed, or publishing is not set up (`message`)
    };

    UpdateStage stage = UpdateStage::Collection;
    Ending ending = Ending::Done;
    QDateTime started;
    QDateTime ended;
    QString message;
};

// How an update ended. run.ending is Complete also when nothing had changed, Failed when a
// stage failed (run.message says which) or the update could not start, NoItems when the catalog
// has none (nothing was written or sent), Declined when a run of this control was going on.
struct UpdateOutcome
{
    RunOutcome run;
    bool unchanged = false;          // nothing changed since the last update: nothing was written or sent
    std::vector<StageReport> stages; // those that ran or were skipped, in order
    QStringList written;             // full paths: the web catalog's first page, the PDF and the
                                     // PDFs per section (a dry run: none)
    PublishReport published;         // what was sent and removed (a dry run: would be)
    QString unknownHostKey;          // publishing stopped at an SSH key known_hosts lacks: its fingerprint
};

} // namespace zorbin
