#pragma once

#include <QString>
#include <optional>

namespace zorbin {

// The VAT rate as the settings keep it: a percentage from 0 to 100 with up to two decimals,
// typed with a full stop ("18", "17.5", "18.25"), held as hundredths of a percent (1800).

inline constexpr int DefaultVatHundredths = 1800;

// The rate a text stands for; nothing for any other text (a comma, a sign, three decimals,
// above 100, blanks inside).
std::optional<int> vatHundredthsOf(const QString &text);

// What a run says when the rate it reads is not a rate: it adds 18 % instead.
QString unreadableVatRateWarning(const QString &text);

// What is wrong with a typed rate, naming its field; nothing when it is a rate.
std::optional<QString> vatRateProblem(const QString &text);

} // namespace zorbin
