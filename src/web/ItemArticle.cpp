/*
 * Writes one catalog item's HTML article and gathers its order and feed facts, reading whichever
 * item the shared CatalogRows currently points at. The constructor looks up every column by name
 * once and builds each line's opening tag ahead of time, so writing an item only appends bytes.
 * Both write and facts get their prices from shownPrice, which keeps the page, the order list and
 * the feed in step. The finished image attributes of each thumbnail are cached in a mutable hash,
 * so a picture that appears again costs one lookup.
 */
#include "web/ItemArticle.h"

#include "model/CatalogField.h"
#include "output/CatalogRows.h"
#include "output/FileNaming.h"
#include "output/ItemAddress.h"
#include "web/SiteLayout.h"
#include "web/ThumbnailStore.h"

namespace zorbin {
namespace {

// The working database's mark for a missing text value; as a picture reference it means none.
const QString MissingMark = QStringLiteral("?");

// Escapes the text first and only then converts it to UTF-8, so every database value in the
// article passes through escapeHtml.
void appendEscaped(QByteArray &out, const QString &text)
{
    out += escapeHtml(text).toUtf8();
}

// A shown amount (rounded to cents or coarser) in hundredths; nothing when it does not fit.
std::optional<qint64> centsOf(const DecimalAmount &amount)
{
    // Taking the point out of the fixed two-place text gives the hundredths: "12.30" becomes
    // "1230", which parses as 1230. When the digits do not parse as a qint64, for example because
    // there are too many, ok stays false.
    bool ok = false;
    const qint64 cents = QString::fromStdString(amount.fixedCents()).remove(QLatin1Char('.')).toLongLong(&ok);
    return ok ? std::optional(cents) : std::nullopt;
}

} // namespace

// A name made only of spaces counts as no name, and the key is used.
QString itemCalled(const ItemFacts &item)
{
    return item.name.trimmed().isEmpty() ? item.key : item.name;
}

// Precomputes each line's opening bytes. For example, line index 3 with the caption "Size" becomes
// <div class="L3"><span class="caption">Size</span>, and a picture line gets the extra class "
// pic".
ItemArticle::ItemArticle(const SiteLayout &layout, const CatalogRows &rows, Separators separators)
    : m_rows(rows), m_separators(std::move(separators)), m_prices(layout.prices),
      m_orders(layout.sharing.takesOrders()), m_key(rows.column(QStringLiteral("ItemKey"))),
      m_name(rows.column(QStringLiteral("ItemName"))), m_sort(rows.column(QStringLiteral("ItemSort"))),
      m_picture(rows.column(QStringLiteral("ItemPic"))), m_notes{rows.column(QStringLiteral("ExtraNote1")),
                                                                 rows.column(QStringLiteral("ExtraNote2"))}
{
    for (const SiteLine &line : layout.lines) {
        Line prepared;
        prepared.field = line.field;
        prepared.value = rows.column(line.field.column);
        // Only price lines record a currency column; on every other line coin stays -1.
        if (line.field.isPrice())
            prepared.coin = rows.column(line.field.currencyColumn);
        QString start = QStringLiteral("<div class=\"L") + QString::number(line.index);
        if (line.field.isPicture())
            start += QStringLiteral(" pic");
        start += QStringLiteral("\">");
        if (!line.caption.isEmpty())
            start += QStringLiteral("<span class=\"caption\">") + line.caption + QStringLiteral("</span>");
        prepared.start = start.toUtf8();
        m_lines.push_back(prepared);
    }
}

// A null cell gives a null QString rather than an empty one, and write checks that difference for
// the currency.
QString ItemArticle::text(int column) const
{
    const QVariant value = m_rows.value(column);
    return value.isNull() ? QString() : value.toString();
}

QString ItemArticle::pictureReference() const
{
    const QString reference = text(m_picture);
    return reference == MissingMark ? QString() : reference;
}

// A null cell gives no group. Any other value goes through QVariant::toLongLong, which yields 0
// when the value cannot be converted.
std::optional<qint64> ItemArticle::sortGroup() const
{
    const QVariant value = m_rows.value(m_sort);
    if (value.isNull())
        return std::nullopt;
    return value.toLongLong();
}

Result<PriceOnPage> ItemArticle::shownPrice(const Line &line) const
{
    // PriceRules decides what is shown. Its failure, a price that is not a number, is passed on
    // unchanged. An amount it leaves empty becomes the missing-price text, with no cents and no
    // currency.
    const Result<ShownPrice> price = m_prices.shown(line.field, m_rows.value(line.value));
    if (!price)
        return price.status();
    if (!price->amount)
        return PriceOnPage{m_prices.missingText(), std::nullopt, QString(), true};
    return PriceOnPage{formatAmount(*price->amount, m_separators), centsOf(*price->amount), text(line.coin),
                       false};
}

Result<ItemFacts> ItemArticle::facts() const
{
    // A name of "?" becomes empty. Each note is trimmed and skipped when it is empty or "?", so
    // the notes " red " and "?" give "red".
    ItemFacts item{text(m_key), text(m_name), {}, {}};
    if (item.name == MissingMark)
        item.name.clear();
    QStringList notes;
    for (const int column : m_notes) {
        if (const QString note = text(column).trimmed(); !note.isEmpty() && note != MissingMark)
            notes << note;
    }
    item.notes = notes.join(u' ');
    // Only the first price line counts. Its failure fails the whole facts, and later price lines
    // are never examined.
    for (const Line &line : m_lines) {
        if (!line.field.isPrice())
            continue;
        auto price = shownPrice(line);
        if (!price)
            return price.status();
        item.price = std::move(price).value();
        break;
    }
    return item;
}

Status ItemArticle::write(const Thumbnail *picture, QByteArray &article) const
{
    const QString key = text(m_key);
    const QString nameText = text(m_name);
    const QByteArray anchor = itemAnchor(key).toUtf8();
    article += "<article class=\"item\" id=\"" + anchor + '"';
    // The data-key attribute is what the order script looks for on each article. Without orders it
    // is left out, and the script finds no item to control.
    if (m_orders) {
        article += " data-key=\"";
        appendEscaped(article, key);
        article += '"';
    }
    article += ">\n";
    for (const Line &line : m_lines) {
        const QVariant value = m_rows.value(line.value);
        if (line.field.isPicture()) {
            article += line.start;
            // With no thumbnail nothing is written, and the picture line's block stays empty.
            writePicture(picture, nameText, article);
        } else if (line.field.isPrice()) {
            const auto price = shownPrice(line);
            if (!price)
                return price.status();
            article += line.start;
            if (price->missing) {
                appendEscaped(article, price->text);
            } else {
                article += "<bdi>" + price->text.toUtf8() + "</bdi> ";
                // The currency is appended only when its cell is not null. The space after </bdi>
                // is written even when no currency follows.
                if (!price->coin.isNull())
                    appendEscaped(article, price->coin);
            }
        } else if (value.isNull()) {
            article += line.start;
            // A null cell still gets its block, holding a non-breaking space.
            article += "&nbsp;";
        } else {
            article += line.start;
            article += "<bdi>";
            appendEscaped(article, value.toString());
            article += "</bdi>";
        }
        article += "</div>\n";
    }
    // The item's name for those who hear the page: which item a button or link is about.
    const QString called = itemCalled({key, nameText == MissingMark ? QString() : nameText, {}, {}});
    article += "<div class=\"act\">";
    if (m_orders) {
        // The hidden span starts with " - "; the order script strips that prefix to read back the
        // item's name.
        article += "<button type=\"button\" class=\"add\">הוסף להזמנה<span class=\"vh\"> - ";
        appendEscaped(article, called);
        article += "</span></button>";
    }
    // The link points at the article's own id, so following it scrolls to this item.
    article += "<a class=\"share\" href=\"#" + anchor + "\">קישור<span class=\"vh\"> לפריט ";
    appendEscaped(article, called);
    article += "</span></a></div>\n</article>\n";
    return Status::ok();
}

void ItemArticle::writePicture(const Thumbnail *picture, const QString &name, QByteArray &article) const
{
    if (!picture)
        return;
    article += "<img alt=\"";
    appendEscaped(article, name);
    article += imageAttributes(*picture);
}

// Cached by thumbnail file alone. The bytes open with a quote that closes the alt attribute begun
// in writePicture. A 120 by 90 thumbnail gets width="120" height="90", and a srcset only when a
// double-size file exists.
const QByteArray &ItemArticle::imageAttributes(const Thumbnail &picture) const
{
    if (const auto known = m_images.constFind(picture.file); known != m_images.cend())
        return known.value();
    QByteArray attributes = "\" src=\"" + picture.file.toUtf8() + '"';
    if (!picture.twiceFile.isEmpty())
        attributes += " srcset=\"" + picture.file.toUtf8() + " 1x, " + picture.twiceFile.toUtf8() + " 2x\"";
    attributes += " width=\"" + QByteArray::number(picture.size.width()) + "\" height=\"" +
                  QByteArray::number(picture.size.height()) + "\" loading=\"lazy\">";
    return m_images.insert(picture.file, attributes).value();
}

} // namespace zorbin
