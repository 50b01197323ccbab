#include "output/NameKeys.h"

#include "workdb/HebrewCollation.h"

#include <algorithm>

namespace zorbin {

NameKeys::~NameKeys()
{
    // Keys not wanted any more: the second thread takes no further chunk.
    if (m_waiting)
        m_waiting->cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void NameKeys::add(QByteArrayView name)
{
    m_names.append(name);
    m_nameStarts.push_back(m_names.size());
    m_named.push_back(true);
}

void NameKeys::addNone()
{
    m_nameStarts.push_back(m_names.size());
    m_named.push_back(false);
}

void NameKeys::start()
{
    divide();
    m_thread = std::thread([this] {
        const HebrewCollator collator; // its own: a collator serves one thread
        work(collator);
    });
}

void NameKeys::finish(const HebrewCollator &collator)
{
    if (!m_thread.joinable())
        divide();
    work(collator);
    if (m_thread.joinable())
        m_thread.join();
}

void NameKeys::divide()
{
    m_chunks.resize((m_named.size() + ChunkRows - 1) / ChunkRows);
    m_waiting = std::make_unique<WorkQueue<std::size_t>>(std::max<std::size_t>(m_chunks.size(), 1));
    for (std::size_t chunk = 0; chunk < m_chunks.size(); ++chunk)
        (void)m_waiting->put(chunk); // never waits: there is room for every chunk
    m_waiting->close();
}

// Makes the keys of the chunks that neither thread has taken yet.
void NameKeys::work(const HebrewCollator &collator)
{
    while (const std::optional<std::size_t> chunk = m_waiting->take()) {
        Chunk &made = m_chunks[*chunk];
        const std::size_t end = std::min(m_named.size(), (*chunk + 1) * ChunkRows);
        made.starts.reserve(ChunkRows + 1);
        made.starts.push_back(0);
        for (std::size_t row = *chunk * ChunkRows; row < end; ++row) {
            if (m_named[row])
                collator.appendSortKey(QByteArrayView(m_names).sliced(
                                           m_nameStarts[row], m_nameStarts[row + 1] - m_nameStarts[row]),
                                       made.keys);
            made.starts.push_back(made.keys.size());
        }
    }
}

QByteArrayView NameKeys::key(std::uint32_t row) const
{
    const Chunk &chunk = m_chunks[row / ChunkRows];
    const std::size_t at = row % ChunkRows;
    return QByteArrayView(chunk.keys).sliced(chunk.starts[at], chunk.starts[at + 1] - chunk.starts[at]);
}

void NameKeys::sort(std::vector<std::uint32_t> &rows, bool descending) const
{
    // Byte by byte, a key that is the start of another first; Null below every name.
    auto lower = [this](std::uint32_t a, std::uint32_t b) {
        if (!m_named[a] || !m_named[b])
            return !m_named[a] && m_named[b];
        return key(a) < key(b);
    };
    if (descending)
        std::stable_sort(rows.begin(), rows.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return lower(b, a); });
    else
        std::stable_sort(rows.begin(), rows.end(), lower);
}

} // namespace zorbin
