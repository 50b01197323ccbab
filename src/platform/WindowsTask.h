#pragma once

#include "platform/UpdateScheduler.h"

namespace zorbin {

// The update as a task of the user's in the Windows Task Scheduler, made and deleted with
// schtasks. The task runs as the user who made it, while that user is logged in.
class WindowsTask final : public UpdateScheduler
{
public:
    // `runner` must outlive the scheduler.
    explicit WindowsTask(CommandRunner &runner);

    Status install(const ScheduleTiming &timing, const ScheduledCommand &command) override;
    Status remove() override;

private:
    CommandRunner &m_runner;
};

// The task's name in the Task Scheduler: the folder "Zorbin", the task "Update".
inline const QString UpdateTaskName = QStringLiteral("Zorbin\\Update");

// What schtasks is given to make the task, replacing one of its name: the command line it runs
// (/TR, the program in Windows' own form and quoted when it holds a blank), and the timing: daily
// at a time (/SC DAILY /ST HH:MM) or every so many hours from midnight (/SC HOURLY /MO N
// /ST 00:00), so that making the task again postpones nothing.
QStringList schtasksCreateArguments(const ScheduleTiming &timing, const ScheduledCommand &command);
// What schtasks is given to ask whether the task is there, and to delete it.
QStringList schtasksQueryArguments();
QStringList schtasksDeleteArguments();

} // namespace zorbin
