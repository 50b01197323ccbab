#pragma once

#include "common/Status.h"

#include <QString>
#include <QStringList>

namespace zorbin {

// Runs a program of the system to its end: the scheduler's own tools (systemctl, schtasks). A
// test puts a recording runner in its place.
class CommandRunner
{
public:
    struct Ended
    {
        int exitCode = 0;
        QString output; // standard output and standard error, as the program printed them
    };

    virtual ~CommandRunner() = default;
    // Fails, naming the program, when it cannot be started or does not end within a minute.
    virtual Result<Ended> run(const QString &program, const QStringList &arguments) = 0;
};

// The machine's own. On Windows the arguments reach the program as windowsCommandLine() quotes
// them, so that the command line a test reads is the one that runs.
CommandRunner &systemCommandRunner();

// `arguments` quoted into one command line as Windows programs split it again (the rules of
// CommandLineToArgvW): an argument with a blank or a quote, or an empty one, between double
// quotes, a quote inside it escaped with a backslash, and the backslashes before a quote doubled.
QString windowsCommandLine(const QStringList &arguments);

// The text of a run that failed, for a message: the program and its arguments as typed, then
// what it printed (or its exit code when it printed nothing).
QString failedCommandText(const QString &program, const QStringList &arguments,
                          const CommandRunner::Ended &ended);

} // namespace zorbin
