#include "publish/CurlTransport.h"

#include "publish/PublishRecord.h"
#include "publish/TransferFaults.h"

#include <QUrl>
#include <curl/curl.h>

namespace zorbin {
namespace {

// The longest file read() takes: the publishing record of a catalog of a million files.
constexpr qsizetype ReadLimit = 256 * 1024 * 1024;
// The longest a request waits for the network before it looks again, in milliseconds.
constexpr int PollLimit = 10;

void startCurl()
{
    // Once per process, before the first handle; the runs all happen on the main thread.
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    Q_UNUSED(started);
}

class CommandList
{
public:
    CommandList() = default;
    CommandList(const CommandList &) = delete;
    CommandList &operator=(const CommandList &) = delete;
    ~CommandList() { curl_slist_free_all(m_list); }
    void add(const QByteArray &command) { m_list = curl_slist_append(m_list, command.constData()); }
    curl_slist *list() const { return m_list; }

private:
    curl_slist *m_list = nullptr;
};

size_t collectBytes(char *data, size_t size, size_t count, void *target)
{
    auto *bytes = static_cast<QByteArray *>(target);
    const auto length = qsizetype(size * count);
    if (bytes->size() + length > ReadLimit)
        return 0; // ends the request with CURLE_WRITE_ERROR
    bytes->append(data, length);
    return size * count;
}

struct UploadSource
{
    Outgoing &source;
    std::optional<Status> unreadable;
};

size_t readFrom(char *buffer, size_t size, size_t count, void *source)
{
    auto *upload = static_cast<UploadSource *>(source);
    const Result<qint64> got = upload->source.read(buffer, qint64(size * count));
    if (!got) {
        upload->unreadable = got.status();
        return CURL_READFUNC_ABORT;
    }
    return size_t(got.value());
}

QString joined(const QString &folder, const QString &path)
{
    return path.isEmpty() ? folder : folder + u'/' + path;
}

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// A CURLcode as the kind of fault the user is told of.
TransferFault faultOf(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return TransferFault::HostNotFound;
    case CURLE_COULDNT_CONNECT:
        return TransferFault::Refused;
    case CURLE_OPERATION_TIMEDOUT:
        return TransferFault::TimedOut;
    case CURLE_LOGIN_DENIED:
        return TransferFault::LoginDenied;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return TransferFault::CertificateFailed;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
        return TransferFault::TlsFailed;
    case CURLE_REMOTE_DISK_FULL:
        return TransferFault::DiskFull;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
        return TransferFault::Denied;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return TransferFault::NoFolder;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_WEIRD_SERVER_REPLY:
        return TransferFault::Cut;
    default:
        return TransferFault::Other;
    }
}

} // namespace

class CurlTransport::Session
{
public:
    explicit Session(PublishTarget target) : m_target(std::move(target))
    {
        startCurl();
        m_curl = curl_easy_init();
        m_multi = curl_multi_init();
        // An FTPS address on port 990 speaks TLS from the first byte (implicit); any other port
        // asks for it with AUTH TLS (explicit), which libcurl names ftp://.
        const bool implicitTls =
            m_target.address.protocol == PublishAddress::Protocol::Ftps && m_target.address.port == 990;
        m_scheme = implicitTls ? QStringLiteral("ftps") : QStringLiteral("ftp");
    }
    ~Session()
    {
        curl_multi_cleanup(m_multi);
        if (m_curl)
            curl_easy_cleanup(m_curl);
    }

    // The address of a path below the login's folder (remote form: see remote()).
    QByteArray urlOf(const QString &remotePath, bool folder) const
    {
        QUrl url;
        url.setScheme(m_scheme);
        url.setHost(m_target.address.host);
        url.setPort(m_target.address.port);
        // FTP paths are below the login's folder: the address's first "/" only separates.
        QString path = u'/' + remotePath;
        if (folder && !path.endsWith(u'/'))
            path += u'/';
        url.setPath(path, QUrl::DecodedMode);
        return url.toEncoded();
    }

    // A path relative to the target folder as the server spells it: relative to the login's folder.
    QString remote(const QString &path) const
    {
        const QString folder = m_target.address.folder;
        return joined(folder.isEmpty() ? folder : folder.mid(1), path);
    }

