#include "model/PublishAddress.h"

#include <QUrl>

namespace zorbin {
namespace {

Status refused(const QString &url, const QString &reason)
{
    return Status::fault(QStringLiteral("כתובת הפרסום \"%1\" אינה נכונה: %2. כתבו sftp://שרת[:פורט]/תיקייה, "
                                        "ftp://שרת[:פורט]/תיקייה או ftps://שרת[:פורט]/תיקייה.")
                             .arg(url, reason));
}

} // namespace

Result<PublishAddress> PublishAddress::parse(const QString &url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (url.trimmed().isEmpty())
        return refused(url, QStringLiteral("לא נכתבה כתובת"));
    if (!parsed.isValid())
        return refused(url, QStringLiteral("זו אינה כתובת"));
    PublishAddress address;
    const QString scheme = parsed.scheme();
    if (scheme == QLatin1String("sftp"))
        address.protocol = Protocol::Sftp;
    else if (scheme == QLatin1String("ftp"))
        address.protocol = Protocol::Ftp;
    else if (scheme == QLatin1String("ftps"))
        address.protocol = Protocol::Ftps;
    else
        return refused(url, QStringLiteral("הפרסום הוא ב-sftp, ב-ftp או ב-ftps בלבד"));
    address.host = parsed.host();
    if (address.host.isEmpty())
        return refused(url, QStringLiteral("חסר שם השרת"));
    // A password kept in the address would be shown wherever the address is.
    if (!parsed.userInfo().isEmpty())
        return refused(url, QStringLiteral("שם המשתמש והסיסמה נכתבים בשדות שלהם, לא בכתובת"));
    if (parsed.hasQuery() || parsed.hasFragment())
        return refused(url, QStringLiteral("הכתובת כוללת ? או #"));
    const int standardPort = address.protocol == Protocol::Sftp ? 22 : 21;
    address.port = parsed.port(standardPort);
    if (address.port <= 0)
        return refused(url, QStringLiteral("הפורט אינו מספר בין 1 ל-65535"));
    address.folder = parsed.path(QUrl::FullyDecoded);
    while (address.folder.endsWith(u'/'))
        address.folder.chop(1);
    if (address.folder.contains(u'\r') || address.folder.contains(u'\n') || address.folder.contains(QChar()))
        return refused(url, QStringLiteral("התיקייה כוללת תו בקרה"));
    if (address.protocol == Protocol::Sftp && address.folder.isEmpty())
        return refused(url, QStringLiteral("חסרה התיקייה שבשרת"));
    return address;
}

} // namespace zorbin
