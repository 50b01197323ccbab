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
    } else if (m_updateCommand.program.isEmpty()) {
        applied =
            Status::fault(QStringLiteral("ההגדרות נשמרו, אך העדכון האוטומטי לא הותקן: התוכנה zorbin-cli, "
                                         "שמריצה אותו, לא נמצאה ליד התוכנה הזו. יש להתקין את זורבין מחדש."));
    } else {
        ScheduleTiming timing;
        // The save checked the field its schedule uses (updateScheduleProblem).
        timing.at = updateTimeOf(m_settings.updateTime).value_or(QTime(6, 0));
        timing.hours = m_settings.updateHours.value_or(LeastUpdateHours);
        if (*schedule == UpdateSchedule::Daily)
            timing.kind = ScheduleTiming::Kind::Daily;
        else
            timing.kind = ScheduleTiming::Kind::EveryHours;
        if (applied = m_scheduler->install(timing, m_updateCommand); !applied)
            applied = Status::fault(
                QStringLiteral("ההגדרות נשמרו, אך העדכון האוטומטי לא הותקן: %1").arg(applied.description()));
        else if (timing.kind == ScheduleTiming::Kind::Daily)
            m_user.showStatus(
                QStringLiteral("העדכון האוטומטי נקבע: כל יום בשעה %1.").arg(timing.at.toString(u"HH:mm")));
        else
            m_user.showStatus(QStringLiteral("העדכון האוטומטי נקבע: כל %1 שעות, מחצות.").arg(timing.hours));
    }
    if (!applied)
        m_user.tell(applied.description(), FaultTitle, MessageIcon::Critical);
    return applied;
}

} // namespace zorbin
