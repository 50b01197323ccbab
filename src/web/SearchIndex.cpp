/*
 * Writes the search index script. appendJsonString encodes strings, and searchEntryStart and
 * orderEntryEnd build the parts of one entry array that come before and after its page number. The
 * writers put down the opening with the field names, then each entry, then the closing. Calls must
 * go start, then the entries (with `first` true only for the first), then end. The values in an
 * entry must follow the order of SearchFields.
 */
#include "web/SearchIndex.h"

#include "web/ItemArticle.h"
#include "web/SiteFile.h"
#include "web/ThumbnailStore.h"

#include <iterator>

namespace zorbin {

void appendJsonString(QByteArray &out, QStringView text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    // `run` marks the start of a stretch of characters that are copied unchanged. flushRun
    // converts each such stretch to UTF-8 in one go instead of one character at a time. Surrogates
    // are never escaped, so a stretch never splits a pair.
    qsizetype run = 0;
    const auto flushRun = [&](qsizetype end) { out += text.sliced(run, end - run).toUtf8(); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Controls, the quote and backslash, "<" (no "</script" inside a page), and the two
        // line separators that older script engines do not take inside a string.
        if (c >= 0x20 && c != u'"' && c != u'\\' && c != u'<' && c != 0x2028 && c != 0x2029)
            continue;
        flushRun(i);
        out += "\\u";
        out += Hex[(c >> 12) & 0xF];
        out += Hex[(c >> 8) & 0xF];
        out += Hex[(c >> 4) & 0xF];
        out += Hex[c & 0xF];
        run = i + 1;
    }
    flushRun(text.size());
    out += '"';
}

QByteArray searchEntryStart(QStringView key, QStringView name, const Thumbnail *picture)
{
    QByteArray entry = "[";
    appendJsonString(entry, key);
    entry += ',';
    appendJsonString(entry, name);
    entry += ',';
    // With no picture, a null view is written as the empty string "", and the width and height are
    // written as 0.
    appendJsonString(entry, picture ? QStringView(picture->file) : QStringView());
    entry += ',' + QByteArray::number(picture ? picture->size.width() : 0) + ',' +
             QByteArray::number(picture ? picture->size.height() : 0);
    return entry;
}

QByteArray orderEntryEnd(const std::optional<PriceOnPage> &price)
{
    // An absent price, missing cents, or cents of 0 or less are all written as null. For example,
    // 0 cents gives null.
    const bool priced = price && price->cents && *price->cents > 0;
    QByteArray end = ',' + (priced ? QByteArray::number(*price->cents) : QByteArray("null")) + ',';
    // The currency is written even when the price is null, and as "" when there is no price at
    // all.
    appendJsonString(end, price ? QStringView(price->coin) : QStringView());
    return end;
}

void writeSearchIndexStart(SiteFile &index, bool orders)
{
    // A site that takes orders gets all 8 fields; otherwise the first 6, up to the page.
    const std::size_t count = orders ? std::size(SearchFields) : FieldsWithoutOrders;
    QByteArray start = "window.zorbinIndex = {\"fields\": [";
    for (std::size_t field = 0; field < count; ++field)
        start += (field > 0 ? ", \"" : "\"") + QByteArray(SearchFields[field]) + '"';
    start += "], \"entries\": [\n";
    index.writeBytes(start);
}

void writeSearchEntry(SiteFile &index, QByteArrayView start, long long page, QByteArrayView end, bool first)
{
    // The separator goes before each entry but the first, so the list has no trailing comma.
    if (!first)
        index.writeBytes(",\n");
    index.writeBytes(start);
    // The page sits between the start and the end. The start leaves the array open, and it is
    // closed at the end of this function.
    index.writeBytes(',' + QByteArray::number(page));
    index.writeBytes(end);
    index.writeBytes("]");
}

void writeSearchIndexEnd(SiteFile &index)
{
    // Closes the entries array, the object and the statement.
    index.writeBytes("\n]};\n");
}

} // namespace zorbin
