/*
 * Moves the options record to and from the settings store through each table's StoredOption
 * entries. load() applies stored text option by option and remembers each option whose stored text
 * was refused. save() checks every option before writing any, then writes and flushes. m_unapplied
 * links the two, so a save leaves refused stored text alone until the user changes that option.
 */
#include "model/SettingsPersistence.h"

#include "model/CatalogSettings.h"
#include "platform/SettingsStore.h"

namespace zorbin {
QString readStoredText(const SettingsStore &store, const QString &key, const QString &fallback)
{
    return store.read(StoreApp, StoreSection, key, fallback);
}

void writeStoredText(SettingsStore &store, const QString &key, const QString &text)
{
    store.write(StoreApp, StoreSection, key, text);
}

SettingsPersistence::SettingsPersistence(SettingsStore &store, CatalogSettings &settings,
                                         std::vector<const StoredOptionTable *> tables)
    : m_store(store), m_settings(settings), m_tables(std::move(tables))
{}

void SettingsPersistence::load()
{
    for (const StoredOptionTable *table : m_tables) {
        for (const StoredOption &option : *table)
            load(option);
    }
}

Status SettingsPersistence::save()
{
    for (const StoredOptionTable *table : m_tables) {
        for (const StoredOption &option : *table) {
            // All checks run before the first write, so a refusal leaves the store untouched and
            // m_unapplied as it was.
            if (const auto problem = option.check ? option.check(m_settings) : std::nullopt)
                return Status::fault(*problem);
        }
    }
    for (const StoredOptionTable *table : m_tables) {
        for (const StoredOption &option : *table)
            save(option);
    }
    return m_store.flush();
}

void SettingsPersistence::load(const StoredOption &option)
{
    const QString before = option.storeText(m_settings);
    if (option.apply(m_settings, readStoredText(m_store, option.key, option.defaultText)))
        m_unapplied.remove(option.key);
    else
        m_unapplied.insert(option.key, before);
}

void SettingsPersistence::save(const StoredOption &option)
{
    const QString text = option.storeText(m_settings);
    const auto refused = m_unapplied.constFind(option.key);
    // Example: a stored index 7 is refused while the option holds "0", so "0" is recorded; saving
    // with "0" keeps the stored 7, while saving with "2" writes "2" and forgets the key.
    if (refused != m_unapplied.constEnd() && *refused == text)
        return; // the user never saw the stored value, so saving must not replace it
    m_unapplied.remove(option.key);
    writeStoredText(m_store, option.key, text);
}

QStringList SettingsPersistence::unappliedKeys() const
{
    QStringList keys = m_unapplied.keys();
    // QHash order is unspecified; sorting gives a stable list.
    keys.sort();
    return keys;
}

} // namespace zorbin
