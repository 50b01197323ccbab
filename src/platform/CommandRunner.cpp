/*
 * Runs system programs through QProcess, with standard output and standard error merged. Each run
 * waits up to a minute to start and another minute to finish. On Windows the arguments go to the
 * program as the one command line that windowsCommandLine quotes. failedCommandText words a
 * finished run for a message.
 */
#include "platform/CommandRunner.h"

#include <QProcess>

namespace zorbin {
namespace {

constexpr int MostMilliseconds = 60'000;

class SystemCommandRunner final : public CommandRunner
{
public:
    Result<Ended> run(const QString &program, const QStringList &arguments) override
    {
        QProcess process;
        // Merged, so readAll returns both streams in the order the program printed them.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setProgram(program);
#ifdef Q_OS_WIN
        // Passed as written, so the program receives exactly the line windowsCommandLine built,
        // which is the line a test reads.
        process.setNativeArguments(windowsCommandLine(arguments));
#else
        process.setArguments(arguments);
#endif
        process.start(QIODevice::ReadOnly);
        if (!process.waitForStarted(MostMilliseconds))
            return Status::fault(
                QStringLiteral("לא ניתן להפעיל את %1: %2").arg(program, process.errorString()));
        if (!process.waitForFinished(MostMilliseconds)) {
            // After the timeout the process is killed and waited on again before the QProcess goes
            // out of scope.
            process.kill();
            process.waitForFinished();
            return Status::fault(QStringLiteral("%1 לא הסתיים תוך דקה.").arg(program));
        }
        // A crash fails here, but a nonzero exit code does not: it comes back in Ended for the
        // caller to judge.
        if (process.exitStatus() != QProcess::NormalExit)
            return Status::fault(QStringLiteral("%1 נקטע: %2").arg(program, process.errorString()));
        return Ended{process.exitCode(), QString::fromLocal8Bit(process.readAll()).trimmed()};
    }
};

QString quotedForWindows(const QString &argument)
{
    // A plain argument goes through unquoted; an empty one still needs quotes so that it is not
    // lost.
    if (!argument.isEmpty() && !argument.contains(QLatin1Char(' ')) &&
        !argument.contains(QLatin1Char('\t')) && !argument.contains(QLatin1Char('"')))
        return argument;
    QString quoted = QStringLiteral("\"");
    qsizetype backslashes = 0;
    // For a\"b: 'a' is added, the backslash is counted, and the quote gets 1*2+1 = 3 backslashes
    // before it, giving "a\\\"b".
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them.
        quoted += QString(c == QLatin1Char('"') ? backslashes * 2 + 1 : backslashes, QLatin1Char('\\'));
        quoted += c;
        backslashes = 0;
    }
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    return quoted + QLatin1Char('"');
}

} // namespace

CommandRunner &systemCommandRunner()
{
    // One runner for the whole process, made on the first call.
    static SystemCommandRunner runner;
    return runner;
}

QString windowsCommandLine(const QStringList &arguments)
{
    QStringList quoted;
    for (const QString &argument : arguments)
        quoted << quotedForWindows(argument);
    return quoted.join(QLatin1Char(' '));
}

QString failedCommandText(const QString &program, const QStringList &arguments,
                          const CommandRunner::Ended &ended)
{
    // Joined with plain spaces, unquoted, for reading rather than for running again.
    const QString command = (QStringList{program} + arguments).join(QLatin1Char(' '));
    const QString said =
        ended.output.isEmpty() ? QStringLiteral("קוד יציאה %1").arg(ended.exitCode) : ended.output;
    return QStringLiteral("הפקודה \"%1\" נכשלה: %2").arg(command, said);
}

} // namespace zorbin
