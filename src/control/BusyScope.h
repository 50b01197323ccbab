#pragma once

// For the files that define CatalogControl's runs only.
#include "control/CatalogControl.h"
#include "model/UserPort.h"

namespace zorbin {

// Marks a run in progress for its whole length, whichever way it ends.
class CatalogControl::BusyScope
{
public:
    explicit BusyScope(CatalogControl &control) : m_control(control)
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

private:
    CatalogControl &m_control;
};

} // namespace zorbin
