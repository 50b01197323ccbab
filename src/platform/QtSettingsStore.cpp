#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "platform/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <map>
#include <memory>
#include <set>

namespace zorbin {
namespace {

// QSettings keeps every value the program writes as a string; a hand-edited INI line with
// commas reads back as a list, which is joined again so that no text is lost.
QString asText(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// One store as the program works on it. A settings file is read and written by QSettings in a
// copy of it in a folder of the user's own, and saved back through the file system whole or not
// at all: QSettings would write the file itself, and on a full disk leave it empty.
struct OpenStore
{
    QString file;                           // the settings file; empty for the Windows registry
    std::unique_ptr<QTemporaryDir> scratch; // holds the copy
    std::unique_ptr<QSettings> settings;

    QString copyPath() const { return scratch->filePath(QStringLiteral("settings.ini")); }
};

class QtSettingsStore final : public SettingsStore
{
public:
    // `fixedFile` empty: one native store per application name; otherwise that INI file for all.
    QtSettingsStore(QString fixedFile, FileSystem &files) : m_fixedFile(std::move(fixedFile)), m_files(files)
    {}
    ~QtSettingsStore() override { (void)flush(); }

    QString read(const QString &app, const QString &section, const QString &key,
                 const QString &fallback) const override
    {
        const QSettings &settings = *open(app).settings;
        const QString path = section + QLatin1Char('/') + key;
        if (!settings.contains(path))
            return fallback;
        return asText(settings.value(path));
    }

    bool contains(const QString &app, const QString &section, const QString &key) const override
    {
        return open(app).settings->contains(section + QLatin1Char('/') + key);
    }

    void write(const QString &app, const QString &section, const QString &key, const QString &value) override
    {
        open(app).settings->setValue(section + QLatin1Char('/') + key, value);
        m_written.insert(storeName(app));
    }

    // Only a store that was written to is saved: a file that was only read is left as it is
    // (a shared or installed settings file must not become its reader's only).
    Status flush() override
    {
        Status outcome;
        for (const auto &[name, store] : m_opened) {
            if (!m_written.contains(name))
                continue;
            if (const Status saved = save(store); outcome && !saved)
                outcome = saved;
        }
        m_written.clear();
        return outcome;
    }

private:
    QString storeName(const QString &app) const { return m_fixedFile.isEmpty() ? app : QString(); }

    OpenStore &open(const QString &app) const
    {
        OpenStore &store = m_opened[storeName(app)];
        if (!store.settings)
            store = create(app);
        return store;
    }

    OpenStore create(const QString &app) const
    {
        OpenStore store;
#ifdef Q_OS_WIN
        if (m_fixedFile.isEmpty()) {
            // The registry area where the settings of earlier versions live, so that they carry over.
            store.settings = std::make_unique<QSettings>(
                QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\") + app,
                QSettings::NativeFormat);
            return store;
        }
#endif
        store.file = !m_fixedFile.isEmpty()
                         ? m_fixedFile
                         : QSettings(QSettings::NativeFormat, QSettings::UserScope, app, app).fileName();
        store.scratch = std::make_unique<QTemporaryDir>();
        if (QFileInfo::exists(store.file))
            (void)QFile::copy(store.file, store.copyPath());
        store.settings = std::make_unique<QSettings>(store.copyPath(), QSettings::IniFormat);
        return store;
    }

    Status save(const OpenStore &store)
    {
        QSettings &settings = *store.settings;
        if (store.file.isEmpty()) {
            settings.sync();
            return settings.status() == QSettings::NoError
                       ? Status::ok()
                       : Status::fault(QStringLiteral("לא ניתן לשמור את ההגדרות."));
        }
        // The file as it is now, so that keys another program saved meanwhile are kept and only
        // this one's changes go over them, as QSettings merges them.
        if (QFileInfo::exists(store.file)) {
            QFile::remove(store.copyPath());
            (void)QFile::copy(store.file, store.copyPath());
        }
        settings.sync();
        const auto bytes = writtenCopy(store);
        if (!bytes)
            return bytes.status();
        const bool created = createForOwnerOnly(store.file);
        auto file = m_files.replaceWhole(store.file);
        Status committed = file ? Status::ok() : file.status();
        if (file) {
            (void)file.value()->device().write(bytes.value()); // a write that fails fails the commit
            committed = file.value()->commit();
        }
        if (!committed && created)
            QFile::remove(store.file); // no settings file stays no settings file
        restrictToOwner(store.file);
        return committed;
    }

    // The copy as QSettings wrote it, once it reads back as what the settings hold: QSettings
    // takes a copy it could not write whole for written. (Read back from a file of another name:
    // QSettings objects on one file share what they read of it.)
    static Result<QByteArray> writtenCopy(const OpenStore &store)
    {
        QFile copy(store.copyPath());
        errno = 0;
        const bool read = copy.open(QIODevice::ReadOnly);
        const QByteArray bytes = copy.readAll();
        const QString check = store.scratch->filePath(QStringLiteral("check.ini"));
        QFile::remove(check);
        QFile checkFile(check);
        bool whole = read && store.settings->status() == QSettings::NoError &&
                     checkFile.open(QIODevice::WriteOnly) && checkFile.write(bytes) == bytes.size() &&
                     checkFile.flush();
        checkFile.close();
        const QSettings written(check, QSettings::IniFormat);
        const QStringList keys = store.settings->allKeys();
        whole = whole && written.allKeys() == keys;
        for (const QString &key : keys)
            whole = whole && written.value(key) == store.settings->value(key);
        if (!whole)
            return writeFailure(store.file, systemReason(errno, store.copyPath(), copy.errorString()));
        return bytes;
    }

    // A file about to be written for the first time is made its owner's before the password
    // goes into it (its replacement takes its permissions); whether it was made.
    static bool createForOwnerOnly(const QString &fileName)
    {
        if (QFile::exists(fileName) || !QDir().mkpath(QFileInfo(fileName).absolutePath()))
            return false;
        QFile file(fileName);
        return file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    static void restrictToOwner(const QString &fileName)
    {
#ifndef Q_OS_WIN
        if (QFile::exists(fileName))
            QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#else
        Q_UNUSED(fileName);
#endif
    }

    QString m_fixedFile;
    FileSystem &m_files;
    mutable std::map<QString, OpenStore> m_opened;
    std::set<QString> m_written; // the names of the stores written to since the last flush
};

} // namespace

std::unique_ptr<SettingsStore> openUserSettingsStore(FileSystem &files)
{
    return std::make_unique<QtSettingsStore>(QString(), files);
}

std::unique_ptr<SettingsStore> openIniSettingsStore(const QString &path, FileSystem &files)
{
    return std::make_unique<QtSettingsStore>(path, files);
}

} // namespace zorbin
