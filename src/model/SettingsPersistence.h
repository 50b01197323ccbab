#pragma once

#include "common/Status.h"
#include "model/OptionTable.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace zorbin {

struct CatalogSettings;
class SettingsStore;

inline const QString StoreApp = QStringLiteral("Zorbin");
inline const QString StoreSection = QStringLiteral("Params");

// The text kept under `key` in the program's section of the store; `fallback` when absent.
QString readStoredText(const SettingsStore &store, const QString &key, const QString &fallback);
// Keeps `text` under `key` in the program's section of the store.
void writeStoredText(SettingsStore &store, const QString &key, const QString &text);

// Loads the options record from the store and saves it back, through the stored options'
// tables (storedOptionTables(): catalogOptionTable() and cellFormatTable()).
//
// Each key is applied on its own: a stored value that cannot be applied (a list index beyond a
// list that has since shrunk, a word where a check value belongs) leaves its option at the value
// it had, and loading goes on with the next key. Such a key is remembered, and a later save does
// not write over its stored value unless the user has changed that option since: a start while
// the accounting database is unreachable must not cost the user the settings it could not show.
//
// Saving first runs every option's check (StoredOption::check): when one refuses, nothing is
// written and its refusal is returned.
//
// `store`, `settings` and the tables must outlive this object.
class SettingsPersistence
{
public:
    SettingsPersistence(SettingsStore &store, CatalogSettings &settings,
                        std::vector<const StoredOptionTable *> tables = storedOptionTables());

    // Loads every catalog option, every cell line's caption and tag and the six format bytes of
    // each line.
    void load();
    // Checks all that, saves it and writes the store out: the first refusal of a check, or the
    // store's failure, if any.
    Status save();

    // Keys whose stored value could not be applied at the last load, and not changed since.
    QStringList unappliedKeys() const;

private:
    void load(const StoredOption &option);
    void save(const StoredOption &option);

    SettingsStore &m_store;
    CatalogSettings &m_settings;
    std::vector<const StoredOptionTable *> m_tables;
    // Key -> the option's text at the moment its stored value was refused.
    QHash<QString, QString> m_unapplied;
};

} // namespace zorbin
