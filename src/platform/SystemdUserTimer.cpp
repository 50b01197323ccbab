/*
 * Installs and removes the scheduled update as two systemd user units. install first refuses a
 * program path that systemd cannot run. It then writes the service and timer files into the unit
 * folder and runs daemon-reload, enable and restart. It stops at the first failure and, on one,
 * undoes the whole installation. remove disables and stops the timer when its file exists, deletes
 * both files, then reloads. Each systemctl call carries --user and fails on a nonzero exit code,
 * with a text naming the command.
 */
#include "platform/SystemdUserTimer.h"

#include "platform/CommandRunner.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace zorbin {
namespace {

const QString Systemctl = QStringLiteral("systemctl");

// Heads both unit files, so that a user who opens one learns that the program rewrites and removes
// it.
const char *const UnitHeading =
    "# Written by Zorbin when its settings were saved with an automatic update, and\n"
    "# removed when that is turned off: a change made here lasts until the next save.\n";

// Characters systemd refuses in the name of the program it runs, however it is quoted.
const QString RefusedInProgram = QStringLiteral("\"'\\");

// One word of a command line as systemd splits it: specifiers written out (and in an argument
// variables too: the program's name is not expanded), and quotes around a word that has blanks,
// quotes, backslashes or nothing in it.
QString systemdWord(QString word, bool program = false)
{
    // systemd expands %-specifiers in the whole ExecStart line, so '%' is always doubled. '$' is
    // doubled only in arguments, since the program name is not variable-expanded: the argument
    // "50%$" becomes "50%%$$".
    word.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (!program)
        word.replace(QLatin1Char('$'), QStringLiteral("$$"));
    static const QString special = QStringLiteral(" \t\"'\\;");
    // An empty word is quoted, or it would vanish from the command line.
    const bool plain = !word.isEmpty() &&
                       std::none_of(word.cbegin(), word.cend(), [](QChar c) { return special.contains(c); });
    if (plain)
        return word;
    // Backslashes are escaped before quotes, so the backslash added for a quote is not doubled
    // again: a"b becomes "a\"b".
    word.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + word + QLatin1Char('"');
}

Status writeText(const QString &path, const QString &text)
{
    // QSaveFile writes to a temporary file and renames it at commit, so a failed write leaves an
    // existing unit as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return Status::fault(QStringLiteral("לא ניתן לכתוב את הקובץ %1: %2")
                                 .arg(QDir::toNativeSeparators(path), file.errorString()));
    return Status::ok();
}

} // namespace

SystemdUserTimer::SystemdUserTimer(CommandRunner &runner, QString unitFolder)
    : m_runner(runner), m_folder(std::move(unitFolder))
{}

QString systemdUserUnitFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/systemd/user");
}

QString updateServiceUnit(const ScheduledCommand &command)
{
    // Only the first word is treated as the program, so a '$' in its path stays single.
    QStringList words{systemdWord(command.program, true)};
    for (const QString &argument : command.arguments)
        words << systemdWord(argument);
    return QLatin1String(UnitHeading) +
           QStringLiteral("[Unit]\n"
                          "Description=Zorbin: the product catalog brought up to date\n"
                          "\n"
                          "[Service]\n"
                          "Type=oneshot\n"
                          "Environment=QT_QPA_PLATFORM=offscreen\n"
                          "Nice=10\n"
                          "ExecStart=%1\n")
               .arg(words.join(QLatin1Char(' ')));
}

QString updateTimerUnit(const ScheduleTiming &timing)
{
    // Times of the clock, not counted from the timer's start: installing the same schedule again
    // (each save of the settings) postpones nothing.
    const QString time = timing.kind == ScheduleTiming::Kind::Daily
                             ? timing.at.toString(u"HH:mm:00")
                             : QStringLiteral("00/%1:00:00").arg(timing.hours);
    // "00/5:00:00" for 5 hours fires at 00, 05, 10, 15 and 20 o'clock. Persistent=true runs a
    // missed time when the manager starts again.
    const QString when = QStringLiteral("OnCalendar=*-*-* %1\nPersistent=true\n").arg(time);
    return QLatin1String(UnitHeading) +
           QStringLiteral("[Unit]\n"
                          "Description=Zorbin: the product catalog brought up to date on its schedule\n"
                          "\n"
                          "[Timer]\n") +
           when + QStringLiteral("\n[Install]\nWantedBy=timers.target\n");
}

