// The automatic update's schedule on each platform: the systemd units as systemd itself reads
// them (systemd-analyze verify; no user manager runs here), the systemctl commands that install
// and remove them, and the command line schtasks is given on Windows, as text.
#include "platform/CommandRunner.h"
#include "platform/SystemdUserTimer.h"
#include "platform/WindowsTask.h"
#include "testutil/CaseTable.h"
#include "testutil/Platform.h"
#include "testutil/TestFiles.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zorbin;
using namespace zorbin::test;

namespace {

// Records each command as one line and answers with its exit code (0 unless `exitCodes` says
// otherwise) and a complaint when it fails.
class RecordingRunner final : public CommandRunner
{
public:
    Result<Ended> run(const QString &program, const QStringList &arguments) override
    {
        const QString command = (QStringList{program} + arguments).join(u' ');
        commands << command;
        const int exitCode = exitCodes.value(command, 0);
        return Ended{exitCode, exitCode == 0 ? QString() : u"Failed to connect to bus"_qs};
    }

    QStringList commands;
    QMap<QString, int> exitCodes;
};

const ScheduledCommand Update{QString(), {u"update"_qs, u"--scheduled"_qs}};

ScheduleTiming daily(int hour, int minute)
{
    return {ScheduleTiming::Kind::Daily, QTime(hour, minute), 1};
}

ScheduleTiming everyHours(int hours)
{
    return {ScheduleTiming::Kind::EveryHours, {}, hours};
}

// Units that systemd must take: the program's folder name has what a unit file would otherwise
// read as a blank between words, a specifier, a variable or a quote.
const struct
{
    const char *name, *folder;
    ScheduleTiming timing;
    const char *timer; // the [Timer] section's settings
} Units[] = {
    {"daily", "bin", daily(6, 30), "OnCalendar=*-*-* 06:30:00\nPersistent=true\n"},
    {"daily at midnight", "bin", daily(0, 0), "OnCalendar=*-*-* 00:00:00\nPersistent=true\n"},
    {"every 5 hours", "bin", everyHours(5), "OnCalendar=*-*-* 00/5:00:00\nPersistent=true\n"},
    {"a folder with blanks, % and $", "Zorbin 1.0 100% $HOME", daily(23, 59),
     "OnCalendar=*-*-* 23:59:00\nPersistent=true\n"},
    {"a folder with a semicolon", "a;b", everyHours(23), "OnCalendar=*-*-* 00/23:00:00\nPersistent=true\n"},
};

// What installing does when one of its systemctl commands fails: the commands run, and whether
// the units stay.
const struct
{
    const char *name, *failing;
    QStringList commands;
    bool installed;
} Installs[] = {
    {"all well",
     "",
     {u"daemon-reload"_qs, u"enable zorbin-update.timer"_qs, u"restart zorbin-update.timer"_qs},
     true},
    {"no user manager",
     "daemon-reload",
     {u"daemon-reload"_qs, u"disable --now zorbin-update.timer"_qs, u"daemon-reload"_qs},
     false},
    {"enabling refused",
     "enable zorbin-update.timer",
     {u"daemon-reload"_qs, u"enable zorbin-update.timer"_qs, u"disable --now zorbin-update.timer"_qs,
      u"daemon-reload"_qs},
     false},
    {"starting refused",
     "restart zorbin-update.timer",
     {u"daemon-reload"_qs, u"enable zorbin-update.timer"_qs, u"restart zorbin-update.timer"_qs,
      u"disable --now zorbin-update.timer"_qs, u"daemon-reload"_qs},
     false},
};

// The command lines schtasks gets, as Windows hands them to it.
const struct
{
    const char *name, *program;
    ScheduleTiming timing;
    const char *commandLine;
} Tasks[] = {
    {"daily, a folder with a blank", "C:\\Program Files\\Zorbin\\zorbin-cli.exe", daily(6, 30),
     "/Create /F /TN Zorbin\\Update /TR \"\\\"C:\\Program Files\\Zorbin\\zorbin-cli.exe\\\" update --scheduled\" "
     "/SC DAILY /ST 06:30"},
    {"every 4 hours, a plain folder", "D:\\Zorbin\\zorbin-cli.exe", everyHours(4),
     "/Create /F /TN Zorbin\\Update /TR \"D:\\Zorbin\\zorbin-cli.exe update --scheduled\" /SC HOURLY /MO 4 /ST "
     "00:00"},
};

// One argument as Windows programs split their command line again.
const struct
{
    const char *name, *argument, *quoted;
} WindowsArguments[] = {
    {"plain", "update", "update"},
    {"empty", "", "\"\""},
    {"a blank", "a b", "\"a b\""},
    {"a tab", "a\tb", "\"a\tb\""},
    {"a quote", "say \"hi\"", "\"say \\\"hi\\\"\""},
    {"backslashes stay when no quote follows", "C:\\dir\\file", "C:\\dir\\file"},
    {"backslashes before a quote doubled", "a\\\"b", "\"a\\\\\\\"b\""},
    {"backslashes at the end of a quoted one doubled", "C:\\my dir\\", "\"C:\\my dir\\\\\""},
};

// What the machine's own runner hands the scheduler for a program it ran, and the message the
// user then reads when the command counts as failed; for a program that cannot be run or does not
// end by itself (exit code -1), the start of the runner's own failure, which names the program.
const struct
{
    const char *name;
    QStringList command; // the program, then its arguments
    int exitCode;
    const char *output, *message;
} SystemCommands[] = {
    {"fails without a word: its exit code",
     {u"sh"_qs, u"-c"_qs, u"exit 4"_qs},
     4,
     "",
     "הפקודה \"sh -c exit 4\" נכשלה: קוד יציאה 4"},
    {"its output and its complaints, in order, blanks around them dropped",
     {u"sh"_qs, u"-c"_qs, u"echo ' out'; sleep 0.1; echo 'err ' >&2; exit 1"_qs},
     1,
     "out\nerr",
     "הפקודה \"sh -c echo ' out'; sleep 0.1; echo 'err ' >&2; exit 1\" נכשלה: out\nerr"},
    {"no such program",
     {u"/nonexistent/systemctl"_qs, u"--user"_qs},
     -1,
     "",
     "לא ניתן להפעיל את /nonexistent/systemctl"},
    {"killed on its way", {u"sh"_qs, u"-c"_qs, u"kill -9 $$"_qs}, -1, "", "sh נקטע"},
};

} // namespace

class ScheduleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void systemdTakesTheUnits_data() { addCaseRows(Units); }
    void systemdTakesTheUnits()
    {
        if (OnWindows)
            QSKIP("systemd is Linux's.");
        const auto &c = fetchCase(Units);
        QTemporaryDir folder;
        const QString programFolder = folder.filePath(QString::fromUtf8(c.folder));
        QVERIFY(QDir().mkpath(programFolder));
        ScheduledCommand command = Update;
        command.program = programFolder + u"/zorbin-cli"_qs;
        QVERIFY(QFile::copy(u"/bin/true"_qs, command.program));
        const QString units = folder.filePath(u"units"_qs);
        QVERIFY(QDir().mkpath(units));
        writeFile(units + u'/' + UpdateServiceName, updateServiceUnit(command).toUtf8());
        writeFile(units + u'/' + UpdateTimerName, updateTimerUnit(c.timing).toUtf8());
        QVERIFY(updateTimerUnit(c.timing).contains(u"\n[Timer]\n"_qs + QString::fromUtf8(c.timer) + u'\n'));

        QProcess verify;
        verify.setProcessChannelMode(QProcess::MergedChannels);
        verify.setWorkingDirectory(units);
        verify.start(u"systemd-analyze"_qs, {u"verify"_qs, u"--man=no"_qs, units + u'/' + UpdateTimerName,
                                             units + u'/' + UpdateServiceName});
        QVERIFY2(verify.waitForFinished(60000), "systemd-analyze (scripts/install-deps.sh installs systemd)");
        const QString said = QString::fromUtf8(verify.readAll());
        QVERIFY2(verify.exitCode() == 0 && !said.contains(UpdateServiceName) &&
                     !said.contains(UpdateTimerName),
                 qPrintable(said));
    }

    // A program whose folder's name systemd refuses is not installed at all.
    void aProgramSystemdRefusesIsNotInstalled()
    {
        QTemporaryDir folder;
        RecordingRunner runner;
        SystemdUserTimer timer(runner, folder.path());
        for (const QString &program : {u"/opt/the \"shop\"/zorbin-cli"_qs, u"/opt/a\\b/zorbin-cli"_qs}) {
            const Status installed = timer.install(daily(6, 30), {program, Update.arguments});
            QVERIFY2(installed.description().contains(u"מירכאות או לוכסן הפוך: "_qs + program),
                     qPrintable(program));
        }
        QCOMPARE(runner.commands, QStringList());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    }

    void installingTheTimer_data() { addCaseRows(Installs); }
    void installingTheTimer()
    {
        const auto &c = fetchCase(Installs);
        QTemporaryDir folder;
        const QString units = folder.filePath(u"systemd/user"_qs);
        RecordingRunner runner;
        if (*c.failing)
            runner.exitCodes[u"systemctl --user "_qs + QLatin1String(c.failing)] = 1;
        SystemdUserTimer timer(runner, units);
        const Status installed = timer.install(daily(6, 30), {u"/usr/bin/zorbin-cli"_qs, Update.arguments});
        QStringList commands = c.commands;
        QCOMPARE(runner.commands,
                 commands.replaceInStrings(QRegularExpression(u"^"_qs), u"systemctl --user "_qs));
        QCOMPARE(installed.isOk(), c.installed);
        if (!installed)
            QCOMPARE(installed.description(),
                     u"הפקודה \"systemctl --user %1\" נכשלה: Failed to connect to bus"_qs.arg(
                         QLatin1String(c.failing)));
        // Nothing of a timer that does not run stays behind.
        QCOMPARE(QDir(units).entryList(QDir::Files),
                 c.installed ? (QStringList{UpdateServiceName, UpdateTimerName}) : QStringList());
        QCOMPARE(readFile(units + u'/' + UpdateServiceName)
                     .contains("ExecStart=/usr/bin/zorbin-cli update --scheduled\n"),
                 c.installed);
    }

    // Turning the schedule off disables the timer and deletes its units; with none installed
    // there is nothing to do. A manager that refuses keeps the units, and says so.
    void removingTheTimer()
    {
        QTemporaryDir folder;
        RecordingRunner runner;
        SystemdUserTimer timer(runner, folder.path());
        QVERIFY(timer.remove().isOk());
        QCOMPARE(runner.commands, QStringList());
        QVERIFY(timer.install(everyHours(2), {u"/usr/bin/zorbin-cli"_qs, Update.arguments}).isOk());
        runner.commands.clear();
        runner.exitCodes[u"systemctl --user disable --now zorbin-update.timer"_qs] = 1;
        QVERIFY(!timer.remove().isOk());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
        runner.exitCodes.clear();
        runner.commands.clear();
        QVERIFY(timer.remove().isOk());
        QCOMPARE(runner.commands, (QStringList{u"systemctl --user disable --now zorbin-update.timer"_qs,
                                               u"systemctl --user daemon-reload"_qs}));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    }

    void theTaskSchedulersCommandLine_data() { addCaseRows(Tasks); }
    void theTaskSchedulersCommandLine()
    {
        const auto &c = fetchCase(Tasks);
        RecordingRunner runner;
        WindowsTask task(runner);
        QVERIFY(task.install(c.timing, {QString::fromUtf8(c.program), Update.arguments}).isOk());
        QCOMPARE(runner.commands.size(), 1);
        QCOMPARE(windowsCommandLine(
                     schtasksCreateArguments(c.timing, {QString::fromUtf8(c.program), Update.arguments})),
                 QString::fromUtf8(c.commandLine));
    }

    // The task is deleted only when schtasks finds it; a refusal names the command.
    void removingTheTask()
    {
        RecordingRunner runner;
        WindowsTask task(runner);
        runner.exitCodes[u"schtasks /Query /TN Zorbin\\Update"_qs] = 1;
        QVERIFY(task.remove().isOk());
        QCOMPARE(runner.commands, QStringList{u"schtasks /Query /TN Zorbin\\Update"_qs});
        runner.exitCodes.clear();
        runner.commands.clear();
        QVERIFY(task.remove().isOk());
        QCOMPARE(runner.commands, (QStringList{u"schtasks /Query /TN Zorbin\\Update"_qs,
                                               u"schtasks /Delete /F /TN Zorbin\\Update"_qs}));
        runner.exitCodes[u"schtasks /Delete /F /TN Zorbin\\Update"_qs] = 5;
        QCOMPARE(task.remove().description(),
                 u"הפקודה \"schtasks /Delete /F /TN Zorbin\\Update\" נכשלה: Failed to connect to bus"_qs);
    }

    // The machine's own runner: the exit code and all that the program printed, or a failure
    // that names the program when it cannot be started or does not end by itself.
    void theSystemsRunnerReportsWhatRan_data() { addCaseRows(SystemCommands); }
    void theSystemsRunnerReportsWhatRan()
    {
        if (OnWindows)
            QSKIP("The commands are the shell's.");
        const auto &c = fetchCase(SystemCommands);
        const auto ended = systemCommandRunner().run(c.command.first(), c.command.mid(1));
        const QString message = QString::fromUtf8(c.message);
        if (c.exitCode < 0) {
            QVERIFY(!ended);
            QVERIFY2(ended.status().description().startsWith(message),
                     qPrintable(ended.status().description()));
            return;
        }
        QVERIFY2(ended, qPrintable(ended.status().description()));
        QCOMPARE(ended->exitCode, c.exitCode);
        QCOMPARE(ended->output, QString::fromUtf8(c.output));
        QCOMPARE(failedCommandText(c.command.first(), c.command.mid(1), ended.value()), message);
    }

    void windowsQuoting_data() { addCaseRows(WindowsArguments); }
    void windowsQuoting()
    {
        const auto &c = fetchCase(WindowsArguments);
        QCOMPARE(windowsCommandLine({QString::fromUtf8(c.argument)}), QString::fromUtf8(c.quoted));
    }
};

QTEST_GUILESS_MAIN(ScheduleTest)
#include "ScheduleTest.moc"
