/*
 * Reads, warns about and checks the VAT rate text; both messages embed the typed text as it
 * stands.
 */
#include "model/VatRate.h"

#include <QRegularExpression>

namespace zorbin {

std::optional<int> vatHundredthsOf(const QString &text)
{
    static const QRegularExpression rate(QStringLiteral("^\\s*([0-9]{1,3})(?:\\.([0-9]{1,2}))?\\s*$"));
    const QRegularExpressionMatch match = rate.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The fraction is padded on the right to two digits: "17.5" gives 17*100+50 = 1750, "5.05"
    // gives 505, and "18" gives 1800.
    const QString fraction = match.captured(2).leftJustified(2, QLatin1Char('0'));
    const int hundredths = match.captured(1).toInt() * 100 + fraction.toInt();
    // The pattern caps input at 999.99, so the sum cannot overflow; "100.01" (10001) and "999" are
    // refused here.
    if (hundredths > 10000)
        return std::nullopt;
    return hundredths;
}

QString unreadableVatRateWarning(const QString &text)
{
    return QStringLiteral("שיעור המע\"מ השמור \"%1\" אינו מספר מ-0 עד 100, ולכן המחירים כוללים מע\"מ של 18%. "
                          "כדי לשנות זאת יש לתקן את השדה \"שיעור מע\"מ (%)\" בלשונית \"הגדרות נתונים\" "
                          "ולשמור את ההגדרות.")
        .arg(text);
}

std::optional<QString> vatRateProblem(const QString &text)
{
    if (vatHundredthsOf(text))
        return std::nullopt;
    return QStringLiteral("השדה \"שיעור מע\"מ (%)\" בלשונית \"הגדרות נתונים\" צריך להכיל מספר מ-0 עד 100, "
                          "עם עד שתי ספרות אחרי הנקודה (למשל 18 או 17.5): \"%1\" אינו שיעור מע\"מ.")
        .arg(text);
}

} // namespace zorbin
