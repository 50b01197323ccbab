#include "output/NameKeys.h"

#include "common/ByteAppend.h"
#include "workdb/HebrewCollation.h"

#include <algorithm>

namespace zorbin {
namespace {

// A key's first eight bytes as a number that orders as the bytes do; a shorter key is filled
// with zero bytes, which no key holds but at its end, so a key ordered first by the numbers is
// ordered first by its bytes too, and equal numbers leave the order to the whole keys.
std::uint64_t prefixOf(QByteArrayView key)
{
    std::uint64_t prefix = 0;
    for (qsizetype i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

} // namespace

NameKeys::~NameKeys()
{
    // Keys not wanted any more: the second thread takes no further chunk.
    m_waiting.cancel();
    if (m_thread.joinable())
        m_thread.join();
}

NameKeys::Chunk &NameKeys::current()
{
    if (m_chunks.empty() || m_chunks.back()->named.size() == ChunkRows) {
        handOver();
        m_chunks.push_back(std::make_unique<Chunk>());
        // Every chunk before it holds ChunkRows rows.
        m_chunks.back()->firstRow = static_cast<std::uint32_t>((m_chunks.size() - 1) * ChunkRows);
        m_chunks.back()->named.reserve(ChunkRows);
        m_chunks.back()->nameStarts.reserve(ChunkRows + 1);
    }
    return *m_chunks.back();
}

void NameKeys::add(QByteArrayView name)
{
    Chunk &chunk = current();
    appendBytes(chunk.names, name);
    chunk.nameStarts.push_back(chunk.names.size());
    chunk.named.push_back(true);
}

void NameKeys::addNone()
{
    Chunk &chunk = current();
    chunk.nameStarts.push_back(chunk.names.size());
    chunk.named.push_back(false);
}

void NameKeys::handOver()
{
    // Each chunk once, when no more names go into it.
    if (m_handedOver < m_chunks.size())
        (void)m_waiting.put(m_chunks[m_handedOver++].get()); // never waits: there is no bound
}

void NameKeys::start()
{
    m_thread = std::thread([this] {
        const HebrewCollator collator; // its own: a collator serves one thread
        work(m_waiting, collator);
    });
}

void NameKeys::finish(const HebrewCollator &collator)
{
    handOver();
    m_waiting.close();
    work(m_waiting, collator);
    if (m_thread.joinable())
        m_thread.join();
    for (const std::unique_ptr<Chunk> &chunk : m_chunks) {
        for (std::size_t row = 0; row < chunk->named.size(); ++row) {
            const qsizetype start = chunk->keyStarts[row];
            // A name's key is never null, though it may be empty.
            m_keys.push_back(chunk->named[row] ? QByteArrayView(chunk->keys.constData() + start,
                                                                chunk->keyStarts[row + 1] - start)
                                               : QByteArrayView());
        }
    }
}

// Makes the keys of the chunks that neither thread has taken yet, and sorts each chunk's rows by
// them, waiting for more until the last is handed over.
void NameKeys::work(WorkQueue<Chunk *> &waiting, const HebrewCollator &collator)
{
    while (const std::optional<Chunk *> taken = waiting.take()) {
        Chunk &chunk = **taken;
        chunk.keyStarts.reserve(chunk.named.size() + 1);
        const QByteArrayView names(chunk.names);
        for (std::size_t row = 0; row < chunk.named.size(); ++row) {
            if (chunk.named[row])
                collator.appendSortKey(
                    names.sliced(chunk.nameStarts[row], chunk.nameStarts[row + 1] - chunk.nameStarts[row]),
                    chunk.keys);
            chunk.keyStarts.push_back(chunk.keys.size());
        }
        sortChunk(chunk);
    }
}

// Null below every name; names by their keys, byte by byte, a key that is the start of another
// first. Rows of equal names are neither before the other.
template <typename KeyOf> bool NameKeys::before(const Ranked &a, const Ranked &b, const KeyOf &keyOf)
{
    if (!a.named || !b.named)
        return !a.named && b.named;
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix;
    return keyOf(a.row) < keyOf(b.row);
}

void NameKeys::sortChunk(Chunk &chunk)
{
    const QByteArrayView keys(chunk.keys);
    const auto keyOf = [&](std::uint32_t row) {
        const std::size_t at = row - chunk.firstRow;
        return keys.sliced(chunk.keyStarts[at], chunk.keyStarts[at + 1] - chunk.keyStarts[at]);
    };
    chunk.sorted.reserve(chunk.named.size());
    for (std::size_t at = 0; at < chunk.named.size(); ++at) {
        const auto row = chunk.firstRow + static_cast<std::uint32_t>(at);
        chunk.sorted.push_back({chunk.named[at] ? prefixOf(keyOf(row)) : 0, row, chunk.named[at]});
    }
    std::stable_sort(chunk.sorted.begin(), chunk.sorted.end(),
                     [&](const Ranked &a, const Ranked &b) { return before(a, b, keyOf); });
}

// Merges the sorted runs of `rows` (each from its start to the next's, the last to the end)
// into one, rows of equal names in the order of their runs: the first half of the runs on a
// thread of its own, the second on this one, then the two halves.
void NameKeys::merge(std::vector<Ranked> &rows, std::vector<std::size_t> runStarts) const
{
    const auto keyOf = [this](std::uint32_t row) { return m_keys[row]; };
    const auto lower = [&](const Ranked &a, const Ranked &b) { return before(a, b, keyOf); };
    runStarts.push_back(rows.size());
    // Merges the runs from runStarts[first] to runStarts[last], two by two until one is left.
    const auto mergeRuns = [&](std::size_t first, std::size_t last) {
        std::vector<std::size_t> starts(runStarts.begin() + static_cast<std::ptrdiff_t>(first),
                                        runStarts.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        const auto begin = rows.begin();
        while (starts.size() > 2) {
            std::vector<std::size_t> merged{starts.front()};
            for (std::size_t i = 0; i + 1 < starts.size(); i += 2) {
                const std::size_t end = i + 2 < starts.size() ? starts[i + 2] : starts[i + 1];
                std::inplace_merge(begin + static_cast<std::ptrdiff_t>(starts[i]),
                                   begin + static_cast<std::ptrdiff_t>(starts[i + 1]),
                                   begin + static_cast<std::ptrdiff_t>(end), lower);
                merged.push_back(end);
            }
            starts = std::move(merged);
        }
    };
    const std::size_t runs = runStarts.size() - 1;
    if (runs < 2)
        return;
    const std::size_t half = runs / 2;
    std::thread firstHalf([&] { mergeRuns(0, half); });
    mergeRuns(half, runs);
    firstHalf.join();
    const auto begin = rows.begin();
    std::inplace_merge(begin, begin + static_cast<std::ptrdiff_t>(runStarts[half]), rows.end(), lower);
}

std::vector<std::uint32_t> NameKeys::sorted(bool descending) const
{
    std::vector<Ranked> rows;
    rows.reserve(m_keys.size());
    std::vector<std::size_t> runStarts;
    for (const std::unique_ptr<Chunk> &chunk : m_chunks) {
        runStarts.push_back(rows.size());
        rows.insert(rows.end(), chunk->sorted.begin(), chunk->sorted.end());
    }
    merge(rows, std::move(runStarts));
    if (descending) {
        // The ascending order backwards, each run of equal names turned back into the order
        // added.
        const auto keyOf = [this](std::uint32_t row) { return m_keys[row]; };
        std::reverse(rows.begin(), rows.end());
        for (auto start = rows.begin(); start != rows.end();) {
            const auto end = std::find_if(start + 1, rows.end(),
                                          [&](const Ranked &row) { return before(row, *start, keyOf); });
            std::reverse(start, end);
            start = end;
        }
    }
    std::vector<std::uint32_t> order;
    order.reserve(rows.size());
    for (const Ranked &row : rows)
        order.push_back(row.row);
    return order;
}

} // namespace zorbin
