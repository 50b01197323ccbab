#pragma once

#include "common/Status.h"
#include "workdb/CopyLoop.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace zorbin {

struct CatalogSettings;

// The plans of the collection steps (CopyLoop.h): each copies one statement's rows from the
// accounting database into one table of the working database; a stop request ends the item
// steps early (Finish::Stopped). A plan whose statement the settings do not allow is a fault.

// tItems: the items in the item range, with the name and picture reference the settings choose.
// The plan reads `settings` while the step runs (the picture reference by key).
Result<CopyPlan> itemsPlan(const CatalogSettings &settings);
// tItemPrice<list> (1 or 2): the items' prices in price list priceListId (0 included).
Result<CopyPlan> pricesPlan(const CatalogSettings &settings, std::int16_t list, std::int32_t priceListId);
// tExtraNote<note> (1 or 2): the items' notes of kind extraNoteId.
Result<CopyPlan> extraNotesPlan(const CatalogSettings &settings, std::int16_t note, std::int32_t extraNoteId);
// tItemSort: every named sort group, with no progress display and no stop test.
CopyPlan sortGroupsPlan();

// A field value as text: `defaultText` for a Null, otherwise the value's text.
QString textOrDefault(const QVariant &value, const QString &defaultText);

} // namespace zorbin
