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
// block at a time as they are added.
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

    // Sorts row numbers (0 for the first name added) by their names, rows of equal names in the
    // order they have, in ascending or descending order. After finish().
    void sort(std::vector<std::uint32_t> &rows, bool descending) const;

private:
    static constexpr std::size_t ChunkRows = 2048;
    // The names of ChunkRows rows (fewer in the last), and their keys once made.
    struct Chunk
    {
        QByteArray names;
        std::vector<qsizetype> nameStarts{0}; // of each row's name, and the end of the last
        std::vector<bool> named;
        QByteArray keys;
        std::vector<qsizetype> keyStarts{0};
    };

    Chunk &current();
    void handOver(); // the current chunk, when it is full or the last
    static void work(WorkQueue<Chunk *> &waiting, const HebrewCollator &collator);

    std::vector<std::unique_ptr<Chunk>> m_chunks;
    // Each row's key once all are made (a null view for a row without a name), for the sort.
    std::vector<QByteArrayView> m_keys;
    std::size_t m_handedOver = 0; // chunks put in m_waiting
    // The chunks whose keys neither thread took yet.
    WorkQueue<Chunk *> m_waiting{WorkQueue<Chunk *>::Unbounded};
    std::thread m_thread;
};

} // namespace zorbin
