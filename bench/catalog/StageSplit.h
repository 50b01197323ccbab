#pragma once

#include <QString>

namespace zorbin::bench {

struct BenchData;

// Seconds on the wall clock and of processor time: all threads of the process, and the run's
// own thread alone. On a machine that others share, the wall clock says little; a stage takes at
// least its own thread's time and half of all threads' time on two cores.
struct Timing
{
    double seconds = 0;
    double cpuSeconds = 0;
    double ownCpuSeconds = 0;
};

// Where the time of one catalog run goes: the run of zorbin-cli catalog, made in this process
// with the same control and stages, each stage timed.
struct StageSplit
{
    Timing startUp;    // the connection and the lists read from the accounting database
    Timing collection; // the working database made and filled
    Timing rows;       // the catalog's rows taken (the last run's output removed beside)
    Timing pictures;   // the pictures copied into the images folder
    Timing pages;      // the catalog query and the pages written
    Timing stylesheet;
    Timing whole; // the start-up and the run, all of it
    Timing query; // measured apart afterwards: the catalog query's rows merely read
};

// One run; TMPDIR is set to `tmpdir` for it. Ends the benchmark when the run fails.
StageSplit splitRun(const BenchData &data, const QString &tmpdir);

} // namespace zorbin::bench
