#pragma once

#include <QString>

namespace zorbin {

// Where an item stands in the web catalog, for the web catalog's pages and for any other output
// that points at an item there (a printed catalog's codes, a product feed).

// The file of the web catalog's page `page` (from 1): "index.html" for the first, "page-<n>.html"
// for the others.
QString sitePageFileName(long long page);

// The id of an item's article in the web catalog: "p-" and the key, in which every character but
// the ASCII letters and digits, "-" and "." stands as "_" and two upper-case hexadecimal digits
// per byte of its UTF-8 ("K 1" gives "p-K_201", "a_b" gives "p-a_5Fb", a Hebrew letter gives
// two such pairs). Different keys give different anchors, and an anchor goes into an id
// attribute and after the "#" of an address as it is. The key as the working database holds it;
// a null key counts as empty.
QString itemAnchor(const QString &key);

// The address of an item: `siteAddress` (the site folder's https address; a "/" is added when it
// does not end with one), the file of `page` and "#" with the item's anchor. The empty text when
// `siteAddress` is empty. The site's pages take a reader whose anchor stands on another page to
// that page, so an address with a page that no longer holds the item (say, page 1 when the
// page is not known) still leads to it.
QString itemAddress(const QString &siteAddress, long long page, const QString &key);

// The site folder's address as the pages and the feed join it with a file name: as given, with
// a "/" at its end; the empty text for none.
QString siteFolderAddress(const QString &siteAddress);

} // namespace zorbin
