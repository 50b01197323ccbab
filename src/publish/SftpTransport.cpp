/*
 * Carries out the Transport requests over one SftpSession. Each single request (fetch, rename,
 * remove, makeFolder) makes sure the connection is ready and queues its SFTP requests. Their
 * callbacks set a local flag or keep a failure in the session, and the session is then driven
 * until every flag holds. list() and read() are fetches of one request. Placing and removing many
 * files at once is handed to SftpPlacings, which works on the same session.
 */
#include "publish/SftpTransport.h"

#include "publish/SftpFetching.h"
#include "publish/SftpPlacings.h"
#include "publish/SftpSession.h"

#include <algorithm>

namespace zorbin {
namespace {

using Reply = SftpClient::Reply;

} // namespace

// m_placings is built from *m_session, so m_session must be declared before it, as it is in the
// header.
SftpTransport::SftpTransport(PublishTarget target)
    : m_session(std::make_unique<SftpSession>(target)), m_placings(std::make_unique<SftpPlacings>(*m_session))
{}

SftpTransport::~SftpTransport() = default;

std::optional<HostKey> SftpTransport::unknownHostKey() const
{
    return m_session->unknownHostKey();
}

Result<std::vector<Transport::Fetched>> SftpTransport::fetch(const std::vector<Fetch> &requests)
{
    SftpSession &session = *m_session;
    // A single request names its own path in the message; a batch gets one general message.
    const QString doing = requests.size() == 1 ? doingOf(session, requests.front())
                                               : QStringLiteral("לקרוא מהשרת את מצב הפרסום");
    if (Status ready = session.ready(doing); !ready)
        return ready;
    std::vector<std::unique_ptr<SftpFetching>> fetching;
    // All the fetchers are made before until() is called, and one until() waits for every one of
    // them.
    for (const Fetch &request : requests) {
        if (request.kind == Fetch::Kind::Names)
            fetching.push_back(
                std::make_unique<FolderListing>(session, request.path, doingOf(session, request)));
        else
            fetching.push_back(
                std::make_unique<FileReading>(session, request.path, doingOf(session, request)));
    }
    const auto done = [&] {
        return std::all_of(fetching.begin(), fetching.end(), [](const auto &one) { return one->done(); });
    };
    if (Status fetched = session.until(done, doing); !fetched)
        return fetched;
    // Answers come in the order of the requests, which list() and read() rely on when they take
    // front().
    std::vector<Fetched> answers;
    for (const auto &one : fetching)
        answers.push_back(one->take());
    // A failure kept in the session is returned instead of the answers, even one kept after
    // until() returned.
    if (session.failure())
        return *session.failure();
    return answers;
}

Result<QStringList> SftpTransport::list(const QString &folder)
{
    auto fetched = fetch({{Fetch::Kind::Names, folder}});
    if (!fetched)
        return fetched.status();
    return std::move(fetched->front().names);
}

Result<std::optional<QByteArray>> SftpTransport::read(const QString &path)
{
    auto fetched = fetch({{Fetch::Kind::Bytes, path}});
    if (!fetched)
        return fetched.status();
    return std::move(fetched->front().bytes);
}

Status SftpTransport::rename(const QString &from, const QString &to)
{
    SftpSession &session = *m_session;
    const QString doing = QStringLiteral("להעביר את הקובץ %1 למקומו בשרת").arg(session.shown(to));
    if (Status ready = session.ready(doing); !ready)
        return ready;
    bool done = false;
    // done is set on either outcome, so until() ends. A refusal is kept in the session and so
    // becomes until()'s result.
    session.renameOver(session.remote(from), session.remote(to), [&](const Reply &reply) {
        if (!reply.isOk())
            session.fail(session.refused(reply, doing));
        done = true;
    });
    return session.until([&] { return done; }, doing);
}

Status SftpTransport::remove(const QString &path)
{
    SftpSession &session = *m_session;
    const QString doing = QStringLiteral("למחוק את הקובץ %1 מהשרת").arg(session.shown(path));
    if (Status ready = session.ready(doing); !ready)
        return ready;
    bool done = false;
    session.client().remove(session.remote(path), [&](const Reply &reply) {
        // Removing a file that is not there counts as done, so removing the same path twice does
        // not fail.
        if (!reply.isOk() && reply.code != SftpClient::NoSuchFile)
            session.fail(session.refused(reply, doing));
        done = true;
    });
    return session.until([&] { return done; }, doing);
}

Status SftpTransport::makeFolder(const QString &path)
{
    SftpSession &session = *m_session;
    const QString doing = QStringLiteral("ליצור את התיקייה %1 בשרת").arg(session.shown(path));
    if (Status ready = session.ready(doing); !ready)
        return ready;
    SftpClient &client = session.client();
    const QByteArray remote = session.remote(path);
    bool done = false;
    // On success no stat is asked; a refusal may only mean that the folder exists already.
    client.makeFolder(remote, [&](const Reply &made) {
        if (made.isOk()) {
            done = true;
            return;
        }
        // Refused: no failure when the folder is there already.
        client.stat(remote, [&, made](const Reply &found) {
            // made is captured by value so that the message gives the refusal to make the folder,
            // not the stat's. Only an attributes reply that marks a folder clears it; a file of
            // that name, or a refused stat, keeps the failure.
            if (found.kind != SftpClient::AttributesReply || !found.folder)
                session.fail(session.refused(made, doing));
            done = true;
        });
    });
    return session.until([&] { return done; }, doing);
}

int SftpTransport::width() const
{
    // Fixed at 256 placings under way; SftpPlacings also limits open handles and unconfirmed
    // bytes.
    return SftpPlacings::Width;
}

// These calls only pass through; SftpPlacings keeps the state of each placing and removal.
void SftpTransport::startPlacing(int tag, const QString &path, Outgoing &source)
{
    m_placings->startPlacing(tag, path, source);
}

void SftpTransport::place(int tag)
{
    m_placings->place(tag);
}

void SftpTransport::startRemoving(int tag, const QString &path)
{
    m_placings->startRemoving(tag, path);
}

Result<std::vector<Transport::Ended>> SftpTransport::collect(int patience)
{
    return m_placings->collect(patience);
}

void SftpTransport::abandon()
{
    m_placings->abandon();
}

} // namespace zorbin
