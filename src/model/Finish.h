#pragma once

#include <QString>

namespace zorbin {

// How a step or writer that the user can stop ended, when it did not fail. A step learns of a
// stop at its progress points (ProgressMeter); the control alone turns this into the run's
// outcome.
enum class Finish {
    Done,    // it did all its work
    Stopped, // a stop request ended it at a progress point; what it wrote so far stays
};

// What a writer leaves for the user to see, and how it ended.
struct Written
{
    Finish finish = Finish::Done;
    // The first page or the file to show: empty when the catalog has no items, and when a stop
    // left nothing new to show (the writer's own contract says which).
    QString file;
};

} // namespace zorbin
