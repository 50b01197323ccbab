#pragma once

#include <QByteArrayView>

namespace zorbin {

// The site's script (a page without scripts hides what only scripts make work):
// - the search box: on the first use it loads the search index (SearchIndex.h) with a script
//   element, which works from disk as from a web server; then, as the user types, the page's
//   items give way to the entries whose name or key holds the text (any letter case), each a
//   link to its item on its page;
// - an item's "link" puts the item's address on the clipboard (the site's address when the
//   page names it in og:url, else the one it was opened at);
// - an item's address whose page does not hold the item leads to the page that does.
// It offers the index, the pages' names, the items' anchors and the clipboard to the order
// list's script as `window.zorbinSite`. Values reach the page as text, never as markup.
QByteArrayView siteScript();

} // namespace zorbin
