#pragma once

#include "common/Status.h"

#include <QByteArray>
#include <QString>

namespace zorbin {

// An SSH server's public key, as the server presented it.
struct HostKey
{
    QByteArray blob; // the key in the SSH wire form that known_hosts holds in base64

    // The algorithm named at the start of the blob: "ssh-ed25519", "ecdsa-sha2-nistp256", ...
    QString type() const;
    // As `ssh-keygen -l` prints it: "SHA256:" and the SHA-256 of the blob in base64 without padding.
    QString fingerprint() const;
    // The known_hosts line for the key of `host` at `port` ("[host]:port" when it is not 22).
    QByteArray knownHostsLine(const QString &host, int port) const;
};

// The user's known_hosts file: $HOME/.ssh/known_hosts.
QString userKnownHostsFile();

// Adds the key of `host` at `port` to the known_hosts file `file`, creating the file and its
// folder (readable by the owner only, as ssh wants them) when they are missing.
Status trustHostKey(const QString &file, const QString &host, int port, const HostKey &key);

} // namespace zorbin
