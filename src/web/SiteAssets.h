#pragma once

#include <QByteArrayView>

namespace zorbin {

// The web catalog's fixed files, kept in src/web/assets in their own languages and built into
// the program (the folder's CMakeLists): each read once, the first time it is asked for, and
// valid while the program runs. What the settings make is added by the writers (SiteStyle,
// SitePage).

// The site's script (site::ScriptName): the search, the items' links, the way to an item on
// another page. It reads the search index by the field names the index carries (SearchIndex.h).
QByteArrayView siteScript();
// The order list's script (site::OrderScriptName), on the pages of a site that takes orders;
// it reads the order button's data attributes (SitePage).
QByteArrayView orderScript();
// The stylesheet's fixed rules, first in the stylesheet (its @charset among them).
QByteArrayView siteRules();
// The order list's rules, after the fixed rules on a site that takes orders.
QByteArrayView orderRules();

} // namespace zorbin
