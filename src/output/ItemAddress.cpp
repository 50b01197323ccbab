/*
 * Builds the web catalog's page file names, item anchors and item addresses. itemAddress joins
 * siteFolderAddress, sitePageFileName and itemAnchor, and gives the empty text whenever the site
 * folder comes out empty.
 */
#include "output/ItemAddress.h"

namespace zorbin {

QString sitePageFileName(long long page)
{
    if (page == 1)
        return QStringLiteral("index.html");
    return QStringLiteral("page-") + QString::number(page) + QStringLiteral(".html");
}

QString itemAnchor(const QString &key)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    QString anchor = QStringLiteral("p-");
    for (const char byte : key.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.') {
            anchor += QLatin1Char(byte);
        } else {
            anchor += QLatin1Char('_');
            // The high four bits give the first digit and the low four the second: a space (0x20)
            // gives "_20".
            anchor += QLatin1Char(Hex[c >> 4]);
            anchor += QLatin1Char(Hex[c & 0xF]);
        }
    }
    return anchor;
}

QString siteFolderAddress(const QString &siteAddress)
{
    // Trimmed first, so an address of spaces only counts as none and gives no item address.
    const QString address = siteAddress.trimmed();
    if (address.isEmpty() || address.endsWith(QLatin1Char('/')))
        return address;
    return address + QLatin1Char('/');
}

QString itemAddress(const QString &siteAddress, long long page, const QString &key)
{
    const QString folder = siteFolderAddress(siteAddress);
    if (folder.isEmpty())
        return folder;
    return folder + sitePageFileName(page) + QLatin1Char('#') + itemAnchor(key);
}

} // namespace zorbin
