/*
 * Collects, in a fixed order, the labelled statements a collection run uses, built from the
 * context's connection and settings. The connection comes first with its password masked, then
 * items and sort groups, one price or note statement per enabled chosen list, and the catalog
 * last. The first fault any builder returns ends the call, and the pairs gathered so far are
 * dropped.
 */
#include "control/Statements.h"

#include "model/CatalogSettings.h"
#include "model/RunContext.h"
#include "output/CatalogQuery.h"
#include "source/ConnectionString.h"
#include "workdb/CollectionRun.h"
#include "workdb/SourceStatements.h"

namespace zorbin {
namespace {

// The number of the entry chosen in a list whose step the settings enable; the collection's
// own fault when nothing is chosen.
Result<std::int32_t> chosenNumber(const ChoiceList &list, const QString &what)
{
    // currentItemData() yields an empty optional when no entry is selected; that case becomes the
    // nothingChosen fault named by `what`.
    if (const auto number = list.currentItemData())
        return *number;
    return nothingChosen(what);
}

} // namespace

Result<std::vector<std::pair<QString, QString>>> runStatements(RunContext &context)
{
    const CatalogSettings &settings = context.settings;
    std::vector<std::pair<QString, QString>> statements;
    statements.emplace_back(QStringLiteral("connection"),
                            maskConnStringPassword(buildConnectionString(context.connection)));

    const auto items = buildItemStatement(settings);
    if (!items)
        return items.status();
    statements.emplace_back(QStringLiteral("items"), items.value());
    statements.emplace_back(QStringLiteral("sort-groups"), buildSortGroupStatement());

    // collect and list are pointers to members of CatalogSettings, so one table drives every list;
    // a list whose collect flag is off adds nothing and its selection is never read.
    for (const ChosenList &chosen : chosenLists()) {
        if (!(settings.*chosen.collect))
            continue;
        const auto number = chosenNumber(settings.*chosen.list, QString::fromUtf16(chosen.name));
        if (!number)
            return number.status();
        const auto statement = chosen.price ? buildPriceStatement(settings, number.value())
                                            : buildExtraNoteStatement(settings, number.value());
        if (!statement)
            return statement.status();
        // The label joins the kind with the list's digit: a price list with digit 2 gives
        // "price2".
        statements.emplace_back((chosen.price ? QStringLiteral("price") : QStringLiteral("note")) +
                                    QString::number(chosen.digit),
                                statement.value());
    }

    statements.emplace_back(QStringLiteral("catalog"), buildCatalogStatement(settings));
    return statements;
}

} // namespace zorbin
