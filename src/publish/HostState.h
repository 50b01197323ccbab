#pragma once

#include "common/Status.h"
#include "publish/LocalSite.h"
#include "publish/PublishRecord.h"

#include <QSet>
#include <QStringList>
#include <optional>
#include <vector>

namespace zorbin {

class Transport;

// What the host holds, as far as a publishing needs to know it.
struct HostState
{
    PublishRecord record;               // the host's record as it stands (empty: none, or damaged)
    PublishRecord known;                // the record, with an empty hash for each file of the journal
    std::optional<QStringList> journal; // the journal a cut run left
    QSet<QString> onHost;               // the paths of the files and folders in the folders listed
};

// Reads the host's record and journal and lists the target folder and each folder that the
// record or `local` has a file in. The target folder is made when it is missing, and a record
// that a cut run left under its temporary name is put in its place, unless it is a dry run.
// A damaged record knows nothing (everything is sent again, nothing removed); a damaged
// journal leaves nothing of the record known.
Result<HostState> readHostState(Transport &host, const std::vector<LocalFile> &local, bool dryRun);

} // namespace zorbin
