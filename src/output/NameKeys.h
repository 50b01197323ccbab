#pragma once

#include "platform/WorkQueue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace zorbin {

class HebrewCollator;

// The sort keys of the names of many rows (HebrewCollator::appendSortKey), for sorting the
// rows by name: making a key costs as much as a few comparisons, so the keys are made on two
// processor cores, the caller's and a thread of this object's own, which takes the names a
// block at a time as they are added. Each block's rows are sorted where its keys are made, so
// that only the merging of the sorted blocks is left once the last name is in.
//
// Used from one thread; the thread it starts ends with finish() or the object.
class NameKeys
{
public:
    NameKeys() = default;
    ~NameKeys();
    NameKeys(const NameKeys &) = delete;
    NameKeys &operator=(const NameKeys &) = delete;

    // The name of the next row (UTF-8); a row without a name (Null) is lower than any other.
    void add(QByteArrayView name);
    void addNone();

    // Starts making keys on the second thread: of the names added so far and of those added
    // after, a block at a time.
    void start();
    // Makes keys on the calling thread too until all are made, and waits for the second thread.
    // After the last add().
    void finish(const HebrewCollator &collator);

    // The row numbers (0 for the first name added) sorted by their names, rows of equal names
    // in the order added, in ascending or descending order. After finish().
    std::vector<std::uint32_t> sorted(bool descending) const;

private:
    static constexpr std::size_t ChunkRows = 2048;
    // A row's place in the order: its key's first eight bytes as one number, which decides
    // most comparisons without reading the key itself.
    struct Ranked
    {
        std::uint64_t prefix = 0;
        std::uint32_t row = 0;
        bool named = false;
    };
    // The names of ChunkRows rows (fewer in the last), their keys once made, and the rows
    // sorted by them.
    struct Chunk
    {
        std::uint32_t firstRow = 0;
        QByteArray names;
        std::vector<qsizetype> nameStarts{0}; // of each row's name, and the end of the last
        std::vector<bool> named;
        QByteArray keys;
        std::vector<qsizetype> keyStarts{0};
        std::vector<Ranked> sorted;
    };

    Chunk &current();
    void handOver(); // the current chunk, when it is full or the last
    static void work(WorkQueue<Chunk *> &waiting, const HebrewCollator &collator);
    static void sortChunk(Chunk &chunk);
    template <typename KeyOf> static bool before(const Ranked &a, const Ranked &b, const KeyOf &keyOf);
    void merge(std::vector<Ranked> &rows, std::vector<std::size_t> runStarts) const;

    std::vector<std::unique_ptr<Chunk>> m_chunks;
    // Each row's key once all are made (a null view for a row without a name), for the merge.
    std::vector<QByteArrayView> m_keys;
    std::size_t m_handedOver = 0; // chunks put in m_waiting
    // The chunks whose keys neither thread took yet.
    WorkQueue<Chunk *> m_waiting{WorkQueue<Chunk *>::Unbounded};
    std::thread m_thread;
};

} // namespace zorbin
