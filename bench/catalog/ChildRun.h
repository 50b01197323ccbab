#pragma once

#include <QString>
#include <QStringList>

namespace zorbin::bench {

// What one run of another program took, as the kernel counts it.
struct ChildRun
{
    double seconds = 0;    // wall clock, from the start to the end of the process
    double cpuSeconds = 0; // processor time of all its threads, user and system
    double peakMb = 0;     // peak resident memory
    int exitCode = -1;     // -1 when it did not end normally
};

// Runs `program` with `arguments` in `folder`, with TMPDIR set to `tmpdir`, standard output and
// error thrown away, and waits for it.
ChildRun runChild(const QString &program, const QStringList &arguments, const QString &folder,
                  const QString &tmpdir);

// The load average of the last minute, from /proc/loadavg.
double loadAverage();

} // namespace zorbin::bench
