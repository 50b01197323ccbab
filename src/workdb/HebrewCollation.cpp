#include "workdb/HebrewCollation.h"

#include "common/ByteAppend.h"
#include "workdb/AsciiRanks.h"

#include <memory>
#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>
#include <vector>

namespace zorbin {
namespace {

struct CollatorCloser
{
    void operator()(UCollator *collator) const { ucol_close(collator); }
};
using CollatorHandle = std::unique_ptr<UCollator, CollatorCloser>;

// A Hebrew collator that ignores letter case: secondary strength keeps base letters, accents
// and vowel points apart and lets "A" and "a" meet.
CollatorHandle openCollator(QString *error)
{
    UErrorCode status = U_ZERO_ERROR;
    CollatorHandle collator(ucol_open("he", &status));
    if (U_FAILURE(status)) {
        if (error)
            *error = QStringLiteral("ICU cannot open the Hebrew collation: %1")
                         .arg(QLatin1String(u_errorName(status)));
        return nullptr;
    }
    ucol_setStrength(collator.get(), UCOL_SECONDARY);
    return collator;
}

// The code points of two UTF-8 texts compared one by one after simple case folding.
int compareFolded(const char *left, int leftLength, const char *right, int rightLength)
{
    int i = 0;
    int j = 0;
    while (i < leftLength && j < rightLength) {
        UChar32 a = 0;
        UChar32 b = 0;
        U8_NEXT(left, i, leftLength, a);
        U8_NEXT(right, j, rightLength, b);
        a = u_foldCase(a, U_FOLD_CASE_DEFAULT);
        b = u_foldCase(b, U_FOLD_CASE_DEFAULT);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (i < leftLength)
        return 1;
    if (j < rightLength)
        return -1;
    return 0;
}

int compareUtf8(UCollator *collator, const AsciiRanks &ranks, const char *left, int leftLength,
                const char *right, int rightLength)
{
    if (int order = 0; ranks.compare(left, leftLength, right, rightLength, &order))
        return order;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult order = ucol_strcollUTF8(collator, left, leftLength, right, rightLength, &status);
    if (U_SUCCESS(status) && order != UCOL_EQUAL)
        return order == UCOL_LESS ? -1 : 1;
    return compareFolded(left, leftLength, right, rightLength);
}

// The short cut for ASCII texts, read once from a collator like those of the connections.
const AsciiRanks &asciiRanks(const UCollator *collator)
{
    static const AsciiRanks ranks(collator);
    return ranks;
}

// What the engine holds for the collation on a connection.
struct Collation
{
    explicit Collation(CollatorHandle opened) : collator(std::move(opened)), ranks(asciiRanks(collator.get()))
    {}

    CollatorHandle collator;
    const AsciiRanks &ranks;
};

int sqliteCompare(void *context, int leftLength, const void *left, int rightLength, const void *right)
{
    const auto *collation = static_cast<const Collation *>(context);
    return compareUtf8(collation->collator.get(), collation->ranks, static_cast<const char *>(left),
                       leftLength, static_cast<const char *>(right), rightLength);
}

void closeCollation(void *context)
{
    delete static_cast<Collation *>(context);
}

} // namespace

bool registerHebrewCollation(sqlite3 *connection, QString *error)
{
    CollatorHandle collator = openCollator(error);
    if (!collator)
        return false;
    // On success SQLite owns the collation and deletes it with the connection; on failure the
    // destructor is not called, so the handle keeps it.
    auto collation = std::make_unique<Collation>(std::move(collator));
    const int rc = sqlite3_create_collation_v2(connection, HebrewCollationName, SQLITE_UTF8, collation.get(),
                                               &sqliteCompare, &closeCollation);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(connection));
        return false;
    }
    collation.release();
    return true;
}

int compareHebrew(const QString &left, const QString &right)
{
    thread_local const HebrewCollator collator;
    return collator.compare(left.toUtf8(), right.toUtf8());
}

HebrewCollator::HebrewCollator() : m_collator(openCollator(nullptr).release())
{
    if (m_collator)
        m_ranks = &asciiRanks(m_collator);
}

HebrewCollator::~HebrewCollator()
{
    if (m_collator)
        ucol_close(m_collator);
}

int HebrewCollator::compare(QByteArrayView left, QByteArrayView right) const
{
    const int leftLength = static_cast<int>(left.size());
    const int rightLength = static_cast<int>(right.size());
    if (!m_collator)
        return compareFolded(left.data(), leftLength, right.data(), rightLength);
    return compareUtf8(m_collator, *m_ranks, left.data(), leftLength, right.data(), rightLength);
}

void HebrewCollator::appendSortKey(QByteArrayView text, QByteArray &key) const
{
    const char *bytes = text.data();
    const int length = static_cast<int>(text.size());
    // ICU's key ends in a zero byte and holds no other, so a key that ends first is ordered
    // first whatever follows it. Ill-formed UTF-8 reads as U+FFFD, as the comparison reads it.
    if (m_collator) {
        if (m_characters.size() <= static_cast<std::size_t>(length))
            m_characters.resize(static_cast<std::size_t>(length) + 1);
        int32_t count = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(m_characters.data(), static_cast<int32_t>(m_characters.size()), &count, bytes,
                             length, 0xFFFD, nullptr, &status);
        int32_t size = ucol_getSortKey(m_collator, m_characters.data(), count, m_key.data(),
                                       static_cast<int32_t>(m_key.size()));
        if (size > static_cast<int32_t>(m_key.size())) {
            m_key.resize(static_cast<std::size_t>(size));
            size = ucol_getSortKey(m_collator, m_characters.data(), count, m_key.data(), size);
        }
        appendBytes(key, QByteArrayView(reinterpret_cast<const char *>(m_key.data()), size));
    }
    // Ties are broken by the case-folded code points, as compareFolded() breaks them: each one
    // plus one (an ill-formed sequence reads as -1, below every code point) in UTF-8's pattern,
    // which keeps the order of numbers up to 0x1FFFFF byte by byte. Written in place: no code
    // point takes more than four bytes, and none fewer than its one byte in the name.
    const qsizetype start = key.size();
    key.resize(start + 4 * static_cast<qsizetype>(length));
    char *out = key.data() + start;
    for (int i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        const auto shifted = static_cast<uint32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT) + 1);
        if (shifted < 0x80) {
            *out++ = static_cast<char>(shifted);
        } else if (shifted < 0x800) {
            *out++ = static_cast<char>(0xC0 | (shifted >> 6));
            *out++ = static_cast<char>(0x80 | (shifted & 0x3F));
        } else if (shifted < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (shifted >> 12));
            *out++ = static_cast<char>(0x80 | ((shifted >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (shifted & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (shifted >> 18));
            *out++ = static_cast<char>(0x80 | ((shifted >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((shifted >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (shifted & 0x3F));
        }
    }
    key.truncate(out - key.constData());
}

} // namespace zorbin
