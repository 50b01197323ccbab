#include "pdf/QrCode.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <mutex>

namespace zorbin {
namespace {

constexpr int Versions = 40;
constexpr int Masks = 8;
using Word = std::uint64_t;

// Level M of a version: all its codewords, the error correction codewords of each block, the
// blocks of the shorter and of the longer data, the bits left after the last codeword, and the
// first two places of its alignment patterns after 6 (the next are as far apart).
struct VersionTable
{
    short codewords;
    short eccPerBlock;
    short shortBlocks;
    short longBlocks;
    short remainder;
    short alignFirst;
    short alignSecond;
};

constexpr VersionTable LevelM[Versions + 1] = {
    {0, 0, 0, 0, 0, 0, 0},         {26, 10, 1, 0, 0, 0, 0},       {44, 16, 1, 0, 7, 18, 0},
    {70, 26, 1, 0, 7, 22, 0},      {100, 18, 2, 0, 7, 26, 0},     {134, 24, 2, 0, 7, 30, 0},
    {172, 16, 4, 0, 7, 34, 0},     {196, 18, 4, 0, 0, 22, 38},    {242, 22, 2, 2, 0, 24, 42},
    {292, 22, 3, 2, 0, 26, 46},    {346, 26, 4, 1, 0, 28, 50},    {404, 30, 1, 4, 0, 30, 54},
    {466, 22, 6, 2, 0, 32, 58},    {532, 22, 8, 1, 0, 34, 62},    {581, 24, 4, 5, 3, 26, 46},
    {655, 24, 5, 5, 3, 26, 48},    {733, 28, 7, 3, 3, 26, 50},    {815, 28, 10, 1, 3, 30, 54},
    {901, 26, 9, 4, 3, 30, 56},    {991, 26, 3, 11, 3, 30, 58},   {1085, 26, 3, 13, 3, 34, 62},
    {1156, 26, 17, 0, 4, 28, 50},  {1258, 28, 17, 0, 4, 26, 50},  {1364, 28, 4, 14, 4, 30, 54},
    {1474, 28, 6, 14, 4, 28, 54},  {1588, 28, 8, 13, 4, 32, 58},  {1706, 28, 19, 4, 4, 30, 58},
    {1828, 28, 22, 3, 4, 34, 62},  {1921, 28, 3, 23, 3, 26, 50},  {2051, 28, 21, 7, 3, 30, 54},
    {2185, 28, 19, 10, 3, 26, 52}, {2323, 28, 2, 29, 3, 30, 56},  {2465, 28, 10, 23, 3, 34, 60},
    {2611, 28, 14, 21, 3, 30, 58}, {2761, 28, 14, 23, 3, 34, 62}, {2876, 28, 12, 26, 0, 30, 54},
    {3034, 28, 6, 34, 0, 24, 50},  {3196, 28, 29, 14, 0, 28, 54}, {3362, 28, 13, 32, 0, 32, 58},
    {3532, 28, 40, 7, 0, 26, 54},  {3706, 28, 18, 31, 0, 30, 58},
};

// The 15 bits of format information of level M and each mask.
constexpr std::array<unsigned, Masks> FormatBits = {0x5412, 0x5125, 0x5e7c, 0x5b4b,
                                                    0x45f9, 0x40ce, 0x4f97, 0x4aa0};

// The set bits of a word (the processors this is built for may lack the instruction).
int bitsIn(Word bits)
{
    bits -= (bits >> 1) & 0x5555555555555555U;
    bits = (bits & 0x3333333333333333U) + ((bits >> 2) & 0x3333333333333333U);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fU;
    return static_cast<int>((bits * 0x0101010101010101U) >> 56);
}

int widthOf(int version)
{
    return 17 + 4 * version;
}

int eccCodewords(int version)
{
    const VersionTable &table = LevelM[version];
    return table.eccPerBlock * (table.shortBlocks + table.longBlocks);
}

int dataCodewords(int version)
{
    return LevelM[version].codewords - eccCodewords(version);
}

// Whether mask `mask` flips the module at column x, row y.
bool flips(int mask, int x, int y)
{
    switch (mask) {
    case 0:
        return (x + y) % 2 == 0;
    case 1:
        return y % 2 == 0;
    case 2:
        return x % 3 == 0;
    case 3:
        return (x + y) % 3 == 0;
    case 4:
        return (y / 2 + x / 3) % 2 == 0;
    case 5:
        return (x * y) % 2 + (x * y) % 3 == 0;
    case 6:
        return ((x * y) % 2 + (x * y) % 3) % 2 == 0;
    default:
        return ((x * y) % 3 + (x + y) % 2) % 2 == 0;
    }
}

// The 18 bits of version information: the version and its BCH remainder.
unsigned versionBits(int version)
{
    unsigned remainder = static_cast<unsigned>(version) << 12;
    for (int bit = 17; bit >= 12; --bit) {
        if (remainder & (1U << bit))
            remainder ^= 0x1f25U << (bit - 12);
    }
    return static_cast<unsigned>(version) << 12 | remainder;
}

// A version's square of modules while its layout is made: which modules the patterns hold and
// which of those are dark.
class Grid
{
public:
    explicit Grid(int width)
        : m_width(width), m_fixed(static_cast<std::size_t>(width * width)),
          m_dark(static_cast<std::size_t>(width * width))
    {}

