#pragma once

#include "common/Status.h"
#include "model/CatalogField.h"
#include "output/ShownPrice.h"
#include "platform/ValueFormat.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace zorbin {

class CatalogRows;
struct SiteLayout;
struct Thumbnail;

// The price a cell line shows, as the page writes it (PriceRules: VAT, rounding, missing text).
struct PriceOnPage
{
    QString text;                // the amount without the currency ("1,234.50"), or the missing-price text
    std::optional<qint64> cents; // the amount in hundredths; nothing for a missing price or one too large
    QString coin;                // the currency as the working database holds it; empty for none
    bool missing = false;        // the missing-price text stands in the amount's place, without a currency
};

// What the order list and the product feed know of an item besides its article.
struct ItemFacts
{
    QString key;
    QString name;                     // as the working database holds it; empty for none
    QString notes;                    // the extra notes, joined by a space; empty for none
    std::optional<PriceOnPage> price; // the first price line's; nothing when no line shows a price
};

// Writes one item's article: for each used cell line a block of the line's class with its
// caption and its value, or the picture, and the item's actions (a link to the item, and with
// orders the button that adds it to the order). The article's id is the item's anchor
// (itemAnchor). Values from the working database are escaped; captions go in as typed. A value
// is isolated from the text around it (<bdi>), so that a Latin name reads left to right and a
// price stays right of its currency, without setting any direction.
//
// `layout` and `rows` must outlive the writer; it reads the rows' current item.
class ItemArticle
{
public:
    ItemArticle(const SiteLayout &layout, const CatalogRows &rows, Separators separators);

    // The item's picture reference as the catalog holds it; empty for an item without one
    // ("?", empty or null) and when no line shows the picture.
    QString pictureReference() const;
    // The item's sort group; nothing when it has none.
    std::optional<qint64> sortGroup() const;

    // Appends the article to `article`. `picture` is the item's thumbnail, null for none. Fails
    // when a price is not a number.
    Status write(const Thumbnail *picture, QByteArray &article) const;
    // The item's key, name, notes and first price. Fails when that price is not a number.
    Result<ItemFacts> facts() const;

private:
    struct Line
    {
        CatalogField field;
        int value = -1;   // the rows' column of the field
        int coin = -1;    // prices only: the column of the currency
        QByteArray start; // the line's opening tag and caption
    };

    // The one place that says what a price line shows: the order list and the feed take their
    // prices from here, so they always agree with the page.
    Result<PriceOnPage> shownPrice(const Line &line) const;
    QString text(int column) const;
    void writePicture(const Thumbnail *picture, const QString &name, QByteArray &article) const;
    const QByteArray &imageAttributes(const Thumbnail &picture) const;

    const CatalogRows &m_rows;
    Separators m_separators;
    PriceRules m_prices;
    bool m_orders = false;
    std::vector<Line> m_lines; // one per used line
    int m_key = -1;
    int m_name = -1;
    int m_sort = -1;
    int m_picture = -1;
    int m_notes[2] = {-1, -1};
    // What follows the alt text of each thumbnail's image element, made once a run.
    mutable QHash<QString, QByteArray> m_images;
};

// The name an item goes by in texts about it: its name, or its key when it has none.
QString itemCalled(const ItemFacts &item);

} // namespace zorbin
