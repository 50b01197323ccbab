#include "publish/CurlTransport.h"

#include "publish/CurlFaults.h"

#include <QDir>
#include <QIODevice>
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

size_t collect(char *data, size_t size, size_t count, void *target)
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
    QIODevice &device;
    const Transport::Sending &sending;
    bool unreadable = false;
};

size_t readFrom(char *buffer, size_t size, size_t count, void *source)
{
    auto *upload = static_cast<UploadSource *>(source);
    const qint64 got = upload->device.read(buffer, qint64(size * count));
    if (got < 0) {
        upload->unreadable = true;
        return CURL_READFUNC_ABORT;
    }
    return size_t(got);
}

int uploadProgress(void *source, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent)
{
    const auto *upload = static_cast<UploadSource *>(source);
    if (upload->sending)
        upload->sending(qint64(sent));
    return 0;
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

} // namespace

class CurlTransport::Session
{
public:
    explicit Session(PublishTarget target) : m_target(std::move(target))
    {
        startCurl();
        m_curl = curl_easy_init();
        m_multi = curl_multi_init();
        m_sftp = m_target.address.protocol == PublishAddress::Protocol::Sftp;
        // An FTPS address on port 990 speaks TLS from the first byte (implicit); any other port
        // asks for it with AUTH TLS (explicit), which libcurl names ftp://.
        const bool implicitTls =
            m_target.address.protocol == PublishAddress::Protocol::Ftps && m_target.address.port == 990;
        m_scheme = m_sftp        ? QStringLiteral("sftp")
                   : implicitTls ? QStringLiteral("ftps")
                                 : QStringLiteral("ftp");
    }
    ~Session()
    {
        curl_multi_cleanup(m_multi);
        if (m_curl)
            curl_easy_cleanup(m_curl);
    }

    const std::optional<HostKey> &unknownHostKey() const { return m_unknownKey; }

    // The address of a path below the target folder (remote form: see remote()).
    QByteArray urlOf(const QString &remotePath, bool folder) const
    {
        QUrl url;
        url.setScheme(m_scheme);
        url.setHost(m_target.address.host);
        url.setPort(m_target.address.port);
        // FTP paths are below the login's folder: the address's first "/" only separates.
        QString path = m_sftp ? remotePath : u'/' + remotePath;
        if (folder && !path.endsWith(u'/'))
            path += u'/';
        url.setPath(path, QUrl::DecodedMode);
        return url.toEncoded();
    }

    // A path relative to the target folder as the server spells it: absolute (or "/~/...") for
    // SFTP, relative to the login's folder for FTP.
    QString remote(const QString &path) const
    {
        const QString folder = m_target.address.folder;
        return joined(m_sftp || folder.isEmpty() ? folder : folder.mid(1), path);
    }

    // A path in a command: SFTP commands take it between quotes, FTP commands the rest of the line.
    QByteArray argument(const QString &remotePath) const
    {
        if (!m_sftp)
            return remotePath.toUtf8();
        QByteArray quoted = remotePath.toUtf8();
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        return '"' + quoted + '"';
    }

