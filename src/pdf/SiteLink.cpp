/*
 * Turns an item's place into the site's page number, then builds and percent-encodes the address
 * through itemAddress.
 */
#include "pdf/SiteLink.h"

#include "output/ItemAddress.h"

#include <QUrl>
#include <algorithm>

namespace zorbin {

QByteArray siteLink(const QString &siteAddress, long long place, long long itemsPerPage, const QString &key)
{
    // Place 25 at 10 a page gives page 3; fewer than 1 item a page counts as 1.
    const long long page = place / std::max(itemsPerPage, 1LL) + 1;
    const QString address = itemAddress(siteAddress, page, key);
    return address.isEmpty() ? QByteArray() : QUrl(address).toEncoded();
}

} // namespace zorbin
