/*
 * Opens a local file in a browser window, trying programs in a fixed order: the one named by
 * ZORBIN_BROWSER, then the first Chromium-family browser found on the search path (or, on Windows,
 * under App Paths in the registry), then the platform's own opener. A Chromium browser is asked
 * for a new app window showing only the file. When no program is found, or it cannot be started,
 * the fault names the file so the user can open it by hand.
 */
#include "platform/Browser.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace zorbin {
namespace {

#ifdef Q_OS_WIN
// Windows' browsers are not on the search path: their installers name them under "App Paths", the
// user's own installation before the machine's.
QString registeredBrowser(const QString &program)
{
    // The current user's key comes before the machine's, so a per-user installation wins; a
    // registered path that is not an existing file is skipped.
    for (const char *root : {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"}) {
        const QSettings appPath(
            QLatin1String(root) +
                QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + program,
            QSettings::NativeFormat);
        const QString path = appPath.value(QStringLiteral("Default")).toString();
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return {};
}
#endif

QString findChromiumFamily()
{
    // The search path is tried in this order and the first hit is used, so chromium wins over
    // google-chrome when both are installed.
    const QStringList candidates = {
        QStringLiteral("chromium"),       QStringLiteral("chromium-browser"),
        QStringLiteral("google-chrome"),  QStringLiteral("google-chrome-stable"),
        QStringLiteral("microsoft-edge"), QStringLiteral("msedge"),
        QStringLiteral("brave-browser"),
    };
    for (const QString &name : candidates) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
#ifdef Q_OS_WIN
    for (const QString &program : {QStringLiteral("msedge.exe"), QStringLiteral("chrome.exe")}) {
        if (QString path = registeredBrowser(program); !path.isEmpty())
            return path;
    }
#endif
    return {};
}

class SystemBrowser final : public Browser
{
public:
    Status openWindow(const QString &file) override
    {
        const QString url = QUrl::fromLocalFile(QDir::fromNativeSeparators(file)).toString();
        QString program = qEnvironmentVariable("ZORBIN_BROWSER");
        QStringList arguments;
        // A browser named by the variable gets only the URL, with no Chromium flags.
        if (!program.isEmpty()) {
            arguments << url;
        } else if (program = findChromiumFamily(); !program.isEmpty()) {
            arguments << QStringLiteral("--new-window") << QStringLiteral("--app=") + url;
#ifdef Q_OS_UNIX
            if (::geteuid() == 0) // Chromium refuses to start as root with its sandbox on.
                arguments << QStringLiteral("--no-sandbox");
#endif
        } else {
#if defined(Q_OS_WIN)
            program = QStringLiteral("explorer");
            arguments << QDir::toNativeSeparators(file);
#elif defined(Q_OS_MACOS)
            program = QStringLiteral("open");
            arguments << QStringLiteral("-n") << file;
#else
            program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
            arguments << url;
#endif
        }
        // An empty program means that xdg-open was not found either.
        if (program.isEmpty() || !QProcess::startDetached(program, arguments))
            return Status::fault(QStringLiteral("לא נמצא דפדפן להצגת %1. יש לפתוח את הקובץ בדפדפן.")
                                     .arg(QDir::toNativeSeparators(file)));
        return Status::ok();
    }
};

} // namespace

std::unique_ptr<Browser> makeSystemBrowser()
{
    return std::make_unique<SystemBrowser>();
}

} // namespace zorbin
