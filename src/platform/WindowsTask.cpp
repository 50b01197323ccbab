/*
 * Builds schtasks argument lists and runs them through a CommandRunner to create or delete the
 * update task. install() runs one /Create, whose /F replaces a task of the same name. remove()
 * queries the task first and deletes it only when the query succeeds. A runner failure passes its
 * status through, and a nonzero exit becomes a fault made with failedCommandText.
 */
#include "platform/WindowsTask.h"

#include "platform/CommandRunner.h"

#include <QDir>

namespace zorbin {
namespace {

const QString Schtasks = QStringLiteral("schtasks");

} // namespace

WindowsTask::WindowsTask(CommandRunner &runner) : m_runner(runner) {}

QStringList schtasksCreateArguments(const ScheduleTiming &timing, const ScheduledCommand &command)
{
    // The program, in native separators, and its arguments become the single command line given to
    // /TR.
    const QString runs =
        windowsCommandLine(QStringList{QDir::toNativeSeparators(command.program)} + command.arguments);
    QStringList arguments{QStringLiteral("/Create"), QStringLiteral("/F"),
                          QStringLiteral("/TN"),     UpdateTaskName,
                          QStringLiteral("/TR"),     runs};
    // Any kind other than Daily is scheduled hourly, every timing.hours hours from midnight.
    if (timing.kind == ScheduleTiming::Kind::Daily)
        arguments << QStringLiteral("/SC") << QStringLiteral("DAILY") << QStringLiteral("/ST")
                  << timing.at.toString(u"HH:mm");
    else
        arguments << QStringLiteral("/SC") << QStringLiteral("HOURLY") << QStringLiteral("/MO")
                  << QString::number(timing.hours) << QStringLiteral("/ST") << QStringLiteral("00:00");
    return arguments;
}

QStringList schtasksQueryArguments()
{
    return {QStringLiteral("/Query"), QStringLiteral("/TN"), UpdateTaskName};
}

QStringList schtasksDeleteArguments()
{
    return {QStringLiteral("/Delete"), QStringLiteral("/F"), QStringLiteral("/TN"), UpdateTaskName};
}

Status WindowsTask::install(const ScheduleTiming &timing, const ScheduledCommand &command)
{
    const QStringList arguments = schtasksCreateArguments(timing, command);
    const Result<CommandRunner::Ended> ended = m_runner.run(Schtasks, arguments);
    if (!ended)
        return ended.status();
    if (ended->exitCode != 0)
        return Status::fault(failedCommandText(Schtasks, arguments, ended.value()));
    return Status::ok();
}

Status WindowsTask::remove()
{
    // schtasks fails to delete a task that is not there: asked first.
    const Result<CommandRunner::Ended> found = m_runner.run(Schtasks, schtasksQueryArguments());
    if (!found)
        return found.status();
    // A nonzero exit from the query is taken to mean no task, and removing then succeeds without
    // deleting.
    if (found->exitCode != 0)
        return Status::ok();
    const Result<CommandRunner::Ended> ended = m_runner.run(Schtasks, schtasksDeleteArguments());
    if (!ended)
        return ended.status();
    if (ended->exitCode != 0)
        return Status::fault(failedCommandText(Schtasks, schtasksDeleteArguments(), ended.value()));
    return Status::ok();
}

} // namespace zorbin