    // A new request: everything set anew, the connection kept.
    void prepare(const QByteArray &url)
    {
        curl_easy_reset(m_curl);
        m_error[0] = 0;
        m_keyFault.clear();
        m_unknownKey.reset();
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, m_sftp ? "sftp" : "ftp,ftps");
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, 30L);
        // A transfer that moves nothing for a minute is cut.
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, 60L);
        const QByteArray user = m_target.user.toUtf8();
        const QByteArray password = m_target.password.toUtf8();
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, user.constData());
        if (m_sftp) {
            const bool key = !m_target.keyFile.isEmpty();
            curl_easy_setopt(m_curl, CURLOPT_SSH_AUTH_TYPES,
                             key ? long(CURLSSH_AUTH_PUBLICKEY)
                                 : long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
            if (key) {
                const QByteArray keyFile = m_target.keyFile.toLocal8Bit();
                curl_easy_setopt(m_curl, CURLOPT_SSH_PRIVATE_KEYFILE, keyFile.constData());
                curl_easy_setopt(m_curl, CURLOPT_KEYPASSWD, password.constData());
            } else {
                curl_easy_setopt(m_curl, CURLOPT_PASSWORD, password.constData());
            }
            const QByteArray knownHosts = m_target.knownHosts.toLocal8Bit();
            curl_easy_setopt(m_curl, CURLOPT_SSH_KNOWNHOSTS, knownHosts.constData());
            curl_easy_setopt(m_curl, CURLOPT_SSH_KEYFUNCTION, &Session::checkHostKey);
            curl_easy_setopt(m_curl, CURLOPT_SSH_KEYDATA, this);
        } else {
            curl_easy_setopt(m_curl, CURLOPT_PASSWORD, password.constData());
            // Every path is sent whole, from the login's folder: no CWD, so the commands of
            // rename and remove see the same paths as the transfers.
            curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
            curl_easy_setopt(m_curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
            if (m_target.address.protocol == PublishAddress::Protocol::Ftps) {
                curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
                // Debian 12's libcurl (7.88) ends a TLS 1.3 data connection before the server has
                // read all of an upload, and servers answer 426 at random (curl/curl#13904,
                // fixed in 8.9): TLS 1.2, which every FTPS server speaks, does not have it.
                curl_easy_setopt(m_curl, CURLOPT_SSLVERSION,
                                 long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
                if (!m_target.certificates.isEmpty()) {
                    const QByteArray certificates = m_target.certificates.toLocal8Bit();
                    curl_easy_setopt(m_curl, CURLOPT_CAINFO, certificates.constData());
                }
            }
        }
    }

    // Runs the prepared request; libcurl's code.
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
        if (!m_keyFault.isEmpty())
            return Status::fault(QStringLiteral("לא ניתן %1: %2").arg(doing, m_keyFault));
        QString detail = QString::fromUtf8(m_error).trimmed();
        if (detail.isEmpty())
            detail = QString::fromUtf8(curl_easy_strerror(code));
        if (m_target.password.size() >= 3)
            detail.replace(m_target.password, QStringLiteral("***"));
        return transferFault(code, {doing, m_target.address.host, m_target.address.port, m_target.user,
                                    !m_target.keyFile.isEmpty(), detail});
    }

    Result<QStringList> list(const QString &remotePath, const QString &doing)
    {
        QByteArray listing;
        prepare(urlOf(remotePath, true));
        curl_easy_setopt(m_curl, CURLOPT_DIRLISTONLY, 1L);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &collect);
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
    bool sftp() const { return m_sftp; }

private:
    static int checkHostKey(CURL *, const curl_khkey *, const curl_khkey *found, curl_khmatch match,
                            void *data)
    {
        return static_cast<Session *>(data)->judgeHostKey(found, match);
    }

    int judgeHostKey(const curl_khkey *found, curl_khmatch match)
    {
        if (match == CURLKHMATCH_OK)
            return CURLKHSTAT_FINE;
        HostKey key;
        key.blob = found->len > 0 ? QByteArray(found->key, qsizetype(found->len))
                                  : QByteArray::fromBase64(QByteArray(found->key));
        const PublishAddress &address = m_target.address;
        const QString known = QDir::toNativeSeparators(m_target.knownHosts);
        if (match == CURLKHMATCH_MISMATCH) {
            m_keyFault =
                QStringLiteral("המפתח של השרת %1 אינו המפתח שנרשם עבורו ב-%2 (המפתח שהשרת הציג: %3 %4). "
                               "ייתכן שמישהו מתחזה לשרת, ולכן לא נשלח דבר. אם ספק האירוח החליף את "
                               "המפתח, הסירו את השורה של השרת מהקובץ (ssh-keygen -R %1) ופרסמו שוב.")
                    .arg(address.host, known, key.type(), key.fingerprint());
            return CURLKHSTAT_REJECT;
        }
        if (m_target.trustedFingerprint.isEmpty()) {
            m_unknownKey = key;
            m_keyFault =
                QStringLiteral("המפתח של השרת %1 אינו מוכר: הוא אינו רשום ב-%2. טביעת האצבע שלו היא %3 "
                               "(%4). ודאו אצל ספק האירוח שזו טביעת האצבע של השרת, ואשרו אותה.")
                    .arg(address.host, known, key.fingerprint(), key.type());
            return CURLKHSTAT_REJECT;
        }
        if (key.fingerprint() != m_target.trustedFingerprint.trimmed()) {
            m_keyFault =
                QStringLiteral("טביעת האצבע של מפתח השרת %1 היא %2, לא %3 שאושרה; המפתח לא נרשם ולא נשלח "
                               "דבר. ודאו אצל ספק האירוח מהי טביעת האצבע של השרת.")
                    .arg(address.host, key.fingerprint(), m_target.trustedFingerprint.trimmed());
            return CURLKHSTAT_REJECT;
        }
        const Status trusted = trustHostKey(m_target.knownHosts, address.host, address.port, key);
        if (!trusted) {
            m_keyFault = trusted.description();
            return CURLKHSTAT_REJECT;
        }
        return CURLKHSTAT_FINE;
    }

    PublishTarget m_target;
    CURL *m_curl = nullptr;
    CURLM *m_multi = nullptr;
    bool m_sftp = false;
    QString m_scheme;
    char m_error[CURL_ERROR_SIZE] = {};
    std::optional<HostKey> m_unknownKey;
    QString m_keyFault;
};

