#pragma once

#include <QByteArray>
#include <QStringView>
#include <cstddef>
#include <optional>

namespace zorbin {

class SiteFile;
struct PriceOnPage;
struct Thumbnail;

// The search index of a site: a script file that sets `window.zorbinIndex` to an object that
// names its fields, {"fields": [...], "entries": [...]}, with one entry per item in site order,
// an array of the values of the fields in their order. The site's scripts (src/web/assets) read
// the entries by these names, never by position, so the fields are named here alone:
inline constexpr const char *SearchFields[] = {
    "key",     // the item's key
    "name",    // its name
    "picture", // its picture's 1x file ("" for none)
    "width",   // the picture's size in pixels (0 for none)
    "height",
    "page", // the number of the page that shows the item (its article's id there is itemAnchor(key))
    // And when the site takes orders:
    "price",    // the unit price in hundredths as the page shows it, null for none above 0
    "currency", // its currency as the page shows it
};
// The fields of a site that takes no orders: those up to the page.
inline constexpr std::size_t FieldsWithoutOrders = 6;
// A script rather than JSON, because a page opened from disk may load a script but not fetch a
// file. The functions below write the values in the fields' order.

// The text as a JSON string, quotes included. Marks that could end a string or a script
// element are escaped; every other character is kept as it is.
void appendJsonString(QByteArray &out, QStringView text);

// An entry up to its picture's size: its key, name, picture, width and height (picture may be
// null), after the entry's opening bracket.
QByteArray searchEntryStart(QStringView key, QStringView name, const Thumbnail *picture);

// What an entry holds after its page when the site takes orders: a comma, the price and the
// currency.
QByteArray orderEntryEnd(const std::optional<PriceOnPage> &price);

// The index up to its first entry: the fields' names, with the price and currency when the
// site takes `orders`.
void writeSearchIndexStart(SiteFile &index, bool orders);
// The entry begun by searchEntryStart, with its page and `end` (empty, or orderEntryEnd);
// `first` for the first entry.
void writeSearchEntry(SiteFile &index, QByteArrayView start, long long page, QByteArrayView end, bool first);
void writeSearchIndexEnd(SiteFile &index);

} // namespace zorbin
