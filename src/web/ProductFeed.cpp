/*
 * Builds the product feed as RSS 2.0 with "g:" elements. isoCurrency maps a currency as typed to
 * its code, and feedEntryBody turns one item into the body of an entry or turns it down. The three
 * writers put the channel's opening, each entry with its link, and the closing tags into a
 * SiteFile, and must be called in that order: writeFeedStart once, writeFeedEntry per kept item,
 * then writeFeedEnd. Every text passes through xmlText, which drops characters XML cannot hold and
 * escapes markup characters.
 */
#include "web/ProductFeed.h"

#include "web/ItemArticle.h"
#include "web/SiteFile.h"
#include "web/SiteLayout.h"
#include "web/ThumbnailStore.h"

namespace zorbin {
namespace {

// XML 1.0 takes no controls but tab, line feed and carriage return, no lone surrogate (UTF-8
// holds none) and neither U+FFFE nor U+FFFF.
bool xmlCharacter(char32_t c)
{
    // The gaps are the controls below 0x20 other than tab, line feed and carriage return, the
    // surrogate block D800 to DFFF, and FFFE and FFFF. For example 0x1 and 0xFFFE are dropped,
    // while 0x1F600 passes through the last range.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) || (c > 0xDFFF && c < 0xFFFE) ||
           (c > 0xFFFF && c <= 0x10FFFF);
}

QByteArray xmlText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    // Works on whole code points, so a character that the QString holds as a surrogate pair
    // reaches the check as one value above 0xFFFF.
    for (const char32_t c : text.toUcs4()) {
        if (!xmlCharacter(c))
            continue;
        // Quotes are not escaped: xmlText is only used for element content, never for an attribute
        // value.
        if (c == u'&')
            kept += QStringLiteral("&amp;");
        else if (c == u'<')
            kept += QStringLiteral("&lt;");
        else if (c == u'>')
            kept += QStringLiteral("&gt;");
        else
            kept += QString::fromUcs4(&c, 1);
    }
    return kept.toUtf8();
}

QByteArray element(const char *name, const QString &text)
{
    // The name is pasted in bare, so callers pass fixed ASCII element names. For example, ("id",
    // "A&B") gives "<g:id>A&amp;B</g:id>" and a line feed.
    return QByteArray("<g:") + name + '>' + xmlText(text) + "</g:" + name + ">\n";
}

QString amountText(qint64 cents)
{
    // The whole part and two zero-padded hundredths. For example, 123450 gives "1234.50" and 5
    // gives "0.05". It is only reached with cents above 0, which feedEntryBody checks first.
    return QString::number(cents / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

std::optional<QString> isoCurrency(const QString &coin)
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("ש\"ח"), QStringLiteral("ILS")}, {QStringLiteral("ש״ח"), QStringLiteral("ILS")},
        {QStringLiteral("שח"), QStringLiteral("ILS")},   {QStringLiteral("₪"), QStringLiteral("ILS")},
        {QStringLiteral("NIS"), QStringLiteral("ILS")},  {QStringLiteral("ILS"), QStringLiteral("ILS")},
        {QStringLiteral("$"), QStringLiteral("USD")},    {QStringLiteral("US$"), QStringLiteral("USD")},
        {QStringLiteral("USD"), QStringLiteral("USD")},  {QStringLiteral("€"), QStringLiteral("EUR")},
        {QStringLiteral("EUR"), QStringLiteral("EUR")}};
    // Blanks are trimmed and letters upper-cased before the lookup, so " usd " and "nis" find USD
    // and ILS. Hebrew letters and symbols are unchanged by toUpper and match the keys as written.
    const auto code = codes.constFind(coin.trimmed().toUpper());
    return code == codes.cend() ? std::nullopt : std::optional(code.value());
}

std::optional<QByteArray> feedEntryBody(const ItemFacts &item, const Thumbnail *picture,
                                        const QString &siteAddress)
{
    // An item without a price, without cents, or with cents of 0 or less gets no entry.
    if (!item.price || !item.price->cents || *item.price->cents <= 0)
        return std::nullopt;
    const auto currency = isoCurrency(item.price->coin);
    if (!currency)
        return std::nullopt;
    // The description falls back to the item's name when it has no notes.
    QByteArray body = element("id", item.key) + element("title", itemCalled(item)) +
                      element("description", item.notes.isEmpty() ? itemCalled(item) : item.notes);
    // The placeholder of a missing picture is no picture of the product.
    if (picture && !picture->isPlaceholder())
        body += element("image_link",
                        siteAddress + (picture->twiceFile.isEmpty() ? picture->file : picture->twiceFile));
    body += "<g:availability>in stock</g:availability>\n<g:condition>new</g:condition>\n";
    // The result is, for example, "1234.50 ILS".
    body += element("price", amountText(*item.price->cents) + QLatin1Char(' ') + *currency);
    return body;
}

void writeFeedStart(SiteFile &feed, const SiteSharing &sharing)
{
    // The channel's title, link and description are escaped like any other value. The channel is
    // left open for the entries that follow.
    feed.writeBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<rss version=\"2.0\" xmlns:g=\"http://base.google.com/ns/1.0\">\n<channel>\n<title>" +
                    xmlText(sharing.title) + "</title>\n<link>" + xmlText(sharing.address) +
                    "</link>\n<description>" + xmlText(sharing.description) + "</description>\n");
}

void writeFeedEntry(SiteFile &feed, const QString &link, QByteArrayView body)
{
    // The link comes first and then the body that feedEntryBody made; the item element is closed
    // after the body.
    feed.writeBytes("<item>\n" + element("link", link));
    feed.writeBytes(body);
    feed.writeBytes("</item>\n");
}

void writeFeedEnd(SiteFile &feed)
{
    feed.writeBytes("</channel>\n</rss>\n");
}

} // namespace zorbin
