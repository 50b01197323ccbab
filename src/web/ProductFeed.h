#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zorbin {

class SiteFile;
struct ItemFacts;
struct SiteSharing;
struct Thumbnail;

// The site's product feed (site::FeedName): RSS 2.0 with the "g:" namespace in which shopping
// and social catalogs read a shop's products. One entry per item in site order with its key
// (g:id), name (g:title), extra notes or else name (g:description), address on the site
// (g:link), largest thumbnail (g:image_link, absent for an item without a picture), "in stock",
// "new" and price (g:price, "1234.50 ILS": the first price line as the page shows it). An item
// whose price is not above 0 or whose currency isoCurrency() does not know is left out.
// Every value is escaped for XML, and characters that XML cannot hold are dropped.

// The ISO 4217 code of a currency as the working database holds it: ILS for ש"ח (with a
// quotation mark or gershayim, or none), ₪ and NIS; USD for $ and US$; EUR for €; ILS, USD and
// EUR themselves in any letter case. Blanks around it do not count. Nothing for anything else.
std::optional<QString> isoCurrency(const QString &coin);

// An item's entry but its link, or nothing when the item is left out. `picture` is the item's
// thumbnail (null for none); `siteAddress` the folder's address, ending in "/".
std::optional<QByteArray> feedEntryBody(const ItemFacts &item, const Thumbnail *picture,
                                        const QString &siteAddress);

void writeFeedStart(SiteFile &feed, const SiteSharing &sharing);
// An entry: its link (the item's address) and the body that feedEntryBody made.
void writeFeedEntry(SiteFile &feed, const QString &link, QByteArrayView body);
void writeFeedEnd(SiteFile &feed);

} // namespace zorbin