    void fix(int x, int y, bool dark)
    {
        const auto at = static_cast<std::size_t>(y * m_width + x);
        m_fixed[at] = true;
        m_dark[at] = dark;
    }
    bool isFixed(int x, int y) const { return m_fixed[static_cast<std::size_t>(y * m_width + x)]; }
    bool isDark(int x, int y) const { return m_dark[static_cast<std::size_t>(y * m_width + x)]; }

    // A finder pattern with its top left module at (x, y).
    void finder(int left, int top)
    {
        for (int dy = 0; dy < 7; ++dy) {
            for (int dx = 0; dx < 7; ++dx)
                fix(left + dx, top + dy, std::max(std::abs(dx - 3), std::abs(dy - 3)) != 2);
        }
    }
    // An alignment pattern centred on (x, y).
    void alignment(int x, int y)
    {
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx)
                fix(x + dx, y + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
        }
    }

private:
    int m_width;
    std::vector<bool> m_fixed;
    std::vector<bool> m_dark;
};

// The places of the format information's bits (from the lowest), each held twice.
std::array<std::array<std::pair<int, int>, 2>, 15> formatPlaces(int width)
{
    std::array<std::array<std::pair<int, int>, 2>, 15> places;
    for (int i = 0; i < 8; ++i)
        places[static_cast<std::size_t>(i)] = {{{width - 1 - i, 8}, {8, i < 6 ? i : i + 1}}};
    for (int i = 0; i < 7; ++i)
        places[static_cast<std::size_t>(8 + i)] = {{{8, width - 7 + i}, {i == 0 ? 7 : 6 - i, 8}}};
    return places;
}

// The patterns of a version, with the format and version information's places kept light.
Grid patternsOf(int version)
{
    const int width = widthOf(version);
    Grid grid(width);
    grid.finder(0, 0);
    grid.finder(width - 7, 0);
    grid.finder(0, width - 7);
    for (int i = 0; i < 8; ++i) { // the separators
        grid.fix(7, i, false);
        grid.fix(i, 7, false);
        grid.fix(width - 8, i, false);
        grid.fix(width - 8 + i, 7, false);
        grid.fix(7, width - 8 + i, false);
        grid.fix(i, width - 8, false);
    }
    for (const auto &pair : formatPlaces(width)) {
        for (const auto &[x, y] : pair)
            grid.fix(x, y, false);
    }
    grid.fix(8, 8, false);
    for (int i = 8; i < width - 8; ++i) { // the timing patterns
        grid.fix(i, 6, i % 2 == 0);
        grid.fix(6, i, i % 2 == 0);
    }
    const VersionTable &table = LevelM[version];
    if (version > 1) {
        std::vector<int> places{6};
        const int step = table.alignSecond > 0 ? table.alignSecond - table.alignFirst : width;
        for (int place = table.alignFirst; place <= width - 7; place += step)
            places.push_back(place);
        for (const int y : places) {
            for (const int x : places) {
                const bool underFinder =
                    (x == 6 && y == 6) || (x == 6 && y == places.back()) || (x == places.back() && y == 6);
                if (!underFinder)
                    grid.alignment(x, y);
            }
        }
    }
    if (version >= 7) {
        const unsigned bits = versionBits(version);
        for (int i = 0; i < 18; ++i) {
            grid.fix(i / 3, width - 11 + i % 3, (bits >> i) & 1U);
            grid.fix(width - 11 + i % 3, i / 3, (bits >> i) & 1U);
        }
    }
    grid.fix(8, width - 8, true);
    return grid;
}

// What every code of a version shares, made once: the patterns' dark modules, where the
// codewords' bits go, what each mask changes, and the bit masks of a line's modules.
struct Layout
{
    int width = 0;
    int words = 0;                                            // of a row or a column
    std::vector<Word> rows;                                   // the patterns' dark modules, row by row
    std::vector<Word> columns;                                // the same, column by column
    std::vector<std::pair<std::uint8_t, std::uint8_t>> order; // the codewords' bits' places (x, y)
    // Per mask: the data modules it flips and the format information's dark modules.
    std::array<std::vector<Word>, Masks> maskRows;
    std::array<std::vector<Word>, Masks> maskColumns;
    std::vector<Word> line;  // the modules of a line: 0 to width - 1
    std::vector<Word> pairs; // where a pair of modules starts: 0 to width - 2
};

void setBit(std::vector<Word> &bits, int words, int line, int at)
{
    bits[static_cast<std::size_t>(line * words + at / 64)] |= Word{1} << (at % 64);
}

// Where the codewords' bits go: up and down two columns at a time from the bottom right, the
// right one first, past the vertical timing pattern and every pattern's module.
std::vector<std::pair<std::uint8_t, std::uint8_t>> placeOrder(const Grid &grid, int width)
{
    std::vector<std::pair<std::uint8_t, std::uint8_t>> order;
    bool upward = true;
    for (int right = width - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;
        for (int step = 0; step < width; ++step) {
            const int y = upward ? width - 1 - step : step;
            for (int x = right; x >= right - 1; --x) {
                if (!grid.isFixed(x, y))
                    order.emplace_back(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
            }
        }
        upward = !upward;
    }
    return order;
}

Layout makeLayout(int version)
{
    Layout layout;
    const int width = layout.width = widthOf(version);
    const int words = layout.words = (width + 63) / 64;
    const auto size = static_cast<std::size_t>(width * words);
    const Grid grid = patternsOf(version);
    layout.rows.assign(size, 0);
    layout.columns.assign(size, 0);
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            if (grid.isDark(x, y)) {
                setBit(layout.rows, words, y, x);
                setBit(layout.columns, words, x, y);
            }
        }
    }
    layout.order = placeOrder(grid, width);
    const auto places = formatPlaces(width);
    for (int mask = 0; mask < Masks; ++mask) {
        std::vector<Word> &rows = layout.maskRows[static_cast<std::size_t>(mask)];
        std::vector<Word> &columns = layout.maskColumns[static_cast<std::size_t>(mask)];
        rows.assign(size, 0);
        columns.assign(size, 0);
        for (const auto &[x, y] : layout.order) {
            if (flips(mask, x, y)) {
                setBit(rows, words, y, x);
                setBit(columns, words, x, y);
            }
        }
        for (std::size_t bit = 0; bit < places.size(); ++bit) {
            if ((FormatBits[static_cast<std::size_t>(mask)] >> bit) & 1U) {
                for (const auto &[x, y] : places[bit]) {
                    setBit(rows, words, y, x);
                    setBit(columns, words, x, y);
                }
            }
        }
    }
    layout.line.assign(static_cast<std::size_t>(words), 0);
    layout.pairs.assign(static_cast<std::size_t>(words), 0);
    for (int x = 0; x < width; ++x) {
        setBit(layout.line, words, 0, x);
        if (x < width - 1)
            setBit(layout.pairs, words, 0, x);
    }
    return layout;
}

