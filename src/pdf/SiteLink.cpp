#include "pdf/SiteLink.h"

#include <QUrl>
#include <algorithm>

namespace zorbin {
namespace {

// The web catalog's rules for its page files and item anchors, until its own functions are
// shared: "index.html" or "page-<n>.html", and "p-" with the key's characters other than ASCII
// letters, digits, "-" and "." written as "_" and two hexadecimal digits per UTF-8 byte.
QString sitePage(long long page)
{
    return page == 1 ? QStringLiteral("index.html") : QStringLiteral("page-%1.html").arg(page);
}

QString anchorOf(const QString &key)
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
            anchor += QLatin1Char(Hex[c >> 4]);
            anchor += QLatin1Char(Hex[c & 0xF]);
        }
    }
    return anchor;
}

} // namespace

QByteArray siteLink(const QString &siteAddress, long long place, long long itemsPerPage, const QString &key)
{
    QString folder = siteAddress.trimmed();
    if (folder.isEmpty())
        return {};
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const long long page = place / std::max(itemsPerPage, 1LL) + 1;
    return QUrl(folder + sitePage(page) + QLatin1Char('#') + anchorOf(key)).toEncoded();
}

} // namespace zorbin
