#pragma once

#include <QByteArray>
#include <QStringView>
#include <optional>

namespace zorbin {

class SiteFile;
struct PriceOnPage;
struct Thumbnail;

// The search index of a site: a script file that sets `window.zorbinIndex` to an array with
// one entry per item in site order, [key, name, picture, width, height, page] and, when the site
// takes orders, [..., price, currency]: the picture's 1x file ("" for none) and size, the number
// of the page that shows the item (its article's id there is itemAnchor(key)), the unit price
// in hundredths as the page shows it (null for an item without a price above 0) and its
// currency as the page shows it. A script rather than JSON, because a page opened from disk
// may load a script but not fetch a file.

// The text as a JSON string, quotes included. Marks that could end a string or a script
// element are escaped; every other character is kept as it is.
void appendJsonString(QByteArray &out, QStringView text);

// An entry up to its picture's size: "[key,name,picture,width,height" (picture may be null).
QByteArray searchEntryStart(QStringView key, QStringView name, const Thumbnail *picture);

// What an entry holds after its page when the site takes orders: ",price,currency".
QByteArray orderEntryEnd(const std::optional<PriceOnPage> &price);

void writeSearchIndexStart(SiteFile &index);
// The entry begun by searchEntryStart, with its page and `end` (empty, or orderEntryEnd);
// `first` for the first entry.
void writeSearchEntry(SiteFile &index, QByteArrayView start, long long page, QByteArrayView end, bool first);
void writeSearchIndexEnd(SiteFile &index);

} // namespace zorbin
