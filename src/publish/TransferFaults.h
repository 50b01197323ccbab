#pragma once

#include "common/Status.h"

#include <QString>
#include <curl/curl.h>

namespace zorbin {

// What a failed request of the transport was about, for its message.
struct FailedRequest
{
    QString doing; // what was being done, as the message says it ("לשלוח את הקובץ index.html")
    QString host;  // the server's name
    int port = 0;
    QString user; // the login's name
    bool keyLogin = false;
    QString detail; // libcurl's own words, shown in parentheses; cleaned of the password by the caller
};

// The message for a request that libcurl ended with `code`: what happened and what the user can do.
Status transferFault(CURLcode code, const FailedRequest &request);

} // namespace zorbin
