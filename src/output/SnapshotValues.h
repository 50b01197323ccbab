#pragma once

#include "output/CatalogSnapshot.h"

#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zorbin {

class SqliteRows;

// Reads the values of a snapshot from the working database's rows and keeps their texts in
// blocks that stay where they are; a text that many rows show (a picture, a currency) is held
// once. One reader per thread; the blocks go to the snapshot at the end.
class SnapshotValues
{
public:
    using Value = CatalogSnapshot::Value;

    SnapshotValues() = default;
    SnapshotValues(const SnapshotValues &) = delete;
    SnapshotValues &operator=(const SnapshotValues &) = delete;

    // The value of the current row's `column`. A `shared` text is looked for among those kept
    // first: keys and names, which rows do not share, are not.
    Value valueOf(const SqliteRows &rows, int column, bool shared = true);

    // The blocks of the texts kept, which the values point into, moved to the end of `blocks`.
    void moveTextsTo(std::vector<std::unique_ptr<char16_t[]>> &blocks);

private:
    Value textValue(QByteArrayView utf8, bool shared);
    QStringView decoded(QByteArrayView utf8);
    const char16_t *keep(QStringView text);

    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    char16_t *m_block = nullptr; // the free part of the last block
    qsizetype m_blockLeft = 0;
    // Texts kept to be shown again, found by their UTF-8 bytes: a text read again is neither
    // decoded nor kept again.
    struct Utf8Hash
    {
        using is_transparent = void;
        std::size_t operator()(QByteArrayView bytes) const { return qHash(bytes); }
    };
    std::unordered_map<QByteArray, Value, Utf8Hash, std::equal_to<>> m_shared;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_decoded; // the last text decoded
};

} // namespace zorbin