CurlTransport::CurlTransport(PublishTarget target) : m_session(std::make_unique<Session>(std::move(target)))
{}

CurlTransport::~CurlTransport() = default;

const std::optional<HostKey> &CurlTransport::unknownHostKey() const
{
    return m_session->unknownHostKey();
}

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
    curl_easy_setopt(session.handle(), CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(session.handle(), CURLOPT_WRITEDATA, &bytes);
    const CURLcode code = session.perform();
    if (code == CURLE_REMOTE_FILE_NOT_FOUND)
        return std::optional<QByteArray>();
    if (code != CURLE_OK)
        return session.fault(code, QStringLiteral("לקרוא את הקובץ %1 מהשרת").arg(remote));
    return std::optional<QByteArray>(std::move(bytes));
}

Status CurlTransport::upload(QIODevice &source, qint64 size, const QString &path, const Sending &sending)
{
    Session &session = *m_session;
    const QString remote = session.remote(path);
    UploadSource upload{source, sending};
    session.prepare(session.urlOf(remote, false));
    CURL *curl = session.handle();
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readFrom);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &uploadProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &upload);
    const CURLcode code = session.perform();
    if (code == CURLE_OK)
        return Status::ok();
    if (upload.unreadable)
        return Status::fault(QStringLiteral("לא ניתן לקרוא את הקובץ המקומי שנשלח אל %1: %2.")
                                 .arg(remote, source.errorString()));
    return session.fault(code, QStringLiteral("לשלוח את הקובץ %1 לשרת").arg(remote));
}

Status CurlTransport::rename(const QString &from, const QString &to)
{
    Session &session = *m_session;
    const QByteArray source = session.argument(session.remote(from));
    const QByteArray target = session.argument(session.remote(to));
    const QString doing = QStringLiteral("להעביר את הקובץ %1 למקומו בשרת").arg(session.remote(to));
    // "*": the old file may not be there; a removal that failed otherwise fails the rename.
    if (session.sftp())
        return session.command({"*rm " + target, "rename " + source + ' ' + target}, doing);
    return session.command({"RNFR " + source, "RNTO " + target}, doing);
}

Status CurlTransport::remove(const QString &path)
{
    Session &session = *m_session;
    const QString remote = session.remote(path);
    const QString doing = QStringLiteral("למחוק את הקובץ %1 מהשרת").arg(remote);
    return session.command({(session.sftp() ? "rm " : "DELE ") + session.argument(remote)}, doing,
                           [&] { return session.listed(remote) == false; });
}

Status CurlTransport::makeFolder(const QString &path)
{
    Session &session = *m_session;
    const QString remote = session.remote(path);
    if (remote.isEmpty())
        return Status::ok(); // the login's own folder
    return session.command({(session.sftp() ? "mkdir " : "MKD ") + session.argument(remote)},
                           QStringLiteral("ליצור את התיקייה %1 בשרת").arg(remote),
                           [&] { return session.listed(remote) == true; });
}

} // namespace zorbin
