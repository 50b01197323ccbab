#pragma once

#include <QByteArray>
#include <QString>

namespace zorbin {

// The address that an item's QR code and name link carry: the item on the web catalog that
// lives at `siteAddress`, on the site's page that shows its place `place` (from 0, in the site's
// order, `itemsPerPage` items a page), under the item's anchor there. Encoded as a URL
// (percent-encoded UTF-8). Empty when `siteAddress` is empty.
QByteArray siteLink(const QString &siteAddress, long long place, long long itemsPerPage, const QString &key);

} // namespace zorbin
