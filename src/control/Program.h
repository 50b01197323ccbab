#pragma once

#include "control/CatalogControl.h"

#include <memory>

namespace zorbin {

class SettingsStore;
class UserPort;

// Sets the process up for the runs before any database is opened; the first call in main().
void prepareProcess();

// What the automatic update runs: "zorbin-cli update --scheduled", the command-line program
// beside this one (or on the PATH; an empty program when there is none).
ScheduledCommand updateCommand();

// The catalog control of a program, with the stages of a real run (the accounting database,
// the working database, the writers), the platform's file system and the platform's scheduler
// of the automatic update. Both programs build their
// control here and hand it to their front end. `user` and `store` must outlive the control.
std::unique_ptr<CatalogControl> assembleControl(UserPort &user, SettingsStore &store);

} // namespace zorbin
