#pragma once

#include "publish/PublishTarget.h"
#include "publish/Transport.h"

#include <deque>
#include <map>
#include <memory>

namespace zorbin {

// The transport over libcurl for FTP, and FTP over TLS (through OpenSSL). libcurl is Debian's
// well-kept library for both: certificate checking, time-outs and reuse of one connection for
// every request of a run.
//
// One connection, made at the first request and made again when the host dropped it. FTP
// carries one transfer at a time on it: the started requests are carried out one after
// another, each when collect() comes to it (width() is 1). Not for use by two threads at once.
class CurlTransport final : public Transport
{
public:
    explicit CurlTransport(PublishTarget target);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport &) = delete;
    CurlTransport &operator=(const CurlTransport &) = delete;

    Result<QStringList> list(const QString &folder) override;
    Result<std::optional<QByteArray>> read(const QString &path) override;
    Status rename(const QString &from, const QString &to) override;
    Status remove(const QString &path) override;
    Status makeFolder(const QString &path) override;

    int width() const override { return 1; }
    void startPlacing(int tag, const QString &path, Outgoing &source) override;
    void place(int tag) override;
    void startRemoving(int tag, const QString &path) override;
    Result<std::vector<Ended>> collect(int patience) override;
    void abandon() override;

private:
    // A step started and not yet carried out.
    enum class Step {
        Write,   // `source` under the temporary name of `path`
        Place,   // the temporary name over `path`
        Remove,  // `path`
        Discard, // the temporary name of `path`, given up
    };
    struct Started
    {
        Step step = Step::Write;
        int tag = 0;
        QString path;
        Outgoing *source = nullptr;
    };

    Status upload(Outgoing &source, const QString &path);

    class Session;
    std::unique_ptr<Session> m_session;
    std::deque<Started> m_started;
    std::map<int, QString> m_written; // the paths of the placings written and not yet placed
    std::vector<Ended> m_givenUp;
};

} // namespace zorbin
