#pragma once

#include <optional>
#include <string>

namespace zorbin {

// An amount of money as an exact decimal number, so that adding VAT and rounding give the figure
// a person gets on paper: 10.50 plus 17 % is 12.285, rounded half away from zero to 12.29, where
// binary floating point would hold 12.28499999... and round it down.
//
// The value is `digits` x 10^exponent with its sign apart. Any magnitude a double can hold is
// kept exactly; the operations never lose a digit until a rounding says so.
class DecimalAmount
{
public:
    DecimalAmount() = default; // zero

    // The number a stored double stands for: its first 15 significant digits, the digits it was
    // typed with (2.675, stored as 2.67499999..., is 2.675 again). Nothing for an infinity or
    // a NaN.
    static std::optional<DecimalAmount> fromDouble(double value);

    // The amount increased by `hundredths` / 100 percent (1800 adds 18 %), exactly.
    DecimalAmount plusPercent(int hundredths) const;

    // Rounded to whole cents, a half cent away from zero.
    DecimalAmount roundedToCents() const;
    // Rounded to a whole amount, a half away from zero.
    DecimalAmount roundedToWhole() const;
    // The smallest amount ending in .90 that is not below this one (14.4378 gives 14.90,
    // 116.9883 gives 117.90, 14.90 stays). For an amount above zero.
    DecimalAmount roundedUpToNinety() const;

    bool isZero() const { return m_digits.empty(); }
    bool isNegative() const { return m_negative && !isZero(); }

    // The amount with exactly two decimals and a full stop, no grouping: "-1234.50", "0.00".
    // Digits below the cents are cut, so round first.
    std::string fixedCents() const;

private:
    enum class Rounding { HalfAwayFromZero, Up };
    // Drops the digits below 10^place, rounding the magnitude as `rounding` says.
    DecimalAmount roundedAt(int place, Rounding rounding) const;
    void normalize();

    std::string m_digits; // most significant first, no leading or trailing zeros; empty for zero
    int m_exponent = 0;
    bool m_negative = false;
};

} // namespace zorbin
