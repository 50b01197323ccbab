#pragma once

#include "common/Status.h"

#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>

namespace zorbin {

class CommandRunner;

// When a scheduled command runs, in the machine's local time.
struct ScheduleTiming
{
    enum class Kind { Daily, EveryHours };

    Kind kind = Kind::Daily;
    QTime at;      // Daily: the time of day (hours and minutes)
    int hours = 1; // EveryHours: from one run to the next, 1 to 23, counted from midnight (at
                   // 00:00, 05:00, ... 20:00 for 5: the day's last gap may be shorter)
};

// What a schedule runs: a program (a full path) and its arguments.
struct ScheduledCommand
{
    QString program;
    QStringList arguments;
};

// The scheduler of the user's own tasks on this platform, holding the one task of the program:
// the update. The task runs as the user, with the user's settings, while the user is logged in
// (see docs/updating.md for runs without a login).
class UpdateScheduler
{
public:
    virtual ~UpdateScheduler() = default;

    // Installs the task to run `command` at `timing`, in place of one installed before. A
    // failure names the tool's command and what it said; nothing of the new task stays then.
    virtual Status install(const ScheduleTiming &timing, const ScheduledCommand &command) = 0;
    // Removes the task; nothing to do when there is none.
    virtual Status remove() = 0;
};

// The platform's scheduler: a task of the Task Scheduler (schtasks) on Windows, a timer of the
// user's systemd manager (systemctl --user) elsewhere, each run through `runner`, which must
// outlive it.
std::unique_ptr<UpdateScheduler> makePlatformUpdateScheduler(CommandRunner &runner);

} // namespace zorbin
