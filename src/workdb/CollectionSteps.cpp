#include "workdb/CollectionSteps.h"

#include "model/CatalogSettings.h"
#include "model/RunContext.h"
#include "platform/Paths.h"
#include "workdb/CopyLoop.h"
#include "workdb/SourceStatements.h"
#include "workdb/WorkSchema.h"

namespace zorbin {
namespace {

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
    return value.isNull() ? defaultText : value.toString();
}

Result<Finish> copyItems(RunContext &context, const QString &workDatabase)
{
    const CatalogSettings &settings = context.settings;
    Result<QString> statement = buildItemStatement(settings);
    if (!statement)
        return statement.status();
    const bool pictureFromKey = settings.pictureSource == PictureSource::ItemKey;
    CopyPlan plan{
        statement.value(),
        QStringLiteral("tItems"),
        {keyText(), textOr("ItemName", "ItemDesc", MissingText), asRead("ItemSort", "SortGroup"),
         asRead("Filter", "Filter"), textOr("Unit", "SalesUnit", MissingText),
         pictureFromKey ? pictureByKey(settings) : textOr("ItemPic", "PicFile", MissingText),
         converted("Include", "", [](const QVariant &, const QString &) { return QVariant(WorkTrue); }),
         asRead("SellPrice", "Price"), textOr("SellCoin", "Currency", MissingText)},
        true};
    return runCopyLoop(context, workDatabase, plan);
}

namespace {

// The price and note steps: a table of items' keys and their values, named by its digit.
Result<Finish> copyKeyedTable(RunContext &context, const QString &workDatabase,
                              const Result<QString> &statement, const QString &table,
                              std::vector<CopiedColumn> values)
{
    if (!statement)
        return statement.status();
    values.insert(values.begin(), keyText());
    return runCopyLoop(context, workDatabase, CopyPlan{statement.value(), table, std::move(values), true});
}

} // namespace

Result<Finish> copyPrices(RunContext &context, const QString &workDatabase, std::int16_t list,
                          std::int32_t priceListId)
{
    return copyKeyedTable(context, workDatabase, buildPriceStatement(context.settings, priceListId),
                          QStringLiteral("tItemPrice") + QString::number(list),
                          {textOr("Coin", "CurrencyCode", Shekel), asRead("Price", "Price")});
}

Result<Finish> copyExtraNotes(RunContext &context, const QString &workDatabase, std::int16_t note,
                              std::int32_t extraNoteId)
{
    return copyKeyedTable(context, workDatabase, buildExtraNoteStatement(context.settings, extraNoteId),
                          QStringLiteral("tExtraNote") + QString::number(note),
                          {textOr("ExtraNote", "Note", MissingText)});
}

Status copySortGroups(RunContext &context, const QString &workDatabase)
{
    // A Null or empty name leaves SortName Null.
    const CopiedColumn name =
        converted("SortName", "SortCodeName", [](const QVariant &value, const QString &) {
            const QString text = textOrDefault(value, QString());
            return text.isEmpty() ? QVariant() : QVariant(text);
        });
    CopyPlan plan{buildSortGroupStatement(),
                  QStringLiteral("tItemSort"),
                  {asRead("ItemSort", "ItemSortCode"), name},
                  false};
    // The loop of a table without items has no progress point, so nothing stops it.
    const Result<Finish> copied = runCopyLoop(context, workDatabase, plan);
    return copied ? Status::ok() : copied.status();
}

} // namespace zorbin
