#pragma once

#include "common/Status.h"

#include <QString>
#include <optional>

namespace zorbin {

// Where the web catalog is published: the setting PublishUrl taken apart.
//
//   sftp://host[:port]/path    SFTP (port 22); the path is absolute, "/~/path" is below the login's home
//   ftp://host[:port]/path     FTP without encryption (port 21); the path is below the login's folder
//   ftps://host[:port]/path    FTP over TLS: explicit (AUTH TLS) on port 21, implicit on port 990
//
// The login is not part of the address (PublishUser, PublishPassword, PublishKey hold it).
struct PublishAddress
{
    enum class Protocol { Sftp, Ftp, Ftps };

    Protocol protocol = Protocol::Sftp;
    QString host;
    int port = 0;   // always set: the protocol's own port when the address names none
    QString folder; // the target folder as the address's path spells it, decoded, without a "/"
                    // at its end: "/var/www/shop", "/~/site"; empty for the login's own folder (FTP)

    // The address in `url`, or a fault that says what is wrong with it and how it is written.
    static Result<PublishAddress> parse(const QString &url);
};

// What keeps the settings from being saved with `url` as PublishUrl: a sentence that names the
// field and its tab, says what is wrong and how an address is written; nothing for an address
// that parses, and for none at all (publishing not set up).
std::optional<QString> publishUrlProblem(const QString &url);

} // namespace zorbin