    // A new request: everything set anew, the connection kept.
    void prepare(const QByteArray &url)
    {
        curl_easy_reset(m_curl);
        m_error[0] = 0;
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, 30L);
        // A transfer that moves nothing for a minute is cut.
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, 60L);
        const QByteArray user = m_target.user.toUtf8();
        const QByteArray password = m_target.password.toUtf8();
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, password.constData());
        // Every path is sent whole, from the login's folder: no CWD, so the commands of rename
        // and remove see the same paths as the transfers.
        curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(m_curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
        if (m_target.address.protocol == PublishAddress::Protocol::Ftps) {
            curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
            // Debian 12's libcurl (7.88) ends a TLS 1.3 data connection before the server has
            // read all of an upload, and servers answer 426 at random (curl/curl#13904, fixed in
            // 8.9): TLS 1.2, which every FTPS server speaks, does not have it.
            curl_easy_setopt(m_curl, CURLOPT_SSLVERSION,
                             long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
            if (!m_target.certificates.isEmpty()) {
                const QByteArray certificates = m_target.certificates.toLocal8Bit();
                curl_easy_setopt(m_curl, CURLOPT_CAINFO, certificates.constData());
            }
        }
    }

    // Runs the prepared request; libcurl's code. Through a multi handle of our own, which keeps
    // the connection between requests: libcurl 7.88's own loop (curl_easy_perform) at times
    // waits a whole second before it opens an FTP data connection, as it sets no timer for it;
    // here no wait is longer than PollLimit.
    CURLcode perform()
    {
        curl_multi_add_handle(m_multi, m_curl);
        int running = 1;
        CURLMcode state = CURLM_OK;
        while (running > 0 && state == CURLM_OK) {
            state = curl_multi_perform(m_multi, &running);
            if (running > 0 && state == CURLM_OK)
                state = curl_multi_poll(m_multi, nullptr, 0, PollLimit, nullptr);
        }
        CURLcode code = state == CURLM_OK ? CURLE_FAILED_INIT : CURLE_OUT_OF_MEMORY;
        int queued = 0;
        while (const CURLMsg *message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == m_curl)
                code = message->data.result;
        }
        curl_multi_remove_handle(m_multi, m_curl);
        return code;
    }

    Status fault(CURLcode code, const QString &doing) const
    {
        QString detail = QString::fromUtf8(m_error).trimmed();
        if (detail.isEmpty())
            detail = QStringLiteral("%1, libcurl %2")
                         .arg(QString::fromUtf8(curl_easy_strerror(code)))
                         .arg(int(code));
        if (m_target.password.size() >= 3)
            detail.replace(m_target.password, QStringLiteral("***"));
        return transferFault(faultOf(code), {doing, m_target.address.host, m_target.address.port,
                                             m_target.user, false, detail});
    }

    Result<QStringList> list(const QString &remotePath, const QString &doing)
    {
        QByteArray listing;
        prepare(urlOf(remotePath, true));
        curl_easy_setopt(m_curl, CURLOPT_DIRLISTONLY, 1L);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &collectBytes);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &listing);
        const CURLcode code = perform();
        if (code == CURLE_REMOTE_FILE_NOT_FOUND)
            return QStringList();
        if (code != CURLE_OK)
            return fault(code, doing);
        QStringList names;
        for (QByteArray line : listing.split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            // Some FTP servers answer with the folder before each name.
            const QString name = nameOf(QString::fromUtf8(line));
            if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
                names << name;
        }
        return names;
    }

    // Runs commands on the server without a transfer: libcurl's code.
    CURLcode command(const QList<QByteArray> &commands)
    {
        CommandList list;
        for (const QByteArray &command : commands)
            list.add(command);
        QUrl root;
        root.setScheme(m_scheme);
        root.setHost(m_target.address.host);
        root.setPort(m_target.address.port);
        root.setPath(QStringLiteral("/"));
        prepare(root.toEncoded());
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(m_curl, CURLOPT_QUOTE, list.list());
        return perform();
    }

    // Commands whose refusal is no failure when `settled` then holds: the server refused
    // because there was nothing to do.
    Status command(const QList<QByteArray> &commands, const QString &doing,
                   const std::function<bool()> &settled = {})
    {
        const CURLcode code = command(commands);
        if (code == CURLE_OK)
            return Status::ok();
        Status failure = fault(code, doing); // before the check's request replaces libcurl's words
        return code == CURLE_QUOTE_ERROR && settled && settled() ? Status::ok() : failure;
    }

    // Whether the server lists `remotePath` in its folder; nothing when it cannot tell.
    std::optional<bool> listed(const QString &remotePath)
    {
        const auto names = list(parentOf(remotePath), QString());
        if (!names)
            return std::nullopt;
        return names->contains(nameOf(remotePath));
    }

    CURL *handle() const { return m_curl; }

private:
    PublishTarget m_target;
    CURL *m_curl = nullptr;
    CURLM *m_multi = nullptr;
    QString m_scheme;
    char m_error[CURL_ERROR_SIZE] = {};
};

CurlTransport::CurlTransport(PublishTarget target) : m_session(std::make_unique<Session>(std::move(target)))
{}

CurlTransport::~CurlTransport() = default;

