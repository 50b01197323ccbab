#pragma once

#include "model/PublishAddress.h"

#include <QString>

namespace zorbin {

// The host a catalog is published to and the login there.
struct PublishTarget
{
    PublishAddress address;
    QString user;
    // The login's password; with a key file, the key's passphrase (empty for a key without one).
    // Handed to the transfer library in memory only: never in an address, a message or a log.
    QString password;
    QString keyFile; // SFTP: the login's private key file (OpenSSH's format); empty: log in by password

    // SFTP: the known_hosts file that the server's key must be in (userKnownHostsFile()).
    QString knownHosts;
    // SFTP: a server key that known_hosts lacks and that has this fingerprint ("SHA256:...") is
    // added to known_hosts and trusted; any other unknown key is refused as always.
    QString trustedFingerprint;
    // FTPS: a file of the certificates to verify the server against instead of the system's
    // authorities; empty for the system's.
    QString certificates;
};

} // namespace zorbin
