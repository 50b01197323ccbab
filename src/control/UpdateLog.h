#pragma once

#include "common/Status.h"
#include "control/UpdateOutcome.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace zorbin {

// The log of each update, a UTF-8 text file per run in the user's data folder: who started it,
// each stage with its times and how it ended, the files written, sent and removed, and the
// outcome. The last KeptUpdateLogs runs are kept.

inline constexpr int KeptUpdateLogs = 30;

// Where the logs are: "updates" in the user's data folder (userDataFolder()).
QString updateLogFolder();

// Writes the log of an update that started at `started` into `folder` (made when missing), as
// "update-<start in UTC>.log", then removes the oldest logs beyond KeptUpdateLogs. A failure
// names the file.
Status writeUpdateLog(const QString &folder, const UpdateRequest &request, const QDateTime &started,
                      const UpdateOutcome &outcome);

// The last update the schedule started, as its log tells it.
struct LoggedUpdate
{
    QDateTime started; // in local time
    QString outcome;   // the log's word: "complete", "unchanged", "failed", "stopped", "no items", "declined"
    QString message;   // what failed; empty otherwise
};
std::optional<LoggedUpdate> lastScheduledUpdate(const QString &folder);

// What the settings page says of it: when it ran and how it ended, or that none has run yet.
QString lastScheduledUpdateText(const std::optional<LoggedUpdate> &update);

} // namespace zorbin
