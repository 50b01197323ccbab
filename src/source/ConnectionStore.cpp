/*
 * Loads the connection parameters from the settings store, each with its default when the key is
 * absent. The connection type is stored as a list index and converted back to a 16-bit type here;
 * an index that does not convert leaves params.kind as it was.
 */
#include "source/ConnectionStore.h"

#include "common/Numbers.h"
#include "model/SettingsPersistence.h"

#include <limits>

namespace zorbin {
std::optional<std::int16_t> connTypeFromStoredIndex(const QString &storedIndex)
{
    const auto index = parseNumber(storedIndex);
    if (!index)
        return std::nullopt;
    // The stored index is one below the type: "-1" gives 0.
    const double type = *index + 1.0;
    constexpr double lowest = std::numeric_limits<std::int16_t>::min();
    constexpr double highest = std::numeric_limits<std::int16_t>::max();
    // The range check with half a unit of margin keeps far-off values away from rounding; a second
    // check follows because "32766.5" gives 32767.5, which passes here but rounds half to even to
    // 32768.
    if (type < lowest - 0.5 || type > highest + 0.5)
        return std::nullopt;
    const std::int64_t rounded = roundHalfEven(type);
    if (rounded < lowest || rounded > highest)
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

void loadConnectionParams(SettingsStore &store, ConnectionParams &params)
{
    params.server = readStoredText(store, ConnServerKey, DefaultConnServer);
    params.user = readStoredText(store, ConnUserKey, DefaultConnUser);
    params.password = readStoredText(store, ConnPasswordKey, QString());
    params.database = readStoredText(store, ConnDatabaseKey, DefaultConnDatabase);
    // When the conversion gives nothing, params.kind keeps its earlier value.
    if (const auto type = connTypeFromStoredIndex(readStoredText(store, ConnTypeKey, DefaultConnTypeIndex)))
        params.kind = static_cast<ConnectionKind>(*type);
}

} // namespace zorbin
