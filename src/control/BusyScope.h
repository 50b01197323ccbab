#pragma once

// For the files that define CatalogControl's runs only.
#include "control/CatalogControl.h"
#include "control/RunLock.h"
#include "model/UserPort.h"

#include <chrono>

namespace zorbin {

// Marks a run in progress for its whole length, whichever way it ends, and holds the user's run
// lock (RunLock) for it: the run goes on only when claimed() succeeds.
class CatalogControl::BusyScope
{
public:
    // `wait`: how long to wait for another run of the user's to end.
    explicit BusyScope(CatalogControl &control, std::chrono::milliseconds wait = {})
        : m_control(control), m_lock(RunLock::acquire(wait))
    {
        m_control.m_running = true;
        m_control.m_user.setBusy(true);
    }
    ~BusyScope()
    {
        m_control.m_running = false;
        m_control.m_user.setBusy(false);
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

    // Success when the run holds the lock; otherwise why it may not run, for the run to tell.
    const Status &claimed() const { return m_lock.status(); }

private:
    CatalogControl &m_control;
    Result<std::unique_ptr<RunLock>> m_lock;
};

} // namespace zorbin
