#pragma once

#include "common/Status.h"
#include "publish/HostKey.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zorbin {

// The bytes of a file on their way to the host, read as they are sent.
class Outgoing
{
public:
    virtual ~Outgoing() = default;
    // Up to `most` next bytes into `into`: how many were read, 0 at the end; or why none can be.
    virtual Result<qint64> read(char *into, qint64 most) = 0;
};

// One connection to the host that a catalog is published to. Every path is relative to the
// target folder and uses "/": "index.html", "pictures/1f2e.jpg"; the empty path is the target
// folder itself. A failure's text says what happened and what the user can do about it, in
// the words of the rest of the program; it never holds the password. After a failure the
// connection is not used again.
//
// Two kinds of request: those that return when they are done (fetch, list, read, rename,
// remove, makeFolder), made while nothing else is under way; and placings and removals that are
// started and collected as they end, several under way at once where the protocol allows
// (width()), so that the host's answers need not be waited for one by one. Each of those is
// sent after the ones started before it, and nothing more is promised about their order: a
// caller that needs one done before another starts collects it first.
//
// A placing goes in two steps, so that the bytes of a file can travel while what must be in
// place before it is not yet: startPlacing() writes them under the file's temporary name
// (collect() then tells it Written), and place() renames that over the file (then Placed).
class Transport
{
public:
    // What a started request came to.
    enum class Outcome {
        Written, // a placing's bytes are all under its temporary name, closed: it waits for place()
        Placed,  // a placing took its place
        GivenUp, // a placing given up by abandon(): nothing of it is left on the host
        Removed, // a removal is done
    };
    struct Ended
    {
        int tag = 0;
        Outcome outcome = Outcome::Placed;
    };

    // What fetch() asks for: the names in a folder (as list() tells them) or the bytes of a
    // small file (as read() does).
    struct Fetch
    {
        enum class Kind { Names, Bytes };
        Kind kind = Kind::Bytes;
        QString path;
    };
    struct Fetched
    {
        QStringList names;               // Names
        std::optional<QByteArray> bytes; // Bytes: nothing when there is no such file
    };

    virtual ~Transport() = default;

    // Several lists and reads, their answers in the same order; at once where the protocol
    // allows, one after another by default.
    virtual Result<std::vector<Fetched>> fetch(const std::vector<Fetch> &requests);
    // The names (not paths) of the files and folders in a folder; empty when there is no such
    // folder. Some FTP servers leave out names that start with ".".
    virtual Result<QStringList> list(const QString &folder) = 0;
    // The bytes of a small file; nothing when there is no such file.
    virtual Result<std::optional<QByteArray>> read(const QString &path) = 0;
    // Renames the file `from` to `to`, replacing a file of that name at once where the protocol
    // allows; elsewhere (plain SFTP version 3) the old file is removed just before, and only then
    // is there a moment without it.
    virtual Status rename(const QString &from, const QString &to) = 0;
    // Removes the file; succeeds when there is no such file.
    virtual Status remove(const QString &path) = 0;
    // Creates one folder level; succeeds when the folder exists.
    virtual Status makeFolder(const QString &path) = 0;

    // How many started requests are worth having under way at once: 1 where the protocol takes
    // one at a time.
    virtual int width() const = 0;
    // Starts placing the bytes of `source` as the file `path` (its folder must exist): they are
    // written under temporaryName(path), and the file closed (Written). `source` is read as the
    // bytes are sent and must live until then.
    virtual void startPlacing(int tag, const QString &path, Outgoing &source) = 0;
    // Renames the Written placing `tag` over its file, as rename() does (Placed).
    virtual void place(int tag) = 0;
    // Starts removing the file `path`; no such file is no failure (Removed).
    virtual void startRemoving(int tag, const QString &path) = 0;
    // The started requests that ended since the last call, waiting at most `patience`
    // milliseconds for one when none has (so that the caller can show progress and heed a stop
    // meanwhile); or the fault of the first that failed.
    virtual Result<std::vector<Ended>> collect(int patience) = 0;
    // Gives up the placings not yet asked to take their place, written or not: what was written
    // of them is removed, and collect() tells them GivenUp. Those asked to go on and end as
    // they would.
    virtual void abandon() = 0;

    // The SSH server key that the connection stopped at because known_hosts lacks it.
    virtual std::optional<HostKey> unknownHostKey() const { return std::nullopt; }
};

} // namespace zorbin
