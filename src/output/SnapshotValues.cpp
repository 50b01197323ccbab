#include "output/SnapshotValues.h"

#include "source/SqliteRows.h"

#include <QHash>
#include <algorithm>

namespace zorbin {

SnapshotValues::Value SnapshotValues::valueOf(const SqliteRows &rows, int column, bool shared)
{
    Value value;
    const SqliteRows::Kind kind = rows.kind(column);
    switch (kind) {
    case SqliteRows::Kind::Null:
        break;
    case SqliteRows::Kind::Integer:
        value.type = Value::Integer;
        value.integer = rows.integer(column);
        break;
    case SqliteRows::Kind::Real:
        value.type = Value::Real;
        value.real = rows.real(column);
        break;
    case SqliteRows::Kind::Text:
    case SqliteRows::Kind::Blob: {
        const QStringView text = kind == SqliteRows::Kind::Text ? textOf(rows, column) : rows.text(column);
        value.type = Value::Text;
        value.characters = keep(text, shared);
        value.length = static_cast<quint32>(text.size());
        break;
    }
    }
    return value;
}

void SnapshotValues::moveTextsTo(std::vector<std::unique_ptr<char16_t[]>> &blocks)
{
    for (auto &block : m_blocks)
        blocks.push_back(std::move(block));
    m_blocks.clear();
    m_block = nullptr;
    m_blockLeft = 0;
    m_shared.clear();
}

// The text of a value, decoded here: the working database's texts are well-formed UTF-8 (the
// collection wrote them), which Qt's decoder reads as the engine's own would, only faster and
// without an allocation per value.
QStringView SnapshotValues::textOf(const SqliteRows &rows, int column)
{
    const QByteArrayView bytes = rows.utf8(column);
    if (m_decoded.size() < bytes.size())
        m_decoded.resize(bytes.size());
    m_decoder.resetState();
    const QChar *end = m_decoder.appendToBuffer(m_decoded.data(), bytes);
    return QStringView(m_decoded.constData(), end - m_decoded.constData());
}

// Where a text is kept: in the current block, or in a new one when it does not fit.
const char16_t *SnapshotValues::keep(QStringView text, bool shared)
{
    if (shared) {
        if (const auto known = m_shared.find(text); known != m_shared.end())
            return known->second;
    }
    constexpr qsizetype BlockSize = 64 * 1024;
    if (m_blockLeft < text.size()) {
        m_blockLeft = std::max(BlockSize, text.size());
        m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(static_cast<std::size_t>(m_blockLeft)));
        m_block = m_blocks.back().get();
    }
    char16_t *kept = m_block;
    std::copy(text.utf16(), text.utf16() + text.size(), kept);
    m_block += text.size();
    m_blockLeft -= text.size();
    if (shared)
        m_shared.emplace(QStringView(kept, text.size()), kept);
    return kept;
}

} // namespace zorbin
