#include "output/NameKeys.h"

#include "workdb/HebrewCollation.h"

#include <algorithm>

namespace zorbin {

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
        m_chunks.back()->named.reserve(ChunkRows);
        m_chunks.back()->nameStarts.reserve(ChunkRows + 1);
    }
    return *m_chunks.back();
}

void NameKeys::add(QByteArrayView name)
{
    Chunk &chunk = current();
    chunk.names.append(name);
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

// Makes the keys of the chunks that neither thread has taken yet, waiting for more until the
// last is handed over.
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
    }
}

void NameKeys::sort(std::vector<std::uint32_t> &rows, bool descending) const
{
    // Byte by byte, a key that is the start of another first; Null below every name.
    auto lower = [this](std::uint32_t a, std::uint32_t b) {
        const QByteArrayView keyA = m_keys[a], keyB = m_keys[b];
        if (keyA.isNull() || keyB.isNull())
            return keyA.isNull() && !keyB.isNull();
        return keyA < keyB;
    };
    if (descending)
        std::stable_sort(rows.begin(), rows.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return lower(b, a); });
    else
        std::stable_sort(rows.begin(), rows.end(), lower);
}

} // namespace zorbin
