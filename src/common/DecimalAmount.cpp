/*
 * Exact decimal money arithmetic: an amount is a string of decimal digits, a power-of-ten exponent
 * and a separate sign, and every operation works on that digit string rather than on binary
 * fractions. fromDouble recovers the typed digits of a double, plusPercent multiplies digit by
 * digit, and all three roundings go through roundedAt. Each operation ends with normalize, which
 * strips leading and trailing zeros and makes zero the default amount.
 */
#include "common/DecimalAmount.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zorbin {
namespace {

// The digits of a double that are the digits of the number it was made from (DBL_DIG).
constexpr int SignificantDigits = std::numeric_limits<double>::digits10;

// Adds one to a string of decimal digits; the empty string is zero.
void increment(std::string &digits)
{
    // Trailing 9s turn to 0 and the next digit is raised; if every digit was 9, or there were
    // none, a 1 is prefixed: "129" gives "130", "999" gives "1000", "" gives "1".
    auto digit = digits.rbegin();
    for (; digit != digits.rend() && *digit == '9'; ++digit)
        *digit = '0';
    if (digit == digits.rend())
        digits.insert(digits.begin(), '1');
    else
        ++*digit;
}

} // namespace

std::optional<DecimalAmount> DecimalAmount::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // "d.dddddddddddddde+x": the double nearest to a typed amount lies a hair beside it, and at
    // these digits it is the typed amount again.
    char scientific[32];
    const char *const end = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                                          std::chars_format::scientific, SignificantDigits - 1)
                                .ptr;
    // Precision 14 prints one digit, a point, 14 digits, then 'e' and the signed exponent, so the
    // sign sits at index 17; from_chars accepts '-' but not '+', which is why a plus is skipped.
    const char *exponentText = scientific + SignificantDigits + 2;
    if (*exponentText == '+')
        ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, end, exponent);

    // 2.675 prints as 2.67500000000000e+00, giving "267500000000000" at exponent -14, which
    // normalize makes "2675" at -3. Zero, even -0.0, normalizes to the default amount and loses
    // its sign.
    DecimalAmount amount;
    amount.m_digits.reserve(SignificantDigits);
    amount.m_digits += scientific[0];
    amount.m_digits.append(scientific + 2, SignificantDigits - 1);
    amount.m_exponent = exponent - (SignificantDigits - 1);
    amount.m_negative = std::signbit(value);
    amount.normalize();
    return amount;
}

DecimalAmount DecimalAmount::plusPercent(int hundredths) const
{
    // digits x (10000 + hundredths), then four places down.
    const std::int64_t factor = 10000 + hundredths;
    // 10.50 plus 17 % (factor 11700): "105" times 11700 leaves "500" with carry 1228, which gives
    // "1228500" at exponent -5, that is 12.285.
    DecimalAmount result = *this;
    std::int64_t carry = 0;
    for (auto digit = result.m_digits.rbegin(); digit != result.m_digits.rend(); ++digit) {
        const std::int64_t product = (*digit - '0') * factor + carry;
        *digit = static_cast<char>('0' + product % 10);
        carry = product / 10;
    }
    for (; carry > 0; carry /= 10)
        result.m_digits.insert(result.m_digits.begin(), static_cast<char>('0' + carry % 10));
    result.m_exponent -= 4;
    result.normalize();
    return result;
}

DecimalAmount DecimalAmount::roundedToCents() const
{
    return roundedAt(-2, Rounding::HalfAwayFromZero);
}

DecimalAmount DecimalAmount::roundedToWhole() const
{
    return roundedAt(0, Rounding::HalfAwayFromZero);
}

DecimalAmount DecimalAmount::roundedUpToNinety() const
{
    const DecimalAmount cents = roundedAt(-2, Rounding::Up);
    std::string whole = cents.m_digits;
    whole.append(static_cast<std::size_t>(cents.m_exponent + 2), '0');
    std::string below;
    // 116.9883 is first rounded up to 116.99; below "99" is past "90", so whole 116 becomes 117,
    // giving 117.90. Equal-length digit strings compare like numbers. Below one unit, 0.05 pads to
    // "05" with whole empty, giving 0.90.
    if (whole.size() >= 2) {
        below = whole.substr(whole.size() - 2);
        whole.resize(whole.size() - 2);
    } else {
        below = std::string(2 - whole.size(), '0') + whole;
        whole.clear();
    }
    if (below > "90")
        increment(whole);
    DecimalAmount result;
    result.m_digits = whole + "90";
    result.m_exponent = -2;
    result.m_negative = m_negative;
    result.normalize();
    return result;
}

DecimalAmount DecimalAmount::roundedAt(int place, Rounding rounding) const
{
    if (isZero() || m_exponent >= place)
        return *this;
    // 12.285 ("12285", exponent -3) at place -2 drops one digit; that digit, '5', rounds "1228" up
    // to 12.29. If more digits are dropped than exist, as with 0.003 to a whole, halving gives
    // zero and Up gives 1.
    const auto dropped = static_cast<std::size_t>(place - m_exponent);
    DecimalAmount result;
    result.m_negative = m_negative;
    result.m_exponent = place;
    bool up = rounding == Rounding::Up; // a normalized amount's last digit is never 0
    if (dropped <= m_digits.size()) {
        result.m_digits = m_digits.substr(0, m_digits.size() - dropped);
        if (rounding == Rounding::HalfAwayFromZero)
            up = m_digits[m_digits.size() - dropped] >= '5';
    } else if (rounding == Rounding::HalfAwayFromZero) {
        up = false; // below a tenth of the place: the first dropped digit is a 0
    }
    if (up)
        increment(result.m_digits);
    result.normalize();
    return result;
}

std::string DecimalAmount::fixedCents() const
{
    std::string digits;
    // 1234.5 is padded to "123450", and 12.285 is cut to "1228". An amount below a cent leaves
    // nothing, which is padded to "0.00", and the minus is dropped because no nonzero digit
    // remains.
    if (m_exponent >= -2) {
        digits = m_digits;
        digits.append(static_cast<std::size_t>(m_exponent + 2), '0');
    } else if (const auto cut = static_cast<std::size_t>(-2 - m_exponent); cut < m_digits.size()) {
        digits = m_digits.substr(0, m_digits.size() - cut);
    }
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    digits.insert(digits.size() - 2, 1, '.');
    if (m_negative && digits.find_first_not_of("0.") != std::string::npos)
        digits.insert(0, 1, '-');
    return digits;
}

void DecimalAmount::normalize()
{
    const auto first = m_digits.find_first_not_of('0');
    if (first == std::string::npos) {
        *this = DecimalAmount();
        return;
    }
    m_digits.erase(0, first);
    const auto last = m_digits.find_last_not_of('0');
    // "001200" at exponent 0 loses its leading zeros, and its two trailing zeros move into the
    // exponent: "12" at 2.
    m_exponent += static_cast<int>(m_digits.size() - 1 - last);
    m_digits.resize(last + 1);
}

} // namespace zorbin
