#pragma once

#include "platform/UpdateScheduler.h"

#include <QStringList>

namespace zorbin::test {

// A scheduler of the automatic update that records each call ("install daily 06:30 PROGRAM
// ARGUMENTS", "install every 3 hours ...", "remove") and answers with `result`.
class RecordingScheduler final : public UpdateScheduler
{
public:
    Status install(const ScheduleTiming &timing, const ScheduledCommand &command) override
    {
        const QString when = timing.kind == ScheduleTiming::Kind::Daily
                                 ? QStringLiteral("daily ") + timing.at.toString(u"HH:mm")
                                 : QStringLiteral("every %1 hours").arg(timing.hours);
        calls << QStringLiteral("install %1 %2 %3").arg(when, command.program, command.arguments.join(u' '));
        return result;
    }
    Status remove() override
    {
        calls << QStringLiteral("remove");
        return result;
    }

    QStringList calls;
    Status result;
};

} // namespace zorbin::test
