#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zorbin {

QChar pathSeparator()
{
    return QDir::separator();
}

bool isPathSeparator(QChar c)
{
#ifdef Q_OS_WIN
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
#else
    return c == QLatin1Char('/');
#endif
}

bool endsWithSeparator(const QString &path)
{
    return !path.isEmpty() && isPathSeparator(path.back());
}

qsizetype lastSeparatorIn(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isPathSeparator(path.at(i)))
            return i;
    }
    return -1;
}

QString withTrailingSeparator(const QString &folder)
{
    if (folder.isEmpty() || endsWithSeparator(folder))
        return folder;
    return folder + pathSeparator();
}

QString temporaryFolder()
{
#ifdef Q_OS_WIN
    const QString temp = qEnvironmentVariable("Temp");
    if (!temp.isEmpty())
        return QDir::toNativeSeparators(temp);
#else
    // The system's temporary folder is shared by every user, and the working database has one
    // name in it: another user's run could neither replace nor lock it, and a name that others
    // can create is no place for a file that is deleted and made anew. Without TMPDIR each user
    // has a folder of their own, in their cache folder.
    if (qEnvironmentVariableIsEmpty("TMPDIR")) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (!cache.isEmpty()) {
            const QString own = cache + QStringLiteral("/zorbin");
            const bool existed = QFileInfo::exists(own);
            if (QDir().mkpath(own)) {
                if (!existed)
                    QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
                return own;
            }
        }
    }
#endif
    // TMPDIR on Unix, the system's choice on Windows; never empty.
    QString folder = QDir::toNativeSeparators(QDir::tempPath());
    while (folder.size() > 1 && endsWithSeparator(folder))
        folder.chop(1);
    return folder;
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zorbin");
}

QString defaultPictureFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\photos\\");
#else
    return withTrailingSeparator(QDir::homePath() + QStringLiteral("/photos"));
#endif
}

QString defaultOutputFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\output");
#else
    return QDir::homePath() + QStringLiteral("/output");
#endif
}

} // namespace zorbin
