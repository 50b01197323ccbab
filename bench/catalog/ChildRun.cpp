/*
 * Runs another program as a child process and measures it. Wall time comes from a monotonic clock
 * read before the fork and after the wait. Processor time and peak memory come from the rusage
 * that wait4 fills. The load average reader lets a caller note how busy the machine was around the
 * runs.
 */
#include "ChildRun.h"

#include <QFile>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace zorbin::bench {
namespace {

double now()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    // CLOCK_MONOTONIC is not moved by changes to the system time, so the difference of two
    // readings is an elapsed time.
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

double seconds(const timeval &time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

} // namespace

ChildRun runChild(const QString &program, const QStringList &arguments, const QString &folder,
                  const QString &tmpdir)
{
    // Everything the child needs is made before the fork: after it only calls that are safe
    // between fork and exec.
    std::vector<QByteArray> texts{program.toLocal8Bit()};
    for (const QString &argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    // These pointers point into texts, which must stay unchanged and alive until execv; nothing
    // touches it after this loop.
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const QByteArray directory = folder.toLocal8Bit();
    const QByteArray temporary = tmpdir.toLocal8Bit();

    ChildRun run;
    const double start = now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        setenv("TMPDIR", temporary.constData(), 1);
        // If chdir or execv fails, the child exits with 127, which the parent then reads as the
        // exit code; _exit skips the atexit handlers and stdio buffers copied from the parent.
        if (chdir(directory.constData()) == 0)
            execv(argv[0], argv.data());
        _exit(127);
    }
    // A failed fork or wait returns the default run, whose exitCode of -1 marks it.
    if (child < 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.seconds = now() - start;
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The first space-separated field is the one-minute average; a missing field reads as 0.
    return file.readAll().split(' ').value(0).toDouble();
}

} // namespace zorbin::bench
