#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace zorbin {

struct CatalogSettings;

// One option as the settings store keeps it: its key, and the text that stands for it when the
// key is absent, which is the option's default (a new record holds it too). `storeText` reads
// the option of a record as the store's text; `apply` sets it from a text and refuses (false,
// the record unchanged) a text its kind cannot take: a list index the list does not have, a
// word where a check value, a line tag or a format byte belongs. The settings page shows and
// edits the option through the same two functions, so the store and the page always agree on
// a value's text.
//
// `check`, when an option has one, tells what is wrong with the record's value so that it must
// not be saved: a sentence that names the field as the settings page captions it, in quotes,
// and its tab, and says what to type (see gridCountProblem); nothing when it may be saved.
struct StoredOption
{
    using Check = std::function<std::optional<QString>(const CatalogSettings &)>;

    QString key;
    QString defaultText;
    std::function<QString(const CatalogSettings &)> storeText;
    std::function<bool(CatalogSettings &, const QString &)> apply;
    Check check = {};
};

using StoredOptionTable = std::vector<StoredOption>;

// The catalog options and the cell lines' captions and tags, in the order they are saved and
// loaded.
const StoredOptionTable &catalogOptionTable();
// The six format bytes of each cell line, "Font0" .. "Align8".
const StoredOptionTable &cellFormatTable();
// Both, in the order they are saved and loaded.
std::vector<const StoredOptionTable *> storedOptionTables();
// The option stored under `key` in either table; nothing for a key that neither has.
const StoredOption *findStoredOption(const QString &key);

// An option button's state as the store holds it: "True"/"False" are written; on reading,
// "True"/"False" in any letter case and numbers (0 false, anything else true) are accepted.
QString optionStoreText(bool value);
std::optional<bool> optionFromStoreText(const QString &text);

// A number option's text: "" for an empty option, the number otherwise; and back: a whole
// number in [lowest, highest] (a fraction rounded half to even), or empty for any other text.
QString numberStoreText(const std::optional<int> &value);
std::optional<int> numberFromText(const QString &text, int lowest, int highest);

} // namespace zorbin
