#pragma once

#include "common/Status.h"
#include "platform/FileSystem.h"

#include <QString>
#include <memory>

namespace zorbin {

// A per-user store of text values addressed by application, section and key.
// A missing key reads as the caller's default; nothing is ever deleted from the store.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // The stored text, or `fallback` when the key is absent.
    virtual QString read(const QString &app, const QString &section, const QString &key,
                         const QString &fallback) const = 0;
    virtual bool contains(const QString &app, const QString &section, const QString &key) const = 0;
    virtual void write(const QString &app, const QString &section, const QString &key,
                       const QString &value) = 0;
    // Makes the writes so far last: the failure when they could not be kept (the store as it
    // was before them then stays). A store does it by itself at the latest when it is destroyed,
    // without a word; a caller that saves many keys calls it once after the last, so that the
    // store does not rewrite its whole file for every key.
    virtual Status flush() { return Status::ok(); }
};

// The user's own store: on Windows the per-user registry area that earlier versions used,
// elsewhere Qt's per-user configuration folder (~/.config/<app>/<app>.conf on Linux). The file
// holds the connection password, so on Linux it is readable by its owner only.
//
// A settings file is saved whole or not at all through `files` (FileSystem::replaceWhole), which
// must outlive the store.
std::unique_ptr<SettingsStore> openUserSettingsStore(FileSystem &files = localFileSystem());

// A store kept in an INI file in Qt's format: one "[section]" per section, one "key=value" per key.
// The application name is not part of the file; `zorbin-cli --settings FILE` uses it.
std::unique_ptr<SettingsStore> openIniSettingsStore(const QString &path,
                                                    FileSystem &files = localFileSystem());

} // namespace zorbin
