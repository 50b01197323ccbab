#pragma once

#include "common/Status.h"

#include <QString>

namespace zorbin {

// What went wrong with a request to the host, as far as the user can do something about it.
enum class TransferFault {
    HostNotFound,      // the name resolves to nothing
    Refused,           // nothing listens at the port
    TimedOut,          // the host stopped answering
    LoginDenied,       // the user, password or key was refused
    CertificateFailed, // FTPS: the certificate could not be verified
    TlsFailed,         // FTPS: no encrypted connection could be made
    DiskFull,          // the host has no room
    Denied,            // the host refused to write, rename or remove
    NoFolder,          // the target folder is not there
    Cut,               // the connection ended in the middle
    Other,             // anything else: the detail tells
};

// What a failed request of the transport was about, for its message.
struct FailedRequest
{
    QString doing; // what was being done, as the message says it ("לשלוח את הקובץ index.html")
    QString host;  // the server's name
    int port = 0;
    QString user; // the login's name
    bool keyLogin = false;
    QString detail; // the transfer library's own words, shown in parentheses; cleaned of the
                    // password by the caller
};

// The message for a request that failed: what happened and what the user can do.
Status transferFault(TransferFault fault, const FailedRequest &request);

} // namespace zorbin