const Layout &layoutOf(int version)
{
    static std::array<std::once_flag, Versions + 1> made;
    static std::array<Layout, Versions + 1> layouts;
    std::call_once(made[static_cast<std::size_t>(version)],
                   [version] { layouts[static_cast<std::size_t>(version)] = makeLayout(version); });
    return layouts[static_cast<std::size_t>(version)];
}

// The data codewords: the text in byte mode, its length in 8 bits up to version 9 and in 16
// after, a terminator of up to four zeros, zeros to the byte's end, then 0xec and 0x11 in turn.
std::vector<std::uint8_t> dataOf(QByteArrayView text, int version)
{
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(dataCodewords(version)));
    Word held = 0;
    int heldBits = 0;
    const auto put = [&](unsigned value, int bits) {
        held = held << bits | value;
        heldBits += bits;
        while (heldBits >= 8) {
            heldBits -= 8;
            data.push_back(static_cast<std::uint8_t>(held >> heldBits));
        }
    };
    put(0b0100, 4);
    put(static_cast<unsigned>(text.size()), version <= 9 ? 8 : 16);
    for (const char c : text)
        put(static_cast<std::uint8_t>(c), 8);
    const int room = dataCodewords(version) * 8 - (static_cast<int>(data.size()) * 8 + heldBits);
    put(0, std::min(room, 4));
    if (heldBits > 0)
        put(0, 8 - heldBits);
    for (std::uint8_t pad = 0xec; static_cast<int>(data.size()) < dataCodewords(version); pad ^= 0xec ^ 0x11)
        data.push_back(pad);
    return data;
}

