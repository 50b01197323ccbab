#pragma once

#include "common/Status.h"
#include "control/CatalogStages.h"
#include "control/RunOutcome.h"
#include "control/UpdateOutcome.h"
#include "model/CatalogSettings.h"
#include "model/ConnectionParams.h"
#include "model/RunContext.h"
#include "model/RunState.h"
#include "model/SettingsPersistence.h"
#include "platform/UpdateScheduler.h"

#include <functional>
#include <memory>

namespace zorbin {

class FileSystem;
class SettingsStore;
class UserPort;

// How a publishing ended: the run's outcome, what was sent and removed (a dry run: would be),
// and the fingerprint of the SSH server key it stopped at because known_hosts lacks it.
struct PublishOutcome
{
    RunOutcome run;
    PublishReport report;
    QString unknownHostKey;
};

// The catalog control without its widgets: the options, the connection parameters and the run
// state, the start-up, the runs and the stop request. The control alone decides, for every
// failure of a stage, whether the run warns and goes on or ends, and tells the user; the front
// ends (the settings page, the command line) forward the user's commands and read the outcome.
//
// Runs are synchronous; they yield to the host through the UserPort at their progress points.
// While one runs, another start is refused and the host is told to disable its buttons.
class CatalogControl
{
public:
    // `user`, `store` and `files` must outlive the control.
    CatalogControl(UserPort &user, SettingsStore &store, FileSystem &files,
                   std::unique_ptr<CatalogStages> stages);
    ~CatalogControl();
    CatalogControl(const CatalogControl &) = delete;
    CatalogControl &operator=(const CatalogControl &) = delete;

    CatalogSettings &settings() { return m_settings; }
    ConnectionParams &connection() { return m_connection; }
    RunState &runState() { return m_state; }
    RunContext &context() { return m_context; }
    SettingsStore &store() { return m_store; }
    SettingsPersistence &persistence() { return m_persistence; }
    bool isRunning() const { return m_running; }

    // Start-up: the connection, the lists from the accounting database, the stored options.
    // Each step runs even when an earlier one failed, and none shows a message.
    void startUp();
    // Writes the options and the line formats to the store, then installs, changes or removes
    // the automatic update as they say (when the control has a scheduler); a failure is told to
    // the user and returned. While a run is in progress nothing is written, and the user is told so.
    Status saveSettings();
    // The scheduler of the automatic update and the command it runs (UpdateScheduling.cpp);
    // without one, the default, saving leaves the schedule alone. Program.h sets the platform's.
    void setUpdateScheduler(std::unique_ptr<UpdateScheduler> scheduler, const ScheduledCommand &command);
    // Sets the stop request and yields once; the step that runs ends at its next progress point.
    void requestStop();
    // The items marked by hand in the working database the last collection left (the command
    // line's --use-marked); no collection runs before the output.
    void useLastCollection();

    // The catalog: asks, then makeCatalog().
    RunOutcome askAndMakeCatalog();
    // The item list: asks whether to collect again when the items are marked by hand, then makeList().
    RunOutcome askAndMakeList();

    // Collects unless the items are marked by hand, writes the catalog and opens its first page.
    RunOutcome makeCatalog();
    // The catalog as a PDF: asks, then makePdf() with the window's choices (on A4 paper) into the
    // output folder.
    RunOutcome askAndMakePdf(PdfChoices choices);
    // Collects unless the items are marked by hand, writes the catalog as a PDF into `file`
    // (empty: PdfFileName in the output folder), with a file per section beside it when chosen,
    // and opens it.
    RunOutcome makePdf(PdfChoices choices, const QString &file = {});
    // The web catalog: asks, then makeSite() into the output folder.
    RunOutcome askAndMakeSite();
    // Collects unless the items are marked by hand, writes the web catalog into `folder`
    // (empty: SiteFolderName in the output folder) and opens its first page.
    RunOutcome makeSite(const QString &folder = {});
    // Collects when asked to, writes the item list and opens it.
    RunOutcome makeList(bool collectAnew);
    // A collection on its own.
    RunOutcome collectItems();

