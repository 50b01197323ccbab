#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <vector>

namespace zorbin {

class HebrewCollator;

// The sort keys of the names of many rows (HebrewCollator::appendSortKey), for sorting the
// rows by name: one key per name instead of a comparison of two names at every step of the sort.
class NameKeys
{
public:
    // The name of the next row (UTF-8); a row without a name (Null) is lower than any other.
    void add(QByteArrayView name);
    void addNone();

    // Makes the keys, after the last add().
    void finish(const HebrewCollator &collator);

    // Sorts row numbers (0 for the first name added) by their names, rows of equal names in the
    // order they have, in ascending or descending order. After finish().
    void sort(std::vector<std::uint32_t> &rows, bool descending) const;

private:
    static constexpr std::size_t ChunkRows = 2048;
    struct Chunk
    {
        QByteArray keys;
        std::vector<qsizetype> starts; // of each row's key, and the end of the last
    };

    void work(const HebrewCollator &collator);
    QByteArrayView key(std::uint32_t row) const;

    QByteArray m_names;
    std::vector<qsizetype> m_nameStarts{0};
    std::vector<bool> m_named;
    std::vector<Chunk> m_chunks;
    std::size_t m_nextChunk = 0;
};

} // namespace zorbin
