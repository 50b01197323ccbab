#pragma once

#include <QString>
#include <QTime>
#include <optional>

namespace zorbin {

struct CatalogSettings;

// When the catalog is brought up to date by itself (`cmbUpdateSchedule`, the group "עדכון אוטומטי"
// of the titles tab): never, once a day at updateTime, or every updateHours hours.
enum class UpdateSchedule { Off = 0, Daily = 1, EveryHours = 2 };

inline constexpr int LeastUpdateHours = 1;
inline constexpr int MostUpdateHours = 23; // a day and more is the daily schedule

// The time of day a daily update runs at, as typed ("6:30", "06:30", "18:05"); nothing for any
// other text.
std::optional<QTime> updateTimeOf(const QString &text);

// What keeps the settings from being saved with this schedule: a sentence that names the field
// and its tab and says what to type; nothing when the schedule is off or its own field is right
// (the other field is not looked at).
std::optional<QString> updateScheduleProblem(const CatalogSettings &settings);

} // namespace zorbin
