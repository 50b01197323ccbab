#pragma once

#include "common/Status.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace zorbin {

// The new content of a file, which takes the old file's place only when it is whole: written
// through device(), then committed or cancelled. Until commit() the old file (or its absence)
// stays as it was; a replacement destroyed without commit() is cancelled.
class FileReplacement
{
public:
    virtual ~FileReplacement() = default;

    // Where the new content goes. A write that does not take all its bytes fails, and so does
    // every later write and commit().
    virtual QIODevice &device() = 0;
    // Puts the new content in the file's place at once (a reader sees the old file or the new,
    // never part of it). A failure carries the system's reason; the old file then stays as it
    // was and the new content is gone.
    virtual Status commit() = 0;
    // The new content goes; the old file stays as it was.
    virtual void cancel() = 0;
};

// The file operations of the catalog runs, behind an interface so that a test can make any of
// them fail. Paths are full paths in the platform's own form; failures carry a sentence that
// names the path and what went wrong.
//
// Threads: a run calls it from its own thread and from second threads, never writing a path that
// another thread reads or writes at the same time. An implementation (and a test's fake) must
// therefore take
//  - removeFile() and openForWriting() from a second thread while the run's thread makes any
//    call (WriteBehind writes the pages so while the next are made),
//  - fileExists() and openForReading() from a second thread as well, beside the two above (the
//    pages are made on two threads, each reading the headers of the pictures it meets first),
//  - fileExists() and copyFile() from a second thread while the run's thread copies, records and
//    removes other files (the pictures are copied on two threads: CopiesAhead), and
//  - any call from a second thread while the run's thread makes none (the last run's output is
//    cleaned up so while the catalog's rows are read: cleanCatalogOutput).
// A device it returns is used by the thread that opened it.
class FileSystem
{
public:
    virtual ~FileSystem() = default;

    virtual bool fileExists(const QString &path) const = 0; // a regular file
    virtual bool folderExists(const QString &path) const = 0;
    // The file a picture reference names, taken literally (no wildcards), as the file system
    // spells it. Where names are case-sensitive a name that differs only in letter case is
    // found too, as it would be on Windows. Nothing when there is no such file.
    virtual std::optional<QString> findFile(const QString &path) const = 0;
    // Creates one folder level; the parent must exist.
    virtual Status makeFolder(const QString &path) = 0;
    virtual Status removeFile(const QString &path) = 0;
    // Copies `from` to `to`, replacing a file of that name.
    virtual Status copyFile(const QString &from, const QString &to) = 0;
    // The names (not paths) of the regular files in a folder.
    virtual QStringList fileNames(const QString &folder) const = 0;
    virtual Result<std::unique_ptr<QIODevice>> openForReading(const QString &path) const = 0;
    // Creates the file, or empties an existing one.
    virtual Result<std::unique_ptr<QIODevice>> openForWriting(const QString &path) = 0;
    // Opens the file for writing at its end, creating it when missing.
    virtual Result<std::unique_ptr<QIODevice>> openForAppending(const QString &path) = 0;
    // Starts the new content of a file that is saved all or nothing (see FileReplacement). The
    // folder must exist.
    virtual Result<std::unique_ptr<FileReplacement>> replaceWhole(const QString &path) = 0;
};

// The real file system of this machine.
FileSystem &localFileSystem();

} // namespace zorbin
