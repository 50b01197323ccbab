/*
 * Turns the publish URL setting into a PublishAddress or a reason it cannot be one. take() runs
 * its checks in a fixed order and returns the first problem. parse() wraps that reason with the
 * accepted forms into a fault, and publishUrlProblem() words it for the settings page; neither
 * message repeats the address itself.
 */
#include "model/PublishAddress.h"

#include <QUrl>
#include <variant>

namespace zorbin {
namespace {

const QString Forms =
    QStringLiteral("sftp://שרת[:פורט]/תיקייה, ftp://שרת[:פורט]/תיקייה או ftps://שרת[:פורט]/תיקייה");

// The address, or what is wrong with it.
std::variant<PublishAddress, QString> take(const QString &url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (url.trimmed().isEmpty())
        return QStringLiteral("לא נכתבה כתובת");
    if (!parsed.isValid())
        return QStringLiteral("זו אינה כתובת");
    PublishAddress address;
    const QString scheme = parsed.scheme();
    if (scheme == QLatin1String("sftp"))
        address.protocol = PublishAddress::Protocol::Sftp;
    else if (scheme == QLatin1String("ftp"))
        address.protocol = PublishAddress::Protocol::Ftp;
    else if (scheme == QLatin1String("ftps"))
        address.protocol = PublishAddress::Protocol::Ftps;
    else
        return QStringLiteral("הפרסום הוא ב-sftp, ב-ftp או ב-ftps בלבד");
    address.host = parsed.host();
    if (address.host.isEmpty())
        return QStringLiteral("חסר שם השרת");
    // A password kept in the address would be shown wherever the address is.
    if (!parsed.userInfo().isEmpty())
        return QStringLiteral("שם המשתמש והסיסמה נכתבים בשדות שלהם, לא בכתובת");
    if (parsed.hasQuery() || parsed.hasFragment())
        return QStringLiteral("הכתובת כוללת ? או #");
    // Ftp and Ftps both default to 21 when the address names no port, and a port that comes out 0
    // or below is refused.
    const int standardPort = address.protocol == PublishAddress::Protocol::Sftp ? 22 : 21;
    address.port = parsed.port(standardPort);
    if (address.port <= 0)
        return QStringLiteral("הפורט אינו מספר בין 1 ל-65535");
    address.folder = parsed.path(QUrl::FullyDecoded);
    // Every trailing "/" goes: "/var/www/shop//" gives "/var/www/shop", and a bare "/" gives the
    // empty folder.
    while (address.folder.endsWith(u'/'))
        address.folder.chop(1);
    // The path was decoded above, so an encoded %0A or %00 is caught here as a control character.
    if (address.folder.contains(u'\r') || address.folder.contains(u'\n') || address.folder.contains(QChar()))
        return QStringLiteral("התיקייה כוללת תו בקרה");
    // An empty folder stands for the login's own folder only over FTP and FTPS; SFTP must name
    // one.
    if (address.protocol == PublishAddress::Protocol::Sftp && address.folder.isEmpty())
        return QStringLiteral("חסרה התיקייה שבשרת");
    return address;
}

} // namespace

Result<PublishAddress> PublishAddress::parse(const QString &url)
{
    auto taken = take(url);
    if (auto *address = std::get_if<PublishAddress>(&taken))
        return std::move(*address);
    // The address is not repeated: it may hold a password typed into it.
    return Status::fault(
        QStringLiteral("כתובת הפרסום אינה נכונה: %1. כתבו %2.").arg(std::get<QString>(taken), Forms));
}

std::optional<QString> publishUrlProblem(const QString &url)
{
    // Unlike parse(), which refuses empty text, this treats an empty setting as publishing not
    // being set up.
    if (url.trimmed().isEmpty())
        return std::nullopt;
    const auto taken = take(url);
    if (std::holds_alternative<PublishAddress>(taken))
        return std::nullopt;
    return QStringLiteral("השדה \"כתובת לפרסום\" בלשונית \"כותרות לעמוד\" צריך להכיל %1: %2.")
        .arg(Forms, std::get<QString>(taken));
}

} // namespace zorbin
