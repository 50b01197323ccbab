#include "publish/CurlFaults.h"

namespace zorbin {
namespace {

const QString Again = QStringLiteral("פרסמו שוב כשהבעיה תיפתר: הפרסום ימשיך ממה שכבר נמצא בשרת.");

QString whatHappened(CURLcode code, const FailedRequest &request)
{
    const QString server = QStringLiteral("%1 (פורט %2)").arg(request.host).arg(request.port);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("השרת %1 לא נמצא. בדקו את שם השרת בכתובת הפרסום ואת החיבור לאינטרנט.")
            .arg(request.host);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral(
                   "השרת %1 אינו מקבל חיבורים. בדקו את הכתובת והפורט בכתובת הפרסום ושהשרת פועל. %2")
            .arg(server, Again);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("השרת %1 הפסיק לענות. %2").arg(server, Again);
    case CURLE_LOGIN_DENIED:
        return request.keyLogin
                   ? QStringLiteral("השרת %1 סירב לכניסה של המשתמש \"%2\" בקובץ המפתח. בדקו את שם המשתמש, "
                                    "שהמפתח הציבורי רשום בשרת ואת הסיסמה של המפתח, אם יש לו.")
                         .arg(server, request.user)
                   : QStringLiteral("השרת %1 סירב לכניסה של המשתמש \"%2\". בדקו את שם המשתמש והסיסמה "
                                    "בהגדרות הפרסום.")
                         .arg(server, request.user);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("לא ניתן לאמת את אישור האבטחה של השרת %1, ולכן לא נשלח דבר. בדקו שכתובת "
                              "הפרסום נכונה ושלשרת אישור בתוקף, על שמו.")
            .arg(server);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("לא ניתן לפתוח חיבור מוצפן עם השרת %1. בדקו שהשרת תומך ב-FTP מוצפן (FTPS), "
                              "או פרסמו ב-sftp://.")
            .arg(server);
    case CURLE_REMOTE_DISK_FULL:
        return QStringLiteral("אין עוד מקום בשרת %1. פנו מקום או הגדילו את שטח האחסון אצל ספק האירוח. %2")
            .arg(server, Again);
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
        return QStringLiteral("השרת %1 סירב. ייתכן שאין למשתמש \"%2\" הרשאת כתיבה בתיקייה או שאין מקום בשרת; "
                              "בדקו זאת אצל ספק האירוח. %3")
            .arg(server, request.user, Again);
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QStringLiteral("התיקייה אינה קיימת בשרת %1. בדקו את התיקייה בכתובת הפרסום.").arg(server);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SSH:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_WEIRD_SERVER_REPLY:
        return QStringLiteral("החיבור לשרת %1 נקטע. %2").arg(server, Again);
    default:
        return QStringLiteral("התקשורת עם השרת %1 נכשלה (שגיאה %2 של libcurl). %3")
            .arg(server)
            .arg(int(code))
            .arg(Again);
    }
}

} // namespace

Status transferFault(CURLcode code, const FailedRequest &request)
{
    QString text = QStringLiteral("לא ניתן %1: %2").arg(request.doing, whatHappened(code, request));
    if (!request.detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(request.detail);
    return Status::fault(text);
}

} // namespace zorbin
