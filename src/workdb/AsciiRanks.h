#pragma once

#include <array>
#include <cstdint>

struct UCollator;

namespace zorbin {

// A short cut of the working database's collation for texts of printable ASCII characters only,
// as most item keys are: comparing them character by character costs a fraction of a call into
// ICU, which the engine makes at every step of every key search and sort.
//
// It holds for the characters that the collator weighs alone and alike wherever they stand:
// each one a single collation element with a primary weight and the common secondary weight,
// in no contraction and no expansion, no numeric ordering. For texts made of them only, the
// collator's order at secondary strength is the order of their primary weights, one character
// after the other, the shorter text first when one is the start of the other; where it finds
// two texts equal, the case-folded code points decide, as the collation's tie-break does.
// Which characters qualify is read from the collator itself when the object is made.
class AsciiRanks
{
public:
    explicit AsciiRanks(const UCollator *collator);

    // Two UTF-8 texts compared as the collation compares them, when both are made of such
    // characters only: true with `order` negative, zero or positive. False when either holds
    // another character, for the collator to compare.
    bool compare(const char *left, int leftLength, const char *right, int rightLength, int *order) const;

private:
    std::array<std::uint8_t, 128> m_rank{}; // by character; 0 for one that does not qualify
};

} // namespace zorbin
