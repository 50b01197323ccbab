/*
 * Builds the message the user sees for a failed transfer request, in the form "cannot <doing>:
 * <what happened>", with the library's detail added in parentheses when there is one.
 * whatHappened() picks a sentence for each fault and fills in the host, or the host together with
 * its port, and the login's user name. Faults that a retry may get past end with the shared
 * sentence Again.
 */
#include "publish/TransferFaults.h"

namespace zorbin {
namespace {

// Added after Refused, TimedOut, DiskFull, Denied, Cut and the general message, but not after
// faults that need a change of settings first.
const QString Again = QStringLiteral("פרסמו שוב כשהבעיה תיפתר: הפרסום ימשיך ממה שכבר נמצא בשרת.");

QString whatHappened(TransferFault fault, const FailedRequest &request)
{
    // The host followed by its port in parentheses, for example host h and port 22 give "h (פורט
    // 22)".
    const QString server = QStringLiteral("%1 (פורט %2)").arg(request.host).arg(request.port);
    switch (fault) {
    case TransferFault::HostNotFound:
        // Only the name is shown here, since the name itself failed to resolve and the port played
        // no part.
        return QStringLiteral("השרת %1 לא נמצא. בדקו את שם השרת בכתובת הפרסום ואת החיבור לאינטרנט.")
            .arg(request.host);
    case TransferFault::Refused:
        return QStringLiteral(
                   "השרת %1 אינו מקבל חיבורים. בדקו את הכתובת והפורט בכתובת הפרסום ושהשרת פועל. %2")
            .arg(server, Again);
    case TransferFault::TimedOut:
        return QStringLiteral("השרת %1 הפסיק לענות. %2").arg(server, Again);
    case TransferFault::LoginDenied:
        // keyLogin chooses the hints: the key file and its passphrase, or the user name and
        // password.
        return request.keyLogin
                   ? QStringLiteral("השרת %1 סירב לכניסה של המשתמש \"%2\" בקובץ המפתח. בדקו את שם המשתמש, "
                                    "שהמפתח הציבורי רשום בשרת ואת הסיסמה של המפתח, אם יש לו.")
                         .arg(server, request.user)
                   : QStringLiteral("השרת %1 סירב לכניסה של המשתמש \"%2\". בדקו את שם המשתמש והסיסמה "
                                    "בהגדרות הפרסום.")
                         .arg(server, request.user);
    case TransferFault::CertificateFailed:
        return QStringLiteral("לא ניתן לאמת את אישור האבטחה של השרת %1, ולכן לא נשלח דבר. בדקו שכתובת "
                              "הפרסום נכונה ושלשרת אישור בתוקף, על שמו.")
            .arg(server);
    case TransferFault::TlsFailed:
        return QStringLiteral("לא ניתן לפתוח חיבור מוצפן עם השרת %1. בדקו שהשרת תומך ב-FTP מוצפן (FTPS), "
                              "או פרסמו ב-sftp://.")
            .arg(server);
    case TransferFault::DiskFull:
        return QStringLiteral("אין עוד מקום בשרת %1. פנו מקום או הגדילו את שטח האחסון אצל ספק האירוח. %2")
            .arg(server, Again);
    case TransferFault::Denied:
        return QStringLiteral("השרת %1 סירב. ייתכן שאין למשתמש \"%2\" הרשאת כתיבה בתיקייה או שאין מקום בשרת; "
                              "בדקו זאת אצל ספק האירוח. %3")
            .arg(server, request.user, Again);
    case TransferFault::NoFolder:
        return QStringLiteral("התיקייה אינה קיימת בשרת %1. בדקו את התיקייה בכתובת הפרסום.").arg(server);
    case TransferFault::Cut:
        return QStringLiteral("החיבור לשרת %1 נקטע. %2").arg(server, Again);
    case TransferFault::Other:
        // Other breaks out to the general message below.
        break;
    }
    return QStringLiteral("התקשורת עם השרת %1 נכשלה. %2").arg(server, Again);
}

} // namespace

Status transferFault(TransferFault fault, const FailedRequest &request)
{
    QString text = QStringLiteral("לא ניתן %1: %2").arg(request.doing, whatHappened(fault, request));
    // A timeout reported by the socket carries an empty detail, so its message ends without
    // parentheses.
    if (!request.detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(request.detail);
    return Status::fault(text);
}

} // namespace zorbin
