#pragma once

#include <QString>

// Where the program puts its files on this platform.
namespace zorbin {

// The folder separator of the platform: "\" on Windows, "/" elsewhere. Output folders and
// picture references are written with it.
QChar pathSeparator();

// Whether `c` separates folders in a path of this platform: on Windows "/" does as well as "\"
// (a folder typed or stored as "c:/photos/" is read as Windows reads it); elsewhere "\" is a
// character of a file name.
bool isPathSeparator(QChar c);

// Whether `path` ends in a separator of this platform.
bool endsWithSeparator(const QString &path);

// The position of the last separator in `path`, -1 when there is none.
qsizetype lastSeparatorIn(const QString &path);

// `folder` with a separator at its end, added unless it ends in one (an empty text stays empty).
QString withTrailingSeparator(const QString &folder);

// The user's temporary folder: the "Temp" variable on Windows, TMPDIR elsewhere; when the
// variable is not set, on Windows the platform's own temporary folder, elsewhere the user's own
// folder "zorbin" in the cache folder (~/.cache/zorbin, made readable by its owner only), or the
// system's temporary folder when that cannot be made (never the file-system root).
// No trailing separator.
QString temporaryFolder();

// The program's folder in the user's data folder, where it keeps what outlives a run (the logs
// of the updates): "zorbin" in the local application data (%LOCALAPPDATA%) on Windows, in
// XDG_DATA_HOME (~/.local/share) elsewhere. The same for both programs; not created here.
QString userDataFolder();

// The home-based stand-ins for the Windows defaults "c:\photos\" and "c:\output".
QString defaultPictureFolder();
QString defaultOutputFolder();

} // namespace zorbin
