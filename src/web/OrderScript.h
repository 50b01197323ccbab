#pragma once

#include <QByteArrayView>

namespace zorbin {

// The order list's script (site::OrderScriptName), on the pages of a site that takes orders.
// It reads from the order button (SitePage) where orders go, the catalog's name and the
// separators of the amounts, and from the site's script (window.zorbinSite) the search index,
// whose entries carry each item's unit price and currency.
//
// The list is a key and a quantity (1 to 999) per line, in the order the lines were added, kept
// in the browser's localStorage under "zorbin-order:" and the folder of the page's address, so
// that two catalogs on one host, or on one disk, keep lists of their own. A stored list that is
// not one (not JSON, another shape) is dropped; lines that are not whole or name keys the
// catalog no longer has are left out. Names and prices always come from the catalog as it is
// now. The message that is sent, copied or printed: "הזמנה: " and the catalog's name, a line per
// item ("2 × name (key) - line total", without the total for an item without a price), and the
// total per currency, saying when it leaves items without a price out; each line that holds a
// Hebrew letter starts with a right-to-left mark.
QByteArrayView orderScript();

} // namespace zorbin