// Arithmetic in the field of 256 elements of QR codes (x^8 + x^4 + x^3 + x^2 + 1).
struct Field
{
    std::array<std::uint8_t, 512> exp{};
    std::array<int, 256> log{};

    Field()
    {
        int value = 1;
        for (int i = 0; i < 255; ++i) {
            exp[static_cast<std::size_t>(i)] = exp[static_cast<std::size_t>(i + 255)] =
                static_cast<std::uint8_t>(value);
            log[static_cast<std::size_t>(value)] = i;
            value <<= 1;
            if (value & 0x100)
                value ^= 0x11d;
        }
    }
    std::uint8_t times(std::uint8_t a, std::uint8_t b) const
    {
        return a == 0 || b == 0 ? 0 : exp[static_cast<std::size_t>(log[a] + log[b])];
    }
};

const Field &field()
{
    static const Field made;
    return made;
}

// The error correction codewords of a block: the remainder of its data, times x^n, divided by
// the product of (x - a^i) for i from 0 to n - 1.
std::vector<std::uint8_t> correctionOf(const std::uint8_t *data, int length, int n)
{
    const Field &gf = field();
    std::vector<std::uint8_t> generator{1};
    for (int i = 0; i < n; ++i) {
        std::vector<std::uint8_t> next(generator.size() + 1, 0);
        for (std::size_t j = 0; j < generator.size(); ++j) {
            next[j] ^= generator[j];
            next[j + 1] ^= gf.times(generator[j], gf.exp[static_cast<std::size_t>(i)]);
        }
        generator = std::move(next);
    }
    std::vector<std::uint8_t> remainder(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < length; ++i) {
        const std::uint8_t factor = data[i] ^ remainder[0];
        remainder.erase(remainder.begin());
        remainder.push_back(0);
        for (int j = 0; j < n; ++j)
            remainder[static_cast<std::size_t>(j)] ^=
                gf.times(generator[static_cast<std::size_t>(j + 1)], factor);
    }
    return remainder;
}

// The codewords in the order they are placed: the blocks' data codewords in turn, then their
// error correction codewords in turn.
std::vector<std::uint8_t> codewordsOf(const std::vector<std::uint8_t> &data, int version)
{
    const VersionTable &table = LevelM[version];
    const int blocks = table.shortBlocks + table.longBlocks;
    const int shortLength = dataCodewords(version) / blocks;
    std::vector<std::pair<int, int>> spans; // each block's start and length in `data`
    std::vector<std::vector<std::uint8_t>> corrections;
    for (int block = 0, start = 0; block < blocks; ++block) {
        const int length = shortLength + (block < table.shortBlocks ? 0 : 1);
        spans.emplace_back(start, length);
        corrections.push_back(correctionOf(data.data() + start, length, table.eccPerBlock));
        start += length;
    }
    std::vector<std::uint8_t> codewords;
    codewords.reserve(static_cast<std::size_t>(table.codewords));
    for (int i = 0; i <= shortLength; ++i) {
        for (const auto &[start, length] : spans) {
            if (i < length)
                codewords.push_back(data[static_cast<std::size_t>(start + i)]);
        }
    }
    for (int i = 0; i < table.eccPerBlock; ++i) {
        for (const std::vector<std::uint8_t> &correction : corrections)
            codewords.push_back(correction[static_cast<std::size_t>(i)]);
    }
    return codewords;
}

// The penalty of runs of modules of one colour along a line (`runs` from the line's start; a
// first run of -1 when the line starts dark, so that the dark runs are the odd ones), as
// libqrencode counts it: 3 for a run of five and one more for each module beyond; 40 for a dark
// run three times as long as the light, dark, light and dark runs around it, with a light run of
// four times that before or after it, or the line's end.
int runPenalty(const int *runs, int count)
{
    int penalty = 0;
    for (int i = 0; i < count; ++i)
        penalty += runs[i] >= 5 ? runs[i] - 2 : 0;
    for (int i = 3; i < count - 2; i += 2) {
        const int unit = runs[i - 1];
        if (runs[i] != 3 * unit || runs[i + 1] != unit || runs[i - 2] != unit || runs[i + 2] != unit)
            continue;
        if (i == 3 || runs[i - 3] >= 4 * unit || i + 4 >= count || runs[i + 3] >= 4 * unit)
            penalty += 40;
    }
    return penalty;
}

