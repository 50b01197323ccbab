// The automatic update's schedule, installed when the settings are saved (CatalogControl.h).
#include "control/CatalogControl.h"
#include "model/UpdateSchedule.h"
#include "model/UserPort.h"

namespace zorbin {

void CatalogControl::setUpdateScheduler(std::unique_ptr<UpdateScheduler> scheduler,
                                        const ScheduledCommand &command)
{
    m_scheduler = std::move(scheduler);
    m_updateCommand = command;
}

Status CatalogControl::applyUpdateSchedule()
{
    if (!m_scheduler)
        return Status::ok();
    const std::optional<UpdateSchedule> schedule = m_settings.updateSchedule;
    Status applied;
    if (!schedule || *schedule == UpdateSchedule::Off) {
        if (applied = m_scheduler->remove(); !applied)
            applied = Status::fault(
                QStringLiteral("ההגדרות נשמרו, אך העדכון האוטומטי לא בוטל: %1").arg(applied.description()));
    } else {
        ScheduleTiming timing;
        timing.kind = *schedule == UpdateSchedule::Daily ? ScheduleTiming::Kind::Daily
                                                         : ScheduleTiming::Kind::EveryHours;
        // The save checked both (updateScheduleProblem).
        timing.at = updateTimeOf(m_settings.updateTime).value_or(QTime(6, 0));
        timing.hours = m_settings.updateHours.value_or(LeastUpdateHours);
        if (m_updateCommand.program.isEmpty())
            applied = Status::fault(
                QStringLiteral("ההגדרות נשמרו, אך העדכון האוטומטי לא הותקן: התוכנה zorbin-cli, "
                               "שמריצה אותו, לא נמצאה ליד התוכנה הזו. יש להתקין את זורבין מחדש."));
        else if (applied = m_scheduler->install(timing, m_updateCommand); !applied)
            applied = Status::fault(
                QStringLiteral("ההגדרות נשמרו, אך העדכון האוטומטי לא הותקן: %1").arg(applied.description()));
    }
    if (!applied)
        m_user.tell(applied.description(), FaultTitle, MessageIcon::Critical);
    return applied;
}

} // namespace zorbin
