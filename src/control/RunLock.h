#pragma once

#include "common/Status.h"

#include <QString>
#include <chrono>
#include <memory>

class QLockFile;

namespace zorbin {

// One run at a time for the user: every run of the control (the catalog, the list, the PDF, the
// web catalog, publishing, a collection on its own, the update) writes the same working database
// and output folders, whether it runs in this window, another one, the command line or the
// schedule. The lock is the file "zorbin-run.lock" in the temporary folder, beside the working
// database, held from acquire() until the object is destroyed. A lock left by a program that
// ended without releasing it is taken over.
class RunLock
{
public:
    // The lock, waiting up to `wait` for the run that holds it to end; or a fault in Hebrew that
    // says another run is going on (after a wait: how long it waited, and that the update did
    // not run: only the update waits).
    static Result<std::unique_ptr<RunLock>> acquire(std::chrono::milliseconds wait = {});
    ~RunLock();

    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

    // Where the lock file is.
    static QString path();

private:
    explicit RunLock(std::unique_ptr<QLockFile> file);

    std::unique_ptr<QLockFile> m_file;
};

} // namespace zorbin
