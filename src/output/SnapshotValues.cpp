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
        return textValue(rows.utf8(column), shared);
    case SqliteRows::Kind::Blob: {
        const QStringView text = rows.text(column);
        value.type = Value::Text;
        value.characters = keep(text);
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

// A text value, kept; a `shared` one once for all the rows that hold it.
SnapshotValues::Value SnapshotValues::textValue(QByteArrayView utf8, bool shared)
{
    if (shared) {
        if (const auto known = m_shared.find(utf8); known != m_shared.end())
            return known->second;
    }
    const QStringView text = decoded(utf8);
    Value value;
    value.type = Value::Text;
    value.characters = keep(text);
    value.length = static_cast<quint32>(text.size());
    if (shared)
        m_shared.emplace(QByteArray(utf8.data(), utf8.size()), value);
    return value;
}

// A text decoded here: the working database's texts are well-formed UTF-8 (the collection wrote
// them), which Qt's decoder reads as the engine's own would, only faster and without an
// allocation per value. Most keys and file names are ASCII, whose characters are their bytes.
QStringView SnapshotValues::decoded(QByteArrayView utf8)
{
    if (m_decoded.size() < utf8.size())
        m_decoded.resize(utf8.size());
    const auto *bytes = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype size = utf8.size();
    unsigned char high = 0;
    for (qsizetype i = 0; i < size; ++i)
        high |= bytes[i];
    if (high < 0x80) {
        char16_t *characters = reinterpret_cast<char16_t *>(m_decoded.data());
        std::copy(bytes, bytes + size, characters);
        return QStringView(characters, size);
    }
    m_decoder.resetState();
    const QChar *end = m_decoder.appendToBuffer(m_decoded.data(), utf8);
    return QStringView(m_decoded.constData(), end - m_decoded.constData());
}

// Where a text is kept: in the current block, or in a new one when it does not fit.
const char16_t *SnapshotValues::keep(QStringView text)
{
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
    return kept;
}

} // namespace zorbin
