#pragma once

#include "platform/FileSystem.h"

namespace zorbin {

// The local file system's FileReplacement: the new content goes to a hidden temporary file
// beside `path` (with the permissions of the file it replaces, or those of a new file), which
// is renamed over it at commit(). Every block is checked as it is written, so a disk that fills
// up is seen at the write that fails; Qt's QSaveFile, by contrast, commits an empty file when
// its own buffer cannot be written out. The file is whole against a stop, a failure and the
// program's end, but not forced to the disk: a site of thousands of pages would wait seconds
// for that, and a catalog is made again in moments.
Result<std::unique_ptr<FileReplacement>> replaceLocalFile(const QString &path);

// Renames `from` to `to` in one step, replacing a file of that name: a reader sees the old file
// or the new, never none. QFile::rename refuses to replace a file.
Status moveReplacing(const QString &from, const QString &to);

} // namespace zorbin
