/*
 * Chooses the scheduler at compile time: the Windows task on Windows, otherwise a systemd user
 * timer.
 */
#include "platform/UpdateScheduler.h"

#include "platform/SystemdUserTimer.h"
#include "platform/WindowsTask.h"

namespace zorbin {

std::unique_ptr<UpdateScheduler> makePlatformUpdateScheduler(CommandRunner &runner)
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsTask>(runner);
#else
    return std::make_unique<SystemdUserTimer>(runner, systemdUserUnitFolder());
#endif
}

} // namespace zorbin
