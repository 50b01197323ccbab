#pragma once

#include <QString>

namespace zorbin {

// The control-wide state that the runs and their steps share.
struct RunState
{
    // Full path of the current working database: empty from start-up until the first
    // collection, then the path that collection created; the writers read the items from it.
    QString workDatabase;
    // Set by the stop button; the long steps test it at each progress point and end early.
    bool stopRequested = false;
};

} // namespace zorbin
