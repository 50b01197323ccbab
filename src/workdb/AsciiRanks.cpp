#include "workdb/AsciiRanks.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unicode/ucol.h>
#include <unicode/uset.h>
#include <vector>

namespace zorbin {
namespace {

struct SetCloser
{
    void operator()(USet *set) const { uset_close(set); }
};
using SetHandle = std::unique_ptr<USet, SetCloser>;

constexpr char FirstPrintable = 0x20;
constexpr char LastPrintable = 0x7E;

char folded(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a text of the collator's sets is made of ASCII characters only.
bool allAscii(const UChar *text, int32_t length)
{
    return std::all_of(text, text + length, [](UChar c) { return c < 128; });
}

// The characters that expand to several collation elements or take part in a contraction that
// an ASCII text can hold. A contraction with another character ("L" and a middle dot, as in
// Catalan) never forms in such a text: there its ASCII characters are weighed alone.
std::vector<bool> irregular(const UCollator *collator)
{
    std::vector<bool> marked(128, false);
    UErrorCode status = U_ZERO_ERROR;
    const SetHandle contractions(uset_openEmpty());
    const SetHandle expansions(uset_openEmpty());
    ucol_getContractionsAndExpansions(collator, contractions.get(), expansions.get(), true, &status);
    if (U_FAILURE(status))
        return std::vector<bool>(128, true);
    for (const USet *set : {contractions.get(), expansions.get()}) {
        const int32_t items = uset_getItemCount(set);
        for (int32_t i = 0; i < items; ++i) {
            UChar32 start = 0;
            UChar32 end = 0;
            UChar text[64];
            status = U_ZERO_ERROR;
            const int32_t length = uset_getItem(set, i, &start, &end, text, 64, &status);
            if (U_FAILURE(status))
                return std::vector<bool>(128, true);
            if (length == 0) { // a range of code points
                for (UChar32 c = start; c <= end && c < 128; ++c)
                    marked[static_cast<std::size_t>(c)] = true;
            } else if (allAscii(text, length)) { // a string an ASCII text can hold
                for (int32_t j = 0; j < length; ++j)
                    marked[text[j]] = true;
            }
        }
    }
    return marked;
}

} // namespace

AsciiRanks::AsciiRanks(const UCollator *collator)
{
    UErrorCode status = U_ZERO_ERROR;
    if (!collator || ucol_getStrength(collator) != UCOL_SECONDARY ||
        ucol_getAttribute(collator, UCOL_NUMERIC_COLLATION, &status) != UCOL_OFF || U_FAILURE(status))
        return;
    const std::vector<bool> excluded = irregular(collator);
    // A single character's key at this strength: its primary weight, the level separator 01,
    // its secondary weight, the terminator 00.
    struct Weighed
    {
        char character;
        std::string primary;
    };
    std::vector<Weighed> weighed;
    std::string commonSecondary;
    for (char c = FirstPrintable; c <= LastPrintable; ++c) {
        const UChar text[] = {static_cast<UChar>(c)};
        uint8_t key[64];
        const int32_t length = ucol_getSortKey(collator, text, 1, key, sizeof key);
        const std::string bytes(reinterpret_cast<const char *>(key),
                                static_cast<std::size_t>(std::max(length, 0)));
        const std::size_t separator = bytes.find('\x01');
        if (length <= 0 || length > static_cast<int32_t>(sizeof key) || separator == std::string::npos ||
            separator == 0 || bytes.back() != '\0')
            continue; // ignorable, or a key not of that shape
        const std::string secondary = bytes.substr(separator + 1, bytes.size() - separator - 2);
        if (c == 'a')
            commonSecondary = secondary;
        if (!excluded[static_cast<std::size_t>(c)] && secondary.find('\x01') == std::string::npos)
            weighed.push_back({c, bytes.substr(0, separator) + '\x01' + secondary});
    }
    // Only the characters with the common secondary weight; ranks by primary weight, equal for
    // equal weights.
    std::erase_if(weighed, [&](const Weighed &w) {
        return commonSecondary.empty() || w.primary.substr(w.primary.find('\x01') + 1) != commonSecondary;
    });
    std::sort(weighed.begin(), weighed.end(),
              [](const Weighed &a, const Weighed &b) { return a.primary < b.primary; });
    std::uint8_t rank = 0;
    for (std::size_t i = 0; i < weighed.size(); ++i) {
        if (i == 0 || weighed[i].primary != weighed[i - 1].primary)
            ++rank;
        m_rank[static_cast<std::size_t>(weighed[i].character)] = rank;
    }
}

bool AsciiRanks::compare(const char *left, int leftLength, const char *right, int rightLength,
                         int *order) const
{
    const int common = std::min(leftLength, rightLength);
    int first = 0; // the first difference of rank: the collator's order
    for (int i = 0; i < common; ++i) {
        const auto a = static_cast<unsigned char>(left[i]);
        const auto b = static_cast<unsigned char>(right[i]);
        if (a >= 128 || b >= 128 || m_rank[a] == 0 || m_rank[b] == 0)
            return false;
        if (first == 0 && m_rank[a] != m_rank[b])
            first = m_rank[a] < m_rank[b] ? -1 : 1;
    }
    for (const auto &[text, length] : {std::pair{left, leftLength}, std::pair{right, rightLength}}) {
        for (int i = common; i < length; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c >= 128 || m_rank[c] == 0)
                return false;
        }
    }
    if (first == 0 && leftLength != rightLength)
        first = leftLength < rightLength ? -1 : 1;
    for (int i = 0; first == 0 && i < common; ++i) {
        const char a = folded(left[i]);
        const char b = folded(right[i]);
        if (a != b)
            first = a < b ? -1 : 1;
    }
    *order = first;
    return true;
}

} // namespace zorbin
