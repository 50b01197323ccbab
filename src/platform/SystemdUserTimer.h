#pragma once

#include "platform/UpdateScheduler.h"

namespace zorbin {

// The update as units of the user's systemd manager: "zorbin-update.service" runs the command
// once, "zorbin-update.timer" starts it at the timing. Both are written into `unitFolder` and the
// timer is enabled and started with systemctl --user, so that it starts with the user's manager
// after a restart too; removing disables it and deletes both files.
class SystemdUserTimer final : public UpdateScheduler
{
public:
    // `runner` must outlive the scheduler.
    SystemdUserTimer(CommandRunner &runner, QString unitFolder);

    Status install(const ScheduleTiming &timing, const ScheduledCommand &command) override;
    Status remove() override;

private:
    Status systemctl(const QStringList &arguments);
    Status writeUnits(const ScheduleTiming &timing, const ScheduledCommand &command);
    // Deletes both unit files; false when one stays.
    bool deleteUnits();

    CommandRunner &m_runner;
    QString m_folder;
};

inline const QString UpdateServiceName = QStringLiteral("zorbin-update.service");
inline const QString UpdateTimerName = QStringLiteral("zorbin-update.timer");

// Where the user's own units live: "systemd/user" in XDG_CONFIG_HOME (~/.config).
QString systemdUserUnitFolder();

// The service unit: a oneshot run of `command` at a lower priority, with Qt drawing off screen
// (the PDF needs no display, and one that is gone must not stop the run).
QString updateServiceUnit(const ScheduledCommand &command);
// The timer unit: daily at a time, or every so many hours from midnight; a run missed while
// the machine was off (or the user's manager not running) runs when it starts again.
QString updateTimerUnit(const ScheduleTiming &timing);

} // namespace zorbin