    // Publishing: asks, then publish() with the last web catalog and PDF; when the host's SSH
    // key is not known, shows its fingerprint, offers to trust it, and publishes again if so.
    RunOutcome askAndPublish();
    // Sends request.siteFolder (empty: SiteFolderName in the output folder, which must hold a
    // web catalog) and request.pdf (empty: PdfFileName there, when there is one) to the host of
    // the settings. Nothing is collected or written. Every fault is told.
    PublishOutcome publish(PublishRequest request);
    // The update (UpdateRun.cpp): the collection, then the web catalog and the PDF from it, then
    // publishing what changed, with a status line per stage; a stage that fails stops those that
    // need it (publishing needs the web catalog, not the PDF). When what the outputs would hold
    // is what the last update left (UpdateRecord.h), nothing is written or sent. The items are
    // collected anew (never the marked ones); nothing is shown. The run's log is written
    // (UpdateLog.h); every message goes through the user port.
    UpdateOutcome update(const UpdateRequest &request);

    // Before the user marks items by hand: from now on the runs use the marked items; the items
    // are collected when no collection ran yet or the user asks to collect them again. The
    // outcome's file is the working database to mark the items in (empty when there is none).
    RunOutcome prepareMarking();

private:
    class BusyScope;
    class UpdateRun;

    // The collection of a run: nothing when it may go on (a failed step was told and noted in
    // `outcome`), the outcome that ends the run otherwise.
    std::optional<RunOutcome> collect(RunOutcome &outcome);
    // The road every form of the catalog takes: the grid checked before anything is touched,
    // the items collected unless they are marked by hand, the stop request cleared, and then
    // `write`, given the outcome so far, with the working database there.
    RunOutcome makeCatalogWith(const std::function<RunOutcome(RunOutcome)> &write);
    RunOutcome writeCatalog(RunOutcome outcome);
    RunOutcome writePdf(RunOutcome outcome, PdfChoices choices, const QString &file);
    RunOutcome writeSite(RunOutcome outcome, const QString &folder);
    // publish(), telling a fault at an unknown SSH host key only when `tellUnknownKey`.
    PublishOutcome runPublishing(PublishRequest request, bool tellUnknownKey);
    // The sending of a publishing whose site and PDF are there: its fault told (at an unknown
    // SSH host key only when `tellUnknownKey`), what it did in the status line.
    PublishOutcome sendCatalog(const PublishRequest &request, bool tellUnknownKey);
    // What keeps the settings from making a catalog (the grid); a VAT rate that cannot be read is
    // told as a warning, and the run goes on with 18 %.
    Status checkSettingsForRun();
    // Tells the user that the product feed left out `leftOut` items (nothing when none).
    void tellLeftOutOfFeed(long long leftOut);
    // Installs or removes the automatic update as the settings say; the failure told.
    Status applyUpdateSchedule();
    // `given`, or `name` in the output folder, which is made when it is missing.
    Result<QString> inOutputFolder(const QString &given, const QString &name);
    // The one place where how a step or writer finished becomes the run's outcome: a stop makes
    // a complete run a stopped one (a partial one stays partial).
    static void note(Finish finish, RunOutcome &outcome);
    // Ends a run after its writer: what it wrote is shown, also when a stop cut it short; a
    // stopped writer that left nothing new shows nothing; no file otherwise means no items.
    RunOutcome ended(const Written &written, RunOutcome outcome);
    // The catalog query had no rows: the user is told, and nothing is shown.
    RunOutcome noItems(RunOutcome outcome);
    RunOutcome fail(const Status &status);
    RunOutcome show(const QString &file, RunOutcome outcome);

    UserPort &m_user;
    SettingsStore &m_store;
    FileSystem &m_files;
    CatalogSettings m_settings;
    ConnectionParams m_connection;
    RunState m_state;
    RunContext m_context;
    SettingsPersistence m_persistence;
    std::unique_ptr<CatalogStages> m_stages;
    std::unique_ptr<UpdateScheduler> m_scheduler;
    ScheduledCommand m_updateCommand;
    bool m_running = false;
};

} // namespace zorbin
