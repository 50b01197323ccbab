#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3;
struct UCollator;

namespace zorbin {

class AsciiRanks;

// The order and equality of every text in the working database: Hebrew order (ICU, locale
// "he"), Latin letters without regard to their case, accents and vowel points significant.
// Two texts are equal only when they differ in letter case at most: a Hebrew final letter and
// its normal form (ך and כ) are different letters, though ICU alone would take them as equal
// at this strength, so ties are broken by the case-folded code points.
inline constexpr char HebrewCollationName[] = "HEBREW_CI";

// Registers the collation on an open SQLite connection under HebrewCollationName; the
// connection owns the collator from then on. Returns false with `error` filled when ICU or
// SQLite refuse.
bool registerHebrewCollation(sqlite3 *connection, QString *error);

// The collation's comparison of two texts, for tests and for code that sorts outside SQLite:
// negative, zero or positive.
int compareHebrew(const QString &left, const QString &right);

// The collation for code that orders texts of the working database itself: the engine's own
// comparison, and sort keys that order texts the same way at the cost of one key per text
// instead of one comparison of two texts at every step of a sort. Holds its own collator: one
// object per thread.
class HebrewCollator
{
public:
    HebrewCollator();
    ~HebrewCollator();
    HebrewCollator(const HebrewCollator &) = delete;
    HebrewCollator &operator=(const HebrewCollator &) = delete;

    // Two UTF-8 texts compared exactly as the engine compares them: negative, zero or positive.
    int compare(QByteArrayView left, QByteArrayView right) const;
    // Appends the sort key of a UTF-8 text to `key`. Keys compare byte by byte (a key that is the
    // start of a longer one first) with the sign with which compare() compares their texts.
    void appendSortKey(QByteArrayView text, QByteArray &key) const;

private:
    UCollator *m_collator = nullptr;     // null when ICU cannot open it: then the folded code points alone
    const AsciiRanks *m_ranks = nullptr; // set with the collator
    mutable std::vector<char16_t> m_characters; // a text being keyed, in UTF-16
    mutable std::vector<uint8_t> m_key = std::vector<uint8_t>(256);
};

} // namespace zorbin