Result<QStringList> CurlTransport::list(const QString &folder)
{
    const QString remote = m_session->remote(folder);
    return m_session->list(remote, QStringLiteral("לקרוא את רשימת הקבצים בתיקייה %1").arg(remote));
}

Result<std::optional<QByteArray>> CurlTransport::read(const QString &path)
{
    Session &session = *m_session;
    const QString remote = session.remote(path);
    QByteArray bytes;
    session.prepare(session.urlOf(remote, false));
    curl_easy_setopt(session.handle(), CURLOPT_WRITEFUNCTION, &collectBytes);
    curl_easy_setopt(session.handle(), CURLOPT_WRITEDATA, &bytes);
    const CURLcode code = session.perform();
    if (code == CURLE_REMOTE_FILE_NOT_FOUND)
        return std::optional<QByteArray>();
    if (code != CURLE_OK)
        return session.fault(code, QStringLiteral("לקרוא את הקובץ %1 מהשרת").arg(remote));
    return std::optional<QByteArray>(std::move(bytes));
}

Status CurlTransport::upload(Outgoing &source, const QString &path)
{
    Session &session = *m_session;
    const QString remote = session.remote(path);
    UploadSource upload{source, {}};
    session.prepare(session.urlOf(remote, false));
    CURL *curl = session.handle();
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readFrom);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    const CURLcode code = session.perform();
    if (code == CURLE_OK)
        return Status::ok();
    if (upload.unreadable)
        return *upload.unreadable;
    return session.fault(code, QStringLiteral("לשלוח את הקובץ %1 לשרת").arg(remote));
}

Status CurlTransport::rename(const QString &from, const QString &to)
{
    Session &session = *m_session;
    const QString doing = QStringLiteral("להעביר את הקובץ %1 למקומו בשרת").arg(session.remote(to));
    return session.command({"RNFR " + session.remote(from).toUtf8(), "RNTO " + session.remote(to).toUtf8()},
                           doing);
}

Status CurlTransport::remove(const QString &path)
{
    Session &session = *m_session;
    const QString remote = session.remote(path);
    const QString doing = QStringLiteral("למחוק את הקובץ %1 מהשרת").arg(remote);
    return session.command({"DELE " + remote.toUtf8()}, doing,
                           [&] { return session.listed(remote) == false; });
}

Status CurlTransport::makeFolder(const QString &path)
{
    Session &session = *m_session;
    const QString remote = session.remote(path);
    if (remote.isEmpty())
        return Status::ok(); // the login's own folder
    return session.command({"MKD " + remote.toUtf8()}, QStringLiteral("ליצור את התיקייה %1 בשרת").arg(remote),
                           [&] { return session.listed(remote) == true; });
}

void CurlTransport::startPlacing(int tag, const QString &path, Outgoing &source)
{
    m_started.push_back({Step::Write, tag, path, &source});
}

void CurlTransport::place(int tag)
{
    const auto written = m_written.find(tag);
    if (written == m_written.end())
        return;
    m_started.push_back({Step::Place, tag, written->second, nullptr});
    m_written.erase(written);
}

void CurlTransport::startRemoving(int tag, const QString &path)
{
    m_started.push_back({Step::Remove, tag, path, nullptr});
}

// The first started step, carried out whole.
Result<std::vector<Transport::Ended>> CurlTransport::collect(int)
{
    if (!m_givenUp.empty())
        return std::exchange(m_givenUp, {});
    if (m_started.empty())
        return std::vector<Ended>();
    const Started next = m_started.front();
    m_started.pop_front();
    switch (next.step) {
    case Step::Write:
        if (Status sent = upload(*next.source, temporaryName(next.path)); !sent)
            return sent;
        m_written[next.tag] = next.path;
        return std::vector<Ended>{{next.tag, Outcome::Written}};
    case Step::Place:
        if (Status placed = rename(temporaryName(next.path), next.path); !placed)
            return placed;
        return std::vector<Ended>{{next.tag, Outcome::Placed}};
    case Step::Remove:
    case Step::Discard:
        if (Status removed = remove(next.step == Step::Remove ? next.path : temporaryName(next.path));
            !removed)
            return removed;
        return std::vector<Ended>{
            {next.tag, next.step == Step::Remove ? Outcome::Removed : Outcome::GivenUp}};
    }
    return std::vector<Ended>();
}

void CurlTransport::abandon()
{
    std::deque<Started> going;
    for (const Started &started : m_started) {
        if (started.step == Step::Write)
            m_givenUp.push_back({started.tag, Outcome::GivenUp});
        else
            going.push_back(started);
    }
    for (const auto &[tag, path] : m_written)
        going.push_back({Step::Discard, tag, path, nullptr});
    m_written.clear();
    m_started = std::move(going);
}

} // namespace zorbin
