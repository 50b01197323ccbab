/*
 * Validates the automatic update settings. updateTimeOf reads an hours:minutes text into a QTime.
 * updateScheduleProblem checks only the field that the chosen schedule uses and returns a sentence
 * for the settings page when that field is wrong.
 */
#include "model/UpdateSchedule.h"

#include "model/CatalogSettings.h"

#include <QRegularExpression>

namespace zorbin {

std::optional<QTime> updateTimeOf(const QString &text)
{
    static const QRegularExpression time(QStringLiteral("^\\s*([0-9]{1,2}):([0-9]{2})\\s*$"));
    const QRegularExpressionMatch match = time.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern admits "24:00" or "7:75", but QTime rejects hours above 23 and minutes above 59,
    // so these give nothing.
    const QTime at(match.captured(1).toInt(), match.captured(2).toInt());
    if (!at.isValid())
        return std::nullopt;
    return at;
}

std::optional<QString> updateScheduleProblem(const CatalogSettings &settings)
{
    if (settings.updateSchedule == UpdateSchedule::Daily && !updateTimeOf(settings.updateTime))
        return QStringLiteral("השדה \"בשעה\" בקבוצה \"עדכון אוטומטי\" בלשונית \"כותרות לעמוד\" צריך להכיל "
                              "שעה בצורה שעות:דקות (למשל 06:30): \"%1\" אינו שעה.")
            .arg(settings.updateTime);
    const std::optional<int> &hours = settings.updateHours;
    // An unset updateHours fails as well as one outside 1 to 23.
    if (settings.updateSchedule == UpdateSchedule::EveryHours &&
        (!hours || *hours < LeastUpdateHours || *hours > MostUpdateHours))
        return QStringLiteral("השדה \"כל כמה שעות\" בקבוצה \"עדכון אוטומטי\" בלשונית \"כותרות לעמוד\" צריך "
                              "להכיל מספר שלם מ-%1 עד %2; לעדכון פעם ביום יש לבחור \"פעם ביום\".")
            .arg(LeastUpdateHours)
            .arg(MostUpdateHours);
    return std::nullopt;
}

} // namespace zorbin
