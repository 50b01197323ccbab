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
// processor cores, the caller's and a thread of this object's own, while the caller may do
// other work first.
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

    // Starts making the keys on the second thread, after the last add().
    void start();
    // Makes keys on the calling thread too until all are made, and waits for the second thread.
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

    void divide(); // into chunks of rows, once, each waiting in m_waiting
    void work(const HebrewCollator &collator);
    QByteArrayView key(std::uint32_t row) const;

    QByteArray m_names;
    std::vector<qsizetype> m_nameStarts{0};
    std::vector<bool> m_named;
    std::vector<Chunk> m_chunks;
    std::unique_ptr<WorkQueue<std::size_t>> m_waiting; // the chunks whose keys neither thread took yet
    std::thread m_thread;
};

} // namespace zorbin
