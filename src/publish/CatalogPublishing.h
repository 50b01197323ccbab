#pragma once

#include "common/Status.h"
#include "publish/Publisher.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace zorbin {

struct PublishTarget;
struct RunContext;
class Transport;

// What a publishing run is asked to do.
struct PublishRequest
{
    QString siteFolder;  // the web catalog's folder, a full path
    QString pdf;         // the PDF published beside its pages, a full path; empty for none
    QStringList leftOut; // paths in the site folder that are the writer's own and stay local
    bool dryRun = false; // only tell what would be sent and removed
    // Read every local file and compare its hash with the record's, also when its size and
    // modification time are the recorded ones (by default such a file is taken as unchanged).
    bool checksum = false;
    // An SSH server key that known_hosts lacks and has this fingerprint is trusted (and added).
    QString trustedHostKey;
};

// How a publishing run ended.
struct PublishResult
{
    Status status;          // the fault that ended it; success otherwise
    PublishReport report;   // what was sent and removed (empty after a fault)
    QString unknownHostKey; // it ended at an SSH server key that known_hosts lacks: the key's
                            // fingerprint (the fault says so too); empty otherwise
};

// Publishes the site and the PDF of `request` to the host that context.settings names
// (publishUrl, publishUser, publishPassword, publishKey), checking an SSH server's key against
// the user's known_hosts (userKnownHostsFile()) and an FTPS server's certificate against the
// system's authorities, or those of the file SSL_CERT_FILE names. See publishFiles() for what
// a run does; progress, statuses and the stop request go through the context.
PublishResult publishCatalog(RunContext &context, const PublishRequest &request);

// The transport for the target's protocol: SftpTransport for SFTP, CurlTransport for FTP and FTPS.
std::unique_ptr<Transport> transportTo(const PublishTarget &target);

} // namespace zorbin