Status SystemdUserTimer::systemctl(const QStringList &arguments)
{
    // --user addresses the user's own manager rather than the system's, so no administrator rights
    // are needed.
    const QStringList all = QStringList{QStringLiteral("--user")} + arguments;
    const Result<CommandRunner::Ended> ended = m_runner.run(Systemctl, all);
    if (!ended)
        return ended.status();
    if (ended->exitCode != 0)
        return Status::fault(failedCommandText(Systemctl, all, ended.value()));
    return Status::ok();
}

Status SystemdUserTimer::writeUnits(const ScheduleTiming &timing, const ScheduledCommand &command)
{
    if (!QDir().mkpath(m_folder))
        return Status::fault(
            QStringLiteral("לא ניתן ליצור את התיקייה %1.").arg(QDir::toNativeSeparators(m_folder)));
    if (Status written = writeText(m_folder + u'/' + UpdateServiceName, updateServiceUnit(command)); !written)
        return written;
    return writeText(m_folder + u'/' + UpdateTimerName, updateTimerUnit(timing));
}

bool SystemdUserTimer::deleteUnits()
{
    bool deleted = true;
    // Both files are tried even when the first cannot be removed, so one failure does not keep the
    // other.
    for (const QString &name : {UpdateTimerName, UpdateServiceName}) {
        QFile unit(m_folder + u'/' + name);
        if (unit.exists() && !unit.remove())
            deleted = false;
    }
    return deleted;
}

Status SystemdUserTimer::install(const ScheduleTiming &timing, const ScheduledCommand &command)
{
    // Control characters are refused as well, along with quotes and backslashes.
    if (std::any_of(command.program.cbegin(), command.program.cend(), [](QChar c) {
            return RefusedInProgram.contains(c) || c.category() == QChar::Other_Control;
        }))
        return Status::fault(
            QStringLiteral("systemd אינו מריץ תוכנה שבשם התיקייה שלה יש מירכאות או לוכסן הפוך: %1. "
                           "יש להתקין את זורבין בתיקייה אחרת.")
                .arg(command.program));
    Status installed = writeUnits(timing, command);
    // A timer that is running keeps its old times until it is started again.
    for (const QStringList &step : {QStringList{QStringLiteral("daemon-reload")},
                                    QStringList{QStringLiteral("enable"), UpdateTimerName},
                                    QStringList{QStringLiteral("restart"), UpdateTimerName}}) {
        // The loop stops at the first failed step; installed carries that failure out of it.
        if (!installed)
            break;
        installed = systemctl(step);
    }
    if (installed)
        return installed;
    // Nothing of a task that does not run stays behind to be taken for one that does.
    (void)systemctl({QStringLiteral("disable"), QStringLiteral("--now"), UpdateTimerName});
    // The cleanup's own results are ignored, so the caller sees the failure that stopped the
    // installation.
    deleteUnits();
    (void)systemctl({QStringLiteral("daemon-reload")});
    return installed;
}

Status SystemdUserTimer::remove()
{
    // With neither file present nothing is installed, and no systemctl call is made at all.
    const bool timer = QFile::exists(m_folder + u'/' + UpdateTimerName);
    if (!timer && !QFile::exists(m_folder + u'/' + UpdateServiceName))
        return Status::ok();
    if (timer) {
        // Only a timer whose file exists is disabled; a lone service file is just deleted.
        if (Status disabled =
                systemctl({QStringLiteral("disable"), QStringLiteral("--now"), UpdateTimerName});
            !disabled)
            return disabled;
    }
    if (!deleteUnits())
        return Status::fault(QStringLiteral("לא ניתן למחוק את קובצי העדכון האוטומטי %1 בתיקייה %2.")
                                 .arg(UpdateTimerName + QStringLiteral(", ") + UpdateServiceName,
                                      QDir::toNativeSeparators(m_folder)));
    return systemctl({QStringLiteral("daemon-reload")});
}

} // namespace zorbin
