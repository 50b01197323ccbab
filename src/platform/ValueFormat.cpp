/*
 * Formats amounts, dates and one-decimal numbers as text, taking the group, decimal and date marks
 * from a Separators value. Separators::ofSystem fills that value from Qt's default locale and
 * keeps the defaults wherever the locale has none of its own. The double overload of formatAmount
 * goes through DecimalAmount and falls back to QString::number when that conversion gives nothing;
 * the exact overload does the grouping.
 */
#include "platform/ValueFormat.h"

#include <QLocale>
#include <cmath>
#include <string_view>

namespace zorbin {
namespace {

// The date separator of a locale's short date format: the first mark between its fields.
QString dateSeparatorOf(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        // The first character that is not a letter, a blank or a quote is taken as the separator.
        // Quotes enclose literal text in Qt's date formats. For example, "dd.MM.yyyy" gives ".".
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    }
    // A format with no such mark gives an empty string, and ofSystem then keeps "/".
    return {};
}

} // namespace

Separators Separators::ofSystem()
{
    Separators separators;
    const QLocale locale;
    // The C locale keeps all three defaults: ",", "." and "/".
    if (locale.language() == QLocale::C)
        return separators;
    if (!locale.groupSeparator().isEmpty())
        separators.group = locale.groupSeparator();
    if (!locale.decimalPoint().isEmpty())
        separators.decimal = locale.decimalPoint();
    if (const QString date = dateSeparatorOf(locale); !date.isEmpty())
        separators.date = date;
    return separators;
}

QString formatAmount(const DecimalAmount &amount, const Separators &separators)
{
    const std::string fixed = amount.roundedToCents().fixedCents();
    const bool negative = fixed.front() == '-';
    // The code relies on fixedCents giving an optional "-", digits, a mark and two digits. For
    // "-1234.50", whole is "1234": 8 characters less 1 for the sign and 3 for the mark and cents.
    const std::string_view whole(fixed.data() + negative, fixed.size() - negative - 3);
    QString text;
    text.reserve(qsizetype(fixed.size()) + qsizetype(whole.size() / 3) * separators.group.size() +
                 separators.decimal.size());
    if (negative)
        text += QLatin1Char('-');
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A group mark goes before digit i when the digits left from i number a multiple of three.
        // For "1234567", marks go before i=1 (6 left) and i=4 (3 left), giving "1,234,567".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            text += separators.group;
        text += QLatin1Char(whole[i]);
    }
    text += separators.decimal;
    text += QLatin1String(fixed.data() + fixed.size() - 2, 2);
    return text;
}

QString formatAmount(double value, const Separators &separators)
{
    const auto amount = DecimalAmount::fromDouble(value);
    return amount ? formatAmount(*amount, separators) : QString::number(value);
}

QString formatDate(const QDate &date, const Separators &separators)
{
    // The fields are always day, month, year, whatever the locale's order; only the mark comes
    // from it. Year 33 gives "0033".
    return QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) + separators.date +
           QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) + separators.date +
           QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString formatOneDecimal(double value)
{
    // llround rounds halves away from zero: 6.25 becomes 62.5, then 63, then "06.3".
    const long long tenths = std::llround(value * 10.0);
    const bool negative = tenths < 0;
    // The sign is split off so the zero padding comes after "-" and % 10 is never negative: -2.5
    // gives -25, then "-02.5".
    const long long magnitude = negative ? -tenths : tenths;
    return (negative ? QStringLiteral("-") : QString()) +
           QStringLiteral("%1").arg(magnitude / 10, 2, 10, QLatin1Char('0')) + QLatin1Char('.') +
           QString::number(magnitude % 10);
}

} // namespace zorbin
