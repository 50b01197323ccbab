#pragma once

#include <QString>
#include <optional>

namespace zorbin {

// The web catalog's order contacts as the shop types them on the settings page.

// The order phone as a WhatsApp link takes it: its digits with the country code and nothing
// else. Spaces, dashes, dots and parentheses between the digits are dropped; then a number
// that starts with "+" or "00" keeps its country code ("+1 212 555 0100" gives "12125550100"),
// and a local Israeli number of 9 or 10 digits that starts with 0 gets 972 in place of the 0
// ("050-1234567" gives "972501234567"). The empty text gives the empty text (no phone).
// Nothing for any other text: letters, a number without a leading 0, "+" or "00", a country code
// that starts with 0, fewer than 7 or more than 15 digits.
std::optional<QString> orderPhoneDigits(const QString &typed);

// Whether the text can stand as the order e-mail address: empty (none), or one "@" with text
// before it and after it a domain holding a dot between two names, and no spaces.
bool isOrderEmail(const QString &typed);

// Why the record's order phone or order e-mail must not be saved or used, naming the field as
// the settings page captions it and its tab; nothing when it can stand.
std::optional<QString> orderPhoneProblem(const QString &typed);
std::optional<QString> orderEmailProblem(const QString &typed);

} // namespace zorbin
