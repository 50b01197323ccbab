/*
 * Gives a new record every stored option's default, and lists the choice lists that the accounting
 * database fills.
 */
#include "model/CatalogSettings.h"

#include "model/OptionTable.h"

namespace zorbin {

CatalogSettings::CatalogSettings()
{
    // Only five positions have a stored option, so this gives the other five their "*".
    cutOff.fill(QStringLiteral("*"));
    for (const StoredOptionTable *table : storedOptionTables()) {
        for (const StoredOption &option : *table)
            option.apply(*this, option.defaultText);
    }
}

std::array<ChoiceList *, 5> CatalogSettings::sourceLists()
{
    return {&pictureNote, &extraNote1, &extraNote2, &priceList1, &priceList2};
}

} // namespace zorbin
