#pragma once

#include "common/Status.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QIODevice;

namespace zorbin {

// One connection to the host that a catalog is published to. Every path is relative to the
// target folder and uses "/": "index.html", "pictures/1f2e.jpg"; the empty path is the target
// folder itself. A failure's text says what happened and what the user can do about it, in
// the words of the rest of the program; it never holds the password.
class Transport
{
public:
    // Told the bytes of a file sent so far, while it is sent.
    using Sending = std::function<void(qint64 sent)>;

    virtual ~Transport() = default;

    // The names (not paths) of the files and folders in a folder; empty when there is no such
    // folder. Some FTP servers leave out names that start with ".".
    virtual Result<QStringList> list(const QString &folder) = 0;
    // The bytes of a small file; nothing when there is no such file.
    virtual Result<std::optional<QByteArray>> read(const QString &path) = 0;
    // Writes `size` bytes of `source` (open for reading) into the file `path`, creating it or
    // replacing its bytes; its folder must exist.
    virtual Status upload(QIODevice &source, qint64 size, const QString &path, const Sending &sending) = 0;
    // Renames the file `from` to `to`, replacing a file of that name. Where the protocol
    // cannot rename over a file (SFTP version 3, which OpenSSH speaks), the old file is
    // removed just before: only then is there a moment without it.
    virtual Status rename(const QString &from, const QString &to) = 0;
    // Removes the file; succeeds when there is no such file.
    virtual Status remove(const QString &path) = 0;
    // Creates one folder level; succeeds when the folder exists.
    virtual Status makeFolder(const QString &path) = 0;
};

} // namespace zorbin
