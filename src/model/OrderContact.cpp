/*
 * Checks the two order contacts typed on the settings page. orderPhoneDigits reduces a phone to
 * its digits with the country code, or refuses it, and isOrderEmail tests an address's shape. The
 * two Problem functions turn a refusal into a sentence for the user, and empty text passes both
 * checks as no contact at all.
 */
#include "model/OrderContact.h"

#include <QRegularExpression>

namespace zorbin {
namespace {

constexpr qsizetype FewestDigits = 7;
constexpr qsizetype MostDigits = 15; // the longest international number

bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

std::optional<QString> orderPhoneDigits(const QString &typed)
{
    // The separators are whitespace, the hyphen, the dashes U+2010 to U+2013, the dot and
    // parentheses; a "+" is kept so the next step can see it.
    static const QRegularExpression separators(QStringLiteral("[\\s\\-\\x{2010}-\\x{2013}.()]"));
    const QString number = QString(typed).remove(separators);
    if (number.isEmpty())
        return QString();
    QString digits;
    if (number.startsWith(u'+'))
        digits = number.mid(1);
    else if (number.startsWith(QLatin1String("00")))
        digits = number.mid(2);
    else if (number.startsWith(u'0') && (number.size() == 9 || number.size() == 10))
        digits = QStringLiteral("972") + number.mid(1);
    if (!allDigits(digits) || digits.startsWith(u'0') || digits.size() < FewestDigits ||
        digits.size() > MostDigits)
        return std::nullopt;
    return digits;
}

bool isOrderEmail(const QString &typed)
{
    static const QRegularExpression address(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"));
    const QString text = typed.trimmed();
    return text.isEmpty() || address.match(text).hasMatch();
}

std::optional<QString> orderPhoneProblem(const QString &typed)
{
    // An empty QString from orderPhoneDigits still counts as a value, so an empty field passes.
    if (orderPhoneDigits(typed))
        return std::nullopt;
    return QStringLiteral("השדה \"טלפון להזמנות\" בלשונית \"כותרות לעמוד\" צריך להכיל מספר טלפון: מספר "
                          "מקומי (050-1234567) או מספר עם קידומת מדינה (+972501234567), או להישאר ריק.");
}

std::optional<QString> orderEmailProblem(const QString &typed)
{
    if (isOrderEmail(typed))
        return std::nullopt;
    return QStringLiteral("השדה \"דואר אלקטרוני להזמנות\" בלשונית \"כותרות לעמוד\" צריך להכיל כתובת "
                          "דואר אלקטרוני אחת (orders@example.co.il), או להישאר ריק.");
}

} // namespace zorbin
