/*
 * Builds the copy plan of each collection step. A plan pairs a source statement with a working
 * table and the columns copied into it. Each column is copied as read, filled with a default text
 * when Null, taken from the item key as text, or computed by a function. itemsPlan, pricesPlan and
 * extraNotesPlan fail when their statement cannot be built, while sortGroupsPlan always gives a
 * plan. The builders in the anonymous namespace only fill CopiedColumn records; the code that runs
 * the plans acts on each Making kind.
 */
#include "workdb/CollectionSteps.h"

#include "model/CatalogSettings.h"
#include "platform/Paths.h"
#include "workdb/SourceStatements.h"
#include "workdb/WorkSchema.h"

namespace zorbin {
namespace {

// Default for missing texts of items and notes; Shekel is the default for a price's missing
// currency.
const QString MissingText = QStringLiteral("?");
const QString Shekel = QStringLiteral("ש\"ח");

CopiedColumn asRead(const char *target, const char *source)
{
    return {QLatin1String(target), QLatin1String(source)};
}

CopiedColumn textOr(const char *target, const char *source, const QString &defaultText)
{
    return {QLatin1String(target), QLatin1String(source), CopiedColumn::Making::TextOr, defaultText};
}

CopiedColumn keyText()
{
    return {QStringLiteral("ItemKey"), QString(), CopiedColumn::Making::KeyText};
}

CopiedColumn converted(const char *target, const char *source, CopiedColumn::Convert convert,
                       bool readsSettings = false)
{
    return {QLatin1String(target), QLatin1String(source), CopiedColumn::Making::Converted, QString(),
            std::move(convert),    readsSettings};
}

// The picture reference of picture source 1: the folder, a separator unless it ends in one (an
// empty folder included), the key and the extension, the two boxes read for every row.
CopiedColumn pictureByKey(const CatalogSettings &settings)
{
    return converted(
        "ItemPic", "",
        [&settings](const QVariant &, const QString &key) {
            // The settings are captured by reference and read on every row, so they must outlive
            // the plan.
            QString folder = settings.pictureFolder;
            if (!endsWithSeparator(folder))
                folder += pathSeparator();
            return QVariant(folder + key + settings.pictureExtension);
        },
        true);
}

} // namespace

QString textOrDefault(const QVariant &value, const QString &defaultText)
{
    // Only Null takes the default; an empty string stays empty.
    return value.isNull() ? defaultText : value.toString();
}

Result<CopyPlan> itemsPlan(const CatalogSettings &settings)
{
    Result<QString> statement = buildItemStatement(settings);
    if (!statement)
        return statement.status();
    // When pictures come from the item key, ItemPic is built from the key and PicFile is not read;
    // otherwise PicFile is copied with the "?" default.
    const bool pictureFromKey = settings.pictureSource == PictureSource::ItemKey;
    return CopyPlan{
        statement.value(),
        QStringLiteral("tItems"),
        {keyText(), textOr("ItemName", "ItemDesc", MissingText), asRead("ItemSort", "SortGroup"),
         asRead("Filter", "Filter"), textOr("Unit", "SalesUnit", MissingText),
         pictureFromKey ? pictureByKey(settings) : textOr("ItemPic", "PicFile", MissingText),
         converted("Include", "", [](const QVariant &, const QString &) { return QVariant(WorkTrue); }),
         asRead("SellPrice", "Price"), textOr("SellCoin", "Currency", MissingText)},
        true};
}

namespace {

// The price and note steps: a table of items' keys and their values, named by its digit.
Result<CopyPlan> keyedTablePlan(const Result<QString> &statement, const QString &table,
                                std::vector<CopiedColumn> values)
{
    if (!statement)
        return statement.status();
    // The key column goes first in every price and note table, ahead of the given value columns.
    values.insert(values.begin(), keyText());
    return CopyPlan{statement.value(), table, std::move(values), true};
}

} // namespace

Result<CopyPlan> pricesPlan(const CatalogSettings &settings, std::int16_t list, std::int32_t priceListId)
{
    // The digit names the table: list 2 gives tItemPrice2. A Null currency code becomes the shekel
    // text.
    return keyedTablePlan(buildPriceStatement(settings, priceListId),
                          QStringLiteral("tItemPrice") + QString::number(list),
                          {textOr("Coin", "CurrencyCode", Shekel), asRead("Price", "Price")});
}

Result<CopyPlan> extraNotesPlan(const CatalogSettings &settings, std::int16_t note, std::int32_t extraNoteId)
{
    return keyedTablePlan(buildExtraNoteStatement(settings, extraNoteId),
                          QStringLiteral("tExtraNote") + QString::number(note),
                          {textOr("ExtraNote", "Note", MissingText)});
}

CopyPlan sortGroupsPlan()
{
    // A Null or empty name leaves SortName Null. The loop of a table without items has no
    // progress point, so nothing stops it.
    const CopiedColumn name =
        converted("SortName", "SortCodeName", [](const QVariant &value, const QString &) {
            const QString text = textOrDefault(value, QString());
            return text.isEmpty() ? QVariant() : QVariant(text);
        });
    return CopyPlan{buildSortGroupStatement(),
                    QStringLiteral("tItemSort"),
                    {asRead("ItemSort", "ItemSortCode"), name},
                    false};
}

} // namespace zorbin