// The runs of a line of modules (bits of `words` words), found from where the colour changes.
int runsOf(const Word *line, const Layout &layout, int *runs)
{
    int count = 0;
    if (line[0] & 1U)
        runs[count++] = -1;
    int start = 0;
    for (int k = 0; k < layout.words; ++k) {
        const Word before = line[k] << 1 | (k > 0 ? line[k - 1] >> 63 : 0);
        Word changes = (line[k] ^ before) & layout.line[static_cast<std::size_t>(k)];
        if (k == 0)
            changes &= ~Word{1};
        while (changes != 0) {
            const int x = 64 * k + std::countr_zero(changes);
            runs[count++] = x - start;
            start = x;
            changes &= changes - 1;
        }
    }
    runs[count++] = layout.width - start;
    return count;
}

// Squares of two by two modules of one colour, each counted (they overlap).
int squaresOf(const Word *rows, const Layout &layout)
{
    int squares = 0;
    const int words = layout.words;
    for (int y = 0; y + 1 < layout.width; ++y) {
        const Word *a = rows + y * words;
        const Word *b = a + words;
        for (int k = 0; k < words; ++k) {
            const Word nextA = k + 1 < words ? a[k + 1] << 63 : 0;
            const Word nextB = k + 1 < words ? b[k + 1] << 63 : 0;
            const Word rightA = a[k] >> 1 | nextA, rightB = b[k] >> 1 | nextB;
            const Word dark = a[k] & rightA & b[k] & rightB;
            const Word light = ~(a[k] | rightA | b[k] | rightB);
            squares += bitsIn((dark | light) & layout.pairs[static_cast<std::size_t>(k)]);
        }
    }
    return squares;
}

// libqrencode's penalty of a masked code: the share of dark modules away from half, squares of
// one colour, and the runs of every row and column.
int penaltyOf(const Word *rows, const Word *columns, const Layout &layout)
{
    const int size = layout.width * layout.words;
    int dark = 0;
    for (int i = 0; i < size; ++i)
        dark += bitsIn(rows[i]);
    const int area = layout.width * layout.width;
    const int percent = (200 * dark + area) / area / 2;
    int penalty = std::abs(percent - 50) / 5 * 10 + 3 * squaresOf(rows, layout);
    std::array<int, 180> runs;
    for (int line = 0; line < layout.width; ++line) {
        penalty += runPenalty(runs.data(), runsOf(rows + line * layout.words, layout, runs.data()));
        penalty += runPenalty(runs.data(), runsOf(columns + line * layout.words, layout, runs.data()));
    }
    return penalty;
}

int versionFor(qsizetype length)
{
    for (int version = 1; version <= Versions; ++version) {
        const qsizetype bits = 4 + (version <= 9 ? 8 : 16) + 8 * length;
        if (bits <= 8 * dataCodewords(version))
            return version;
    }
    return 0;
}

} // namespace

std::optional<QrCode> QrCode::encode(QByteArrayView text)
{
    const int version = text.isEmpty() ? 0 : versionFor(text.size());
    if (version == 0)
        return std::nullopt;
    const Layout &layout = layoutOf(version);
    std::vector<Word> rows = layout.rows;
    std::vector<Word> columns = layout.columns;
    const std::vector<std::uint8_t> codewords = codewordsOf(dataOf(text, version), version);
    for (std::size_t bit = 0; bit < codewords.size() * 8; ++bit) {
        if ((codewords[bit / 8] >> (7 - bit % 8)) & 1U) {
            const auto [x, y] = layout.order[bit];
            setBit(rows, layout.words, y, x);
            setBit(columns, layout.words, x, y);
        }
    }
    std::vector<Word> maskedRows(rows.size()), maskedColumns(columns.size());
    int best = 0;
    int lowest = 0;
    for (int mask = 0; mask < Masks; ++mask) {
        const std::vector<Word> &flipRows = layout.maskRows[static_cast<std::size_t>(mask)];
        const std::vector<Word> &flipColumns = layout.maskColumns[static_cast<std::size_t>(mask)];
        for (std::size_t i = 0; i < rows.size(); ++i) {
            maskedRows[i] = rows[i] ^ flipRows[i];
            maskedColumns[i] = columns[i] ^ flipColumns[i];
        }
        const int penalty = penaltyOf(maskedRows.data(), maskedColumns.data(), layout);
        if (mask == 0 || penalty < lowest) {
            best = mask;
            lowest = penalty;
        }
    }
    const std::vector<Word> &flipRows = layout.maskRows[static_cast<std::size_t>(best)];
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] ^= flipRows[i];
    return QrCode(layout.width, layout.words, std::move(rows));
}

} // namespace zorbin
