#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <optional>
#include <vector>

namespace zorbin {

// The QR code of a text as libqrencode makes it (QRcode_encodeData, error correction level M):
// the text in byte mode, the smallest version (1 to 40) that holds it, and of the eight masks the
// one that its rules of penalty rate lowest, the first of equals. Made here because choosing the
// mask is nine tenths of the work and a catalog has a code for every item: the modules are held
// as bits, a row or a column in a few words, and the penalties counted word by word, about ten
// times faster than module by module.
//
// The tables of versions (widths, codewords, blocks) are the QR standard's (ISO/IEC 18004); they
// are made once, on first use, from any thread.
class QrCode
{
public:
    // Nothing for an empty text or one too long for any version (above 2,331 bytes).
    static std::optional<QrCode> encode(QByteArrayView text);

    // Modules on a side: 21 for version 1, four more a version.
    int width() const { return m_width; }
    // Whether the module at column `x` and row `y` (from the top left, 0 to width() - 1) is dark.
    bool isDark(int x, int y) const
    {
        return (m_rows[static_cast<std::size_t>(y * m_words + x / 64)] >> (x % 64)) & 1U;
    }

private:
    QrCode(int width, int words, std::vector<std::uint64_t> rows)
        : m_width(width), m_words(words), m_rows(std::move(rows))
    {}

    int m_width;
    int m_words;                       // words of a row
    std::vector<std::uint64_t> m_rows; // row by row, bit x of a row for column x
};

} // namespace zorbin
