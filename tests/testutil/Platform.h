#pragma once

#include <QDir>
#include <QString>
#include <QtGlobal>

namespace zorbin::test {

// Whether the tests run as a Windows program (cross-built, under Wine): what Windows does its own
// way is checked its own way, in code that both builds compile.
#ifdef Q_OS_WIN
inline constexpr bool OnWindows = true;
#else
inline constexpr bool OnWindows = false;
#endif

// The environment variable that names the user's temporary folder, where the working database is.
inline const char *temporaryFolderVariable()
{
    return OnWindows ? "TEMP" : "TMPDIR";
}

// A path written with "/" as this platform's programs write it ("\" on Windows).
inline QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace zorbin::test
