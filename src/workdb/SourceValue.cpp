/*
 * Gives each value of a source row the reading that Qt's driver would give it, whether the value
 * came as a QVariant or straight from SqliteRows. Each method first checks m_variant and otherwise
 * works from the kind that of() read once. An engine text is handed on as its UTF-8 bytes, with no
 * QString made, only when it round-trips unchanged; every other case goes through toVariant() and
 * WorkValue::from().
 */
#include "workdb/SourceValue.h"

namespace zorbin {
namespace {

// Whether the engine's conversion to UTF-16 (what Qt's driver reads) and back gives the same
// bytes: well-formed UTF-8 without the two non-characters U+FFFE and U+FFFF, which the engine
// turns into U+FFFD as it does with malformed bytes.
bool sameThroughUtf16(QByteArrayView text)
{
    // Malformed bytes would come back as U+FFFD, so they are not the same.
    if (!text.isValidUtf8())
        return false;
    // U+FFFE and U+FFFF are encoded as EF BF BE and EF BF BF. Each EF that has two bytes after it
    // is checked for them.
    for (qsizetype i = text.indexOf('\xEF'); i >= 0 && i + 2 < text.size(); i = text.indexOf('\xEF', i + 1)) {
        if (text[i + 1] == '\xBF' && (text[i + 2] == '\xBE' || text[i + 2] == '\xBF'))
            return false;
    }
    return true;
}

} // namespace

SourceValue SourceValue::of(const QVariant &value)
{
    SourceValue made;
    made.m_variant = &value;
    return made;
}

SourceValue SourceValue::of(const SqliteRows &rows, int column)
{
    SourceValue made;
    made.m_rows = &rows;
    made.m_column = column;
    made.m_kind = rows.kind(column);
    return made;
}

bool SourceValue::isNull() const
{
    return m_variant ? m_variant->isNull() : m_kind == Kind::Null;
}

bool SourceValue::isEmptyText() const
{
    if (m_variant)
        return m_variant->toString().isEmpty();
    switch (m_kind) {
    case Kind::Null:
        // Null counts as empty, as QVariant::toString() gives the empty text for it.
        return true;
    case Kind::Text:
    case Kind::Blob:
        return m_rows->utf8(m_column).isEmpty();
    default:
        return false;
    }
}

QString SourceValue::toText() const
{
    return m_variant ? m_variant->toString() : toVariant().toString();
}

WorkValue SourceValue::toWorkValue(bool encode) const
{
    if (m_variant)
        return WorkValue::from(*m_variant, encode);
    switch (m_kind) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return WorkValue{std::int64_t{m_rows->integer(m_column)}};
    case Kind::Text:
        // The raw bytes are used only when encoding and when the round trip holds; otherwise this
        // falls through to the general path.
        if (const QByteArrayView text = m_rows->utf8(m_column); encode && sameThroughUtf16(text))
            return WorkValue{QByteArray(text.data(), text.size())};
        break;
    default:
        break;
    }
    return WorkValue::from(toVariant(), encode);
}

WorkValue SourceValue::textValue(bool encode) const
{
    // An engine text skips the QString; any other value becomes text first, so a number is written
    // as its text.
    if (!m_variant && m_kind == Kind::Text)
        return toWorkValue(encode);
    return WorkValue::from(QVariant(toText()), encode);
}

QVariant SourceValue::toVariant() const
{
    if (m_variant)
        return *m_variant;
    // A default-constructed value has neither source and reads as a null QVariant.
    return m_rows ? m_rows->value(m_column) : QVariant();
}

} // namespace zorbin
