#pragma once

#include "common/Status.h"
#include "model/Finish.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace zorbin {

struct RunContext;

// The collection steps. Each copies one statement's rows from the accounting database into
// one table of the working database at `workDatabase` (the path createWorkDatabase returned) through the
// copy loop (CopyLoop.h) and returns its failure; a stop request ends the item steps early
// (Finish::Stopped).

// tItems: the items in the item range, with the name and picture reference the settings choose.
Result<Finish> copyItems(RunContext &context, const QString &workDatabase);
// tItemPrice<list> (1 or 2): the items' prices in price list priceListId (0 included).
Result<Finish> copyPrices(RunContext &context, const QString &workDatabase, std::int16_t list,
                          std::int32_t priceListId);
// tExtraNote<note> (1 or 2): the items' notes of kind extraNoteId.
Result<Finish> copyExtraNotes(RunContext &context, const QString &workDatabase, std::int16_t note,
                              std::int32_t extraNoteId);
// tItemSort: every named sort group, with no progress display and no stop test.
Status copySortGroups(RunContext &context, const QString &workDatabase);

// A field value as text: `defaultText` for a Null, otherwise the value's text.
QString textOrDefault(const QVariant &value, const QString &defaultText);

} // namespace zorbin
