/*
 * Gives the default fetch(): each request runs in turn through list() or read(), and the first
 * failure ends the whole batch.
 */
#include "publish/Transport.h"

namespace zorbin {

Result<std::vector<Transport::Fetched>> Transport::fetch(const std::vector<Fetch> &requests)
{
    std::vector<Fetched> answers;
    for (const Fetch &request : requests) {
        if (request.kind == Fetch::Kind::Names) {
            auto names = list(request.path);
            // Returns the failing status at once; the answers gathered so far are dropped.
            if (!names)
                return names.status();
            // A Names answer leaves bytes empty, and a Bytes answer leaves names empty.
            answers.push_back({std::move(names).value(), {}});
        } else {
            auto bytes = read(request.path);
            if (!bytes)
                return bytes.status();
            answers.push_back({{}, std::move(bytes).value()});
        }
    }
    return answers;
}

} // namespace zorbin
