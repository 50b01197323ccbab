#include "workdb/KeyOrder.h"

namespace zorbin {
namespace {

bool isText(const WorkValue &value)
{
    return std::holds_alternative<QByteArray>(value.value) || std::holds_alternative<QString>(value.value);
}

// A text in UTF-8, as the engine compares it; `encoded` holds it when it has yet to be encoded.
QByteArrayView utf8Of(const WorkValue &text, QByteArray &encoded)
{
    if (const auto *utf8 = std::get_if<QByteArray>(&text.value))
        return *utf8;
    encoded = std::get<QString>(text.value).toUtf8();
    return encoded;
}

} // namespace

KeyOrder::KeyOrder(int position) : m_position(position) {}

bool KeyOrder::follows(std::span<const std::span<const WorkValue>> rows)
{
    if (m_position < 0 || rows.empty())
        return true;
    const auto position = static_cast<std::size_t>(m_position);
    bool inOrder = true;
    const WorkValue *before = &m_last;
    for (const std::span<const WorkValue> row : rows) {
        inOrder = inOrder && after(*before, row[position]);
        before = &row[position];
    }
    m_last = *before;
    return inOrder;
}

// Null, before the first key, is before every key. Keys of different kinds (a number among
// texts) are taken as out of order: the engine orders the kinds apart, and such keys are rare.
bool KeyOrder::after(const WorkValue &before, const WorkValue &key) const
{
    if (before.isNull())
        return !key.isNull();
    if (isText(before) && isText(key)) {
        QByteArray encodedBefore, encodedKey;
        return m_collator.compare(utf8Of(before, encodedBefore), utf8Of(key, encodedKey)) < 0;
    }
    if (const auto *whole = std::get_if<std::int64_t>(&key.value))
        return std::holds_alternative<std::int64_t>(before.value) &&
               std::get<std::int64_t>(before.value) < *whole;
    if (const auto *real = std::get_if<double>(&key.value))
        return std::holds_alternative<double>(before.value) && std::get<double>(before.value) < *real;
    return false;
}

} // namespace zorbin
