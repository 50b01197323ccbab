// zorbin-cli as a user runs it: each command on the demo database, and what it wrote or printed;
// and what every run tells the user, in the window and on the command line.
#include "control/CatalogControl.h"
#include "control/RunLock.h"
#include "control/StandardStages.h"
#include "platform/FileSystem.h"
#include "testutil/CaseTable.h"
#include "testutil/DemoScratch.h"
#include "testutil/FaultyFileSystem.h"
#include "testutil/Platform.h"
#include "testutil/RecordingStages.h"
#include "testutil/RecordingUserPort.h"
#include "testutil/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

using namespace zorbin;
using namespace zorbin::test;

namespace {

struct Run
{
    int exitCode = -1;
    QString out, err;
};

// Runs zorbin-cli with the words of `commandLine` (the demo's settings file in place of
// "SETTINGS") in the demo's scratch folder, where its working database goes too.
Run runCli(const QString &commandLine, const DemoScratch &demo)
{
    QStringList arguments = commandLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    arguments.replaceInStrings(u"SETTINGS"_qs, demo.settingsFile);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TMPDIR"_qs, demo.folder.path());
    environment.insert(u"TEMP"_qs, QDir::toNativeSeparators(demo.folder.path())); // Windows' own
    environment.insert(u"XDG_RUNTIME_DIR"_qs, demo.folder.path());
    environment.insert(u"XDG_DATA_HOME"_qs, demo.folder.path()); // the update's log
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(demo.folder.path());
    // Read as text: a Windows program's lines end in "\r\n".
    process.start(QStringLiteral(ZORBIN_CLI), arguments, QIODevice::ReadWrite | QIODevice::Text);
    process.closeWriteChannel(); // it must never wait for input
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Stores options, "Key=value" separated by ';', in the demo's settings file.
void setStored(DemoScratch &demo, const QString &options)
{
    for (const QString &option : options.split(u';', Qt::SkipEmptyParts))
        demo.store->write(u"Zorbin"_qs, u"Params"_qs, option.section(u'=', 0, 0), option.section(u'=', 1));
    (void)demo.store->flush();
}

// pdftotext is a Linux program, which a Windows program cannot start under Wine; windows-pdf
// reads the Windows build's PDF from outside.
#ifdef Q_OS_WIN
constexpr bool PdfTextReadable = false;
#else
constexpr bool PdfTextReadable = true;
#endif

// The text a reader sees in what `command` wrote, `first` being the path it printed: every page
// of the catalog or the web catalog, or the PDF as pdftotext reads it.
QString shownText(const QString &command, const QString &first)
{
    if (command == u"pdf"_qs) {
        QProcess pdftotext;
        pdftotext.start(u"pdftotext"_qs, {first, u"-"_qs});
        pdftotext.waitForFinished(60000);
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }
    QString text;
    const QDir folder = QFileInfo(first).dir();
    for (const QString &page : folder.entryList({u"*.htm"_qs, u"*.html"_qs}, QDir::Files, QDir::Name)) {
        const QByteArray bytes = readFile(folder.filePath(page));
        text += command == u"web"_qs ? QString::fromUtf8(bytes) : fromWindows1255(bytes);
    }
    return text;
}

// What every run tells the user, ending by ending. Each row runs in the window's way (its button:
// the question, then the run; the update as the schedule starts it) through the program's own
// stages, a stage failing or stopped where the row says, and, where the command line can end
// that way too, as `zorbin-cli COMMAND --settings FILE`. The transcript's lines: "? title:
// question", "status: text", a message as "critical|information|exclamation title: text",
// "shown FILE" (the browser), "bar N" (where the progress bar ends, when not at 0), "ended
// ENDING" (the run's outcome): what the window shows; "printed LINE" and "exit N": the command
// line's output and exit status. The command line prints statuses and messages as "text" and
// "title: text" on standard error, and asks nothing. Marks: "@" the output folder, DEMO the
// demo's folder, ASK and ASK-PUBLISH the runs' questions, COLLECTED (COLLECTING) the
// collection's status lines (but the last), EMPTY the catalog without items, UPDATE N the
// update's stage N, NOT PUBLISHED an update without a publishing address (expand()).
const struct
{
    const char *name;
    const char *command;    // the command line's words; the first names the window's button
    const char *settings;   // options stored for the row, "Key=value" separated by ';'
    const char *fault;      // what else happens: "no", "cancel" (the question's answer), "stop in
                            // STAGE", "STAGE fails", "in use FILE", "no price table", "locked"
                            // (another run holds the lock), "updated before", "site" (a web catalog
                            // to publish), "host sends|stops|has it all|refuses|has an unknown key",
                            // "no trust"
    bool cli;               // the command line ends this way too
    const char *transcript; // the lines, separated by '\n'
} Transcripts[] = {
    {"catalog: complete", "catalog", "", "", true,
     "ASK\nCOLLECTED\nshown @/zoindex.htm\nended complete\nprinted @/zoindex.htm\nexit 0"},
    {"catalog: no items", "catalog", "FromItem=X1;ToItem=X2", "", true,
     "ASK\nCOLLECTED\nEMPTY\nended no items\nexit 3"},
    {"catalog: an unreadable VAT rate", "catalog", "VatRate=17,5", "", true,
     "ASK\nexclamation שים לב: שיעור המע\"מ השמור \"17,5\" אינו מספר מ-0 עד 100, ולכן המחירים כוללים מע\"מ של 18%. כדי לשנות זאת יש לתקן את השדה \"שיעור מע\"מ (%)\" בלשונית \"הגדרות נתונים\" ולשמור את ההגדרות.\nCOLLECTED\nshown @/zoindex.htm\nended complete\nprinted @/zoindex.htm\nexit 0"},
    {"catalog: stopped while collecting", "catalog", "", "stop in runCollection", false,
     "ASK\nCOLLECTED\nshown @/zoindex.htm\nended stopped"},
    {"catalog: stopped while writing", "catalog", "", "stop in writeCatalogPages", false,
     "ASK\nCOLLECTED\nshown @/zoindex.htm\nbar 556\nended stopped"},
    {"catalog: no accounting database", "catalog", "ConnDataBase=missing.db", "", true,
     "ASK\nstatus: מאתחל בסיס נתונים זמני\nstatus: סורק את רשימת הפריטים\ninformation תקלה: קובץ בסיס הנתונים \"DEMO/missing.db\" לא נמצא. יש לבדוק בחלון ההתחברות את התיקייה (שרת הנתונים) ואת שם הקובץ (בסיס נתונים).\nEMPTY\nended partial\nexit 1"},
    {"catalog: a step fails", "catalog", "", "no price table", true,
     "ASK\nCOLLECTING\ninformation תקלה: no such table: PriceListsLastDateWithSub\nshown @/zoindex.htm\nended partial\nprinted @/zoindex.htm\nexit 1"},
    {"catalog: a list without a choice", "catalog", "UseExtraNote2=1;ExtraNote2=", "", true,
     "ASK\nCOLLECTING\nstatus: סורק נתון נוסף 2\ncritical תקלה: סומן לאסוף נתון נוסף 2, אך לא נבחר ברשימה איזה. יש לבחור אותו בלשונית \"הגדרות נתונים\" או לבטל את הסימון.\nended failed\nexit 1"},
    {"catalog: the collection cannot start", "catalog", "", "collection fails", false,
     "ASK\ncritical תקלה: התקלה של השלב\nended failed"},
    {"catalog: an unreadable grid", "catalog", "Rows=abc", "", true,
     "ASK\ncritical תקלה: השדה \"שורות\" בלשונית \"הגדרת עמוד בקטלוג\" צריך להכיל מספר שלם מ-1 עד 32767: מספר התאים לאורך בעמוד הקטלוג.\nended failed\nexit 1"},
    {"catalog: no output folder", "catalog", "PagingPath=/proc/zorbin/catalog", "", true,
     "ASK\nCOLLECTED\ncritical תקלה: לא ניתן ליצור את המחיצה /proc/zorbin/catalog/: המחיצה שמעליה אינה קיימת.\nended failed\nexit 1"},
    {"catalog: marked, none collected", "catalog --use-marked", "", "", true,
     "ASK\ncritical תקלה: עדיין לא נאספו פריטים: יש ללחוץ על \"בחירת פריטים...\" או לבטל את הסימון של בחירת הפריטים, ואז לנסות שוב.\nended failed\nexit 1"},
    {"catalog: an earlier page in use", "catalog", "", "in use @/zo000002.htm", false,
     "ASK\nCOLLECTED\ncritical תקלה: The file @/zo000002.htm is in use by another program.\nended failed"},
    {"catalog: the rows fail", "catalog", "", "rows fails", false,
     "ASK\nCOLLECTED\ncritical תקלה: התקלה של השלב\nended failed"},
    {"catalog: the pictures fail", "catalog", "", "pictures fails", false,
     "ASK\nCOLLECTED\ncritical תקלה: התקלה של השלב\nended failed"},
    {"catalog: the pages fail", "catalog", "", "pages fails", false,
     "ASK\nCOLLECTED\ncritical תקלה: התקלה של השלב\nended failed"},
    {"catalog: the stylesheet cannot be written", "catalog", "", "in use @/tarnik.css", false,
     "ASK\nCOLLECTED\ncritical תקלה: The file @/tarnik.css is in use by another program.\nended failed"},
    {"catalog: no browser", "catalog", "", "browser fails", false,
     "ASK\nCOLLECTED\nshown @/zoindex.htm\ncritical תקלה: התקלה של השלב\nended failed"},
    {"catalog: declined", "catalog", "", "no", false, "ASK\nended declined"},
    {"list: complete", "list", "", "", true,
     "COLLECTED\nshown @/zorbin3.htm\nended complete\nprinted @/zorbin3.htm\nexit 0"},
    {"list: no items", "list", "FromItem=X1;ToItem=X2", "", true,
     "COLLECTED\nshown @/zorbin3.htm\nended complete\nprinted @/zorbin3.htm\nexit 0"},
    {"list: stopped", "list", "", "stop in writeItemList", false,
     "COLLECTED\nshown @/zorbin3.htm\nended stopped"},
    {"list: the page cannot be written", "list", "", "in use @/zorbin3.htm", false,
     "COLLECTED\ncritical תקלה: The file @/zorbin3.htm is in use by another program.\nended failed"},
    {"list: marked, none collected", "list --use-marked", "", "no", true,
     "? שים לב: לסרוק מחדש את הפריטים?\ncritical תקלה: עדיין לא נאספו פריטים: יש ללחוץ על \"בחירת פריטים...\" או לבטל את הסימון של בחירת הפריטים, ואז לנסות שוב.\nended failed\nexit 1"},
    {"list: declined", "list --use-marked", "", "cancel", false,
     "? שים לב: לסרוק מחדש את הפריטים?\nended declined"},
    {"pdf: complete", "pdf", "", "", true,
     "ASK\nCOLLECTED\nshown @/zorbin.pdf\nended complete\nprinted @/zorbin.pdf\nexit 0"},
    {"pdf: no items", "pdf", "FromItem=X1;ToItem=X2", "", true,
     "ASK\nCOLLECTED\nEMPTY\nended no items\nexit 3"},
    {"pdf: stopped", "pdf", "", "stop in writePdfCatalog", false, "ASK\nCOLLECTED\nbar 85\nended stopped"},
    {"pdf: the file cannot be written", "pdf", "", "in use @/zorbin.pdf", false,
     "ASK\nCOLLECTED\ncritical תקלה: The file @/zorbin.pdf is in use by another program.\nbar 847\nended failed"},
    {"pdf: declined", "pdf", "", "no", false, "ASK\nended declined"},
    {"web: complete", "web", "", "", true,
     "ASK\nCOLLECTED\nshown @/site/index.html\nended complete\nprinted @/site/index.html\nexit 0"},
    {"web: no items", "web", "FromItem=X1;ToItem=X2", "", true,
     "ASK\nCOLLECTED\nEMPTY\nended no items\nexit 3"},
    {"web: the feed leaves items out", "web", "SiteAddress=https://shop.example/;FromItem=H0287;ToItem=Z9999",
     "", true,
     "ASK\nCOLLECTED\ninformation קובץ המוצרים: קובץ המוצרים (feed.xml) נכתב בלי פריט אחד: מחיר שאינו גדול מ-0 או מטבע לא מוכר (ש\"ח, $, €).\nshown @/site/index.html\nended complete\nprinted @/site/index.html\nexit 0"},
    {"web: an order phone refused", "web", "OrderPhone=abc", "", true,
     "ASK\nCOLLECTED\ncritical תקלה: השדה \"טלפון להזמנות\" בלשונית \"כותרות לעמוד\" צריך להכיל מספר טלפון: מספר מקומי (050-1234567) או מספר עם קידומת מדינה (+972501234567), או להישאר ריק.\nended failed\nexit 1"},
    {"web: stopped", "web", "", "stop in writeWebCatalog", false, "ASK\nCOLLECTED\nbar 417\nended stopped"},
    {"web: the search index cannot be written", "web", "", "in use @/site/.zorbin-staging/search-index.js",
     false,
     "ASK\nCOLLECTED\ncritical תקלה: The file @/site/.zorbin-staging/search-index.js is in use by another program.\nbar 417\nended failed"},
    {"web: declined", "web", "", "no", false, "ASK\nended declined"},
    {"publish: complete", "publish", "", "host sends", false,
     "ASK-PUBLISH\nstatus: הקטלוג פורסם: נשלחו 2 קבצים (1.3 MB) ונמחקו 1.\nended complete"},
    {"publish: nothing to send", "publish", "", "host has it all", false,
     "ASK-PUBLISH\nstatus: הקטלוג פורסם: נשלחו 0 קבצים (0.0 MB) ונמחקו 0.\nended complete"},
    {"publish: stopped", "publish", "", "host stops", false,
     "ASK-PUBLISH\nstatus: הפרסום נעצר אחרי 2 קבצים; הפרסום הבא ישלים את השאר.\nended stopped"},
    {"publish: a dry run", "publish --dry-run", "", "host sends", false,
     "status: בפרסום יישלחו 2 קבצים (1.3 MB) וימחקו 1.\nended complete"},
    {"publish: no web catalog", "publish", "", "", true,
     "ASK-PUBLISH\ncritical תקלה: אין קטלוג אינטרנט לפרסום בתיקייה @/site: יש להכין אותו קודם (\"הצג אתר\").\nended failed\nexit 1"},
    {"publish: no such PDF", "publish --pdf @/missing.pdf", "", "site", true,
     "critical תקלה: קובץ ה-PDF @/missing.pdf אינו קיים.\nended failed\nexit 1"},
    {"publish: no address", "publish", "", "site", true,
     "ASK-PUBLISH\ncritical תקלה: לא נקבעה כתובת לפרסום הקטלוג. ההגדרות נמצאות בקבוצה \"פרסום\" בלשונית \"כותרות לעמוד\".\nended failed\nexit 1"},
    {"publish: the host refuses", "publish", "", "host refuses", false,
     "ASK-PUBLISH\ncritical תקלה: השרת סירב לחיבור.\nended failed"},
    {"publish: a key trusted", "publish", "", "host has an unknown key", false,
     "ASK-PUBLISH\n? פרסום לאתר: מפתח לא מוכר SHA256:k\n\nהאם זו טביעת האצבע של השרת? אם כן, המפתח יירשם ב-known_hosts והפרסום ימשיך.\nstatus: הקטלוג פורסם: נשלחו 2 קבצים (1.3 MB) ונמחקו 1.\nended complete"},
    {"publish: a key not trusted", "publish", "", "host has an unknown key, no trust", false,
     "ASK-PUBLISH\n? פרסום לאתר: מפתח לא מוכר SHA256:k\n\nהאם זו טביעת האצבע של השרת? אם כן, המפתח יירשם ב-known_hosts והפרסום ימשיך.\nended failed"},
    {"publish: declined", "publish", "", "no", false, "ASK-PUBLISH\nended declined"},
    {"catalog: another run going on", "catalog", "", "locked", true,
     "ASK\ncritical תקלה: הרצה אחרת כבר פועלת וכותבת לאותן תיקיות (עדכון אוטומטי, חלון אחר של התוכנה או שורת הפקודה). יש להמתין לסיומה ולנסות שוב.\nended failed\nexit 1"},
    {"update: complete", "update", "PublishUrl=sftp://shop.example/site;PublishUser=shop", "host sends",
     false,
     "UPDATE 1\nCOLLECTED\nUPDATE 2\nUPDATE 3\nUPDATE 4\nstatus: הקטלוג פורסם: נשלחו 2 קבצים (1.3 MB) ונמחקו 1.\nstatus: העדכון הסתיים.\nended complete"},
    {"update: no publishing address", "update", "", "", true,
     "UPDATE 1\nCOLLECTED\nUPDATE 2\nUPDATE 3\nNOT PUBLISHED\nstatus: העדכון הסתיים.\nended complete\nprinted @/site/index.html\nprinted @/zorbin.pdf\nexit 0"},
    {"update: nothing changed", "update", "", "updated before", true,
     "UPDATE 1\nCOLLECTED\nstatus: לא השתנה דבר בנתונים ובהגדרות מאז העדכון האחרון: לא נכתב ולא נשלח דבר.\nended complete\nexit 0"},
    {"update: no items", "update", "FromItem=X1;ToItem=X2", "", true,
     "UPDATE 1\nCOLLECTED\nEMPTY\nended no items\nexit 3"},
    {"update: a dry run",
     "update --dry-run", "", "", true, "status: בדיקת עדכון, שלב 1 מתוך 4: איסוף הנתונים מהנהלת החשבונות\nCOLLECTED\nstatus: בדיקת עדכון, שלב 2 מתוך 4: כתיבת קטלוג האינטרנט\nstatus: בדיקת עדכון, שלב 3 מתוך 4: כתיבת קובץ ה-PDF\nNOT PUBLISHED\nstatus: בדיקת העדכון הסתיימה: לא נכתב ולא נשלח דבר.\nended complete\nexit 0"},
    {"update: stopped", "update", "", "stop in writeWebCatalog", false,
     "UPDATE 1\nCOLLECTED\nUPDATE 2\nstatus: העדכון נעצר לפני סופו; העדכון הבא ישלים אותו.\nbar 417\nended stopped"},
    {"update: a collection step fails", "update", "", "no price table", true,
     "UPDATE 1\nCOLLECTING\ninformation תקלה: no such table: PriceListsLastDateWithSub\nstatus: העדכון לא הושלם: איסוף הנתונים לא הושלם, ולכן לא נכתב ולא פורסם דבר.\nended failed\nexit 1"},
    {"update: the web catalog cannot be written", "update", "",
     "in use @/site/.zorbin-staging/search-index.js", false,
     "UPDATE 1\nCOLLECTED\nUPDATE 2\ncritical תקלה: The file @/site/.zorbin-staging/search-index.js is in use by another program.\nUPDATE 3\nNOT PUBLISHED\nstatus: העדכון לא הושלם: קטלוג האינטרנט לא נכתב, ולכן גם לא פורסם.\nended failed"},
    {"update: the PDF cannot be written", "update", "", "in use @/zorbin.pdf", false,
     "UPDATE 1\nCOLLECTED\nUPDATE 2\nUPDATE 3\ncritical תקלה: The file @/zorbin.pdf is in use by another program.\nNOT PUBLISHED\nstatus: העדכון לא הושלם: קובץ ה-PDF לא נכתב.\nbar 847\nended failed"},
    {"update: publishing fails", "update", "PublishUrl=sftp://shop.example/site;PublishUser=shop",
     "host refuses", false,
     "UPDATE 1\nCOLLECTED\nUPDATE 2\nUPDATE 3\nUPDATE 4\ncritical תקלה: השרת סירב לחיבור.\nstatus: העדכון לא הושלם: הפרסום לאתר נכשל.\nended failed"},
    {"update: an unknown host key", "update", "PublishUrl=sftp://shop.example/site;PublishUser=shop",
     "host has an unknown key", false,
     "UPDATE 1\nCOLLECTED\nUPDATE 2\nUPDATE 3\nUPDATE 4\ncritical תקלה: מפתח לא מוכר SHA256:k\nstatus: העדכון לא הושלם: הפרסום לאתר נכשל.\nended failed"},
    {"update: another run going on", "update", "", "locked", false,
     "critical תקלה: הרצה אחרת כבר פועלת וכותבת לאותן תיקיות (עדכון אוטומטי, חלון אחר של התוכנה או שורת הפקודה). יש להמתין לסיומה ולנסות שוב.\nended failed"},
};

// The options every row starts from: six of the demo's items.
const char *const SixItems = "UseItemKey=1;FromItem=00010;ToItem=00060";

// A row's text with its marks replaced.
QString expand(const QString &text, const DemoScratch &demo)
{
    static const QString collecting = u"status: מאתחל בסיס נתונים זמני\nstatus: סורק את רשימת הפריטים\n"
                                      "status: סורק קודי מיון\nstatus: סורק מחירון ראשי"_qs;
    const std::pair<QString, QString> marks[] = {
        {u"ASK-PUBLISH"_qs, u"? פרסום לאתר: לפרסם את הקטלוג באתר?"_qs},
        {u"ASK"_qs, u"? שאלה חשובה: להתחיל בהכנת הקטלוג?"_qs},
        {u"COLLECTED"_qs, collecting + u"\nstatus: סריקת הנתונים הסתיימה"_qs},
        {u"COLLECTING"_qs, collecting},
        {u"UPDATE 1"_qs, u"status: עדכון, שלב 1 מתוך 4: איסוף הנתונים מהנהלת החשבונות"_qs},
        {u"UPDATE 2"_qs, u"status: עדכון, שלב 2 מתוך 4: כתיבת קטלוג האינטרנט"_qs},
        {u"UPDATE 3"_qs, u"status: עדכון, שלב 3 מתוך 4: כתיבת קובץ ה-PDF"_qs},
        {u"UPDATE 4"_qs, u"status: עדכון, שלב 4 מתוך 4: פרסום לאתר"_qs},
        {u"NOT PUBLISHED"_qs,
         u"status: לא הוגדרה כתובת לפרסום (בקבוצה \"פרסום\" בלשונית \"כותרות לעמוד\"): הקטלוג נכתב ולא פורסם."_qs},
        {u"EMPTY"_qs, u"information הקטלוג ריק: אין בקטלוג פריטים: אף פריט אינו עונה על ההגדרות שנבחרו. יש "
                      "לבדוק את טווח הפריטים ואת הפריטים המסומנים."_qs},
    };
    QString lines = text;
    for (const auto &[mark, replacement] : marks)
        lines.replace(mark, replacement);
    // "@" is the output folder, DEMO the demo's: every path the user reads (messages, the command
    // line's output, the file the browser is given) is spelled as the system spells it ("\" on
    // Windows), as is a folder named in a row's settings ("/proc/...").
    static const QRegularExpression path(u"(?:@|DEMO|/proc/)[^\\s\"]*"_qs);
    QStringList expanded;
    for (const QString &line : lines.split(u'\n')) {
        QString result;
        qsizetype last = 0;
        for (const QRegularExpressionMatch &match : path.globalMatch(line)) {
            QString full = match.captured();
            if (full.startsWith(u'@'))
                full = demo.output + full.mid(1);
            else if (full.startsWith(u"DEMO"_qs))
                full = demoFolder() + full.mid(4);
            result += line.mid(last, match.capturedStart() - last) + QDir::toNativeSeparators(full);
            last = match.capturedEnd();
        }
        expanded << result + line.mid(last);
    }
    return expanded.join(u'\n');
}

// A canned publishing: what the host did.
PublishResult hostResult(const QString &fault)
{
    if (fault.contains(u"refuses"_qs))
        return {Status::fault(u"השרת סירב לחיבור."_qs), {}, {}};
    if (fault.contains(u"unknown key"_qs))
        return {Status::fault(u"מפתח לא מוכר SHA256:k"_qs), {}, u"SHA256:k"_qs};
    if (fault.contains(u"has it all"_qs))
        return {Status::ok(), {}, {}};
    const bool stops = fault.contains(u"stops"_qs);
    return {Status::ok(),
            {{u"pictures/a.jpg"_qs, u"index.html"_qs},
             stops ? QStringList() : QStringList{u"old.html"_qs},
             1250000,
             stops ? Finish::Stopped : Finish::Done},
            {}};
}

// The row in the window's way, through the program's stages.
QStringList windowTranscript(const QString &command, const QString &fault, DemoScratch &demo)
{
    RecordingUserPort user;
    FaultyFileSystem files;
    const std::unique_ptr<CatalogStages> standard = makeStandardStages(*demo.store);
    auto made = std::make_unique<RecordingStages>();
    RecordingStages &stages = *made;
    stages.inner = standard.get();
    CatalogControl control(user, *demo.store, files, std::move(made));
    control.startUp();
    QString stage;
    bool stopped = false;
    stages.during = [&stage](const QString &name) { stage = name; };
    user.onYield = [&] {
        if (!stopped && fault == u"stop in "_qs + stage) {
            stopped = true; // the stop yields once more
            control.requestStop();
        }
    };
    const Status failure = Status::fault(u"התקלה של השלב"_qs);
    const QMap<QString, Status *> failing = {
        {u"collection"_qs, &stages.collectResult}, {u"rows"_qs, &stages.rowsResult},
        {u"pictures"_qs, &stages.imagesResult},    {u"pages"_qs, &stages.pagesResult},
        {u"stylesheet"_qs, &stages.cssResult},     {u"list"_qs, &stages.listResult}};
    if (Status *result = failing.value(fault.section(u' ', 0, 0)); result && fault.endsWith(u" fails"_qs))
        *result = failure;
    if (fault == u"browser fails"_qs)
        user.browserResult = failure;
    if (fault.startsWith(u"in use "_qs))
        files.failingPaths << expand(fault.mid(7), demo);
    if (fault.startsWith(u"host"_qs))
        stages.publishResults << hostResult(fault) << hostResult(u"host sends"_qs);
    user.answers = {fault == u"no"_qs       ? Answer::No
                    : fault == u"cancel"_qs ? Answer::Cancel
                                            : Answer::Yes,
                    fault.endsWith(u"no trust"_qs) ? Answer::No : Answer::Yes};
    const QStringList words = command.split(u' ');
    if (words.contains(u"--use-marked"_qs))
        control.useLastCollection();
    PublishRequest request;
    request.dryRun = words.contains(u"--dry-run"_qs);
    if (const qsizetype pdf = words.indexOf(u"--pdf"_qs); pdf > 0)
        request.pdf = expand(words.value(pdf + 1), demo);
    // Another run of the user's, in another window or on the command line, holds the lock.
    std::unique_ptr<RunLock> otherRun;
    if (fault == u"locked"_qs)
        otherRun = RunLock::acquire().value();
    const QString &run = words.constFirst();
    const RunOutcome outcome = run == u"catalog"_qs  ? control.askAndMakeCatalog()
                               : run == u"list"_qs   ? control.askAndMakeList()
                               : run == u"pdf"_qs    ? control.askAndMakePdf(PdfChoices())
                               : run == u"web"_qs    ? control.askAndMakeSite()
                               : run == u"update"_qs ? control.update({request.dryRun, false, {}}).run
                               : request.dryRun || !request.pdf.isEmpty() ? control.publish(request).run
                                                                          : control.askAndPublish();
    if (user.fillWidth != 0)
        user.log << u"bar %1"_qs.arg(user.fillWidth);
    static const char *const endings[] = {"declined", "complete", "partial", "stopped", "no items", "failed"};
    return user.log << u"ended "_qs + QLatin1String(endings[int(outcome.ending)]);
}

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandLines_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<int>("exitCode");
        // Help succeeds; a command line that is none fails with status 2.
        for (const char *line : {"--help", "catalog --help", "update --help"})
            QTest::newRow(line) << QString::fromLatin1(line) << 0;
        for (const char *line :
             {"", "print", "catalog --colour", "list now", "catalog --settings /no/such.ini",
              "sql --settings /no/such.ini", "update --out x", "update --settings /no/such.ini"})
            QTest::newRow(*line ? line : "nothing") << QString::fromLatin1(line) << 2;
    }
    void commandLines()
    {
        QFETCH(QString, commandLine);
        QFETCH(int, exitCode);
        QCOMPARE(runCli(commandLine, DemoScratch()).exitCode, exitCode);
    }

    // An update of a catalog without items (3) writes nothing: the last one stays (what it says:
    // the transcript's table).
    void updateWithoutItemsKeepsTheLastCatalog()
    {
        DemoScratch demo;
        QCOMPARE(runCli(u"update --settings SETTINGS"_qs, demo).exitCode, 0);
        const QByteArray page = readFile(demo.out(u"site/index.html"_qs));
        setStored(demo, u"UseItemKey=1;FromItem=ZZZ;ToItem=ZZZZ"_qs);
        QCOMPARE(runCli(u"update --settings SETTINGS"_qs, demo).exitCode, 3);
        QCOMPARE(readFile(demo.out(u"site/index.html"_qs)), page);
    }

    // Each run prints the path of what it wrote; the test reads the files themselves.
    void wholeRunsOnTheDemo_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("printed"); // relative to the scratch folder
        QTest::addColumn<bool>("catalog");
        QTest::newRow("catalog") << u"catalog --settings SETTINGS"_qs << u"catalog/zoindex.htm"_qs << true;
        QTest::newRow("list") << u"list --settings SETTINGS"_qs << u"catalog/zorbin3.htm"_qs << false;
        QTest::newRow("demo") << u"demo --out shop"_qs << u"shop/zoindex.htm"_qs << true;
    }
    void wholeRunsOnTheDemo()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, printed);
        QFETCH(bool, catalog);
        DemoScratch demo;
        const Run run = runCli(commandLine, demo);
        QCOMPARE(run.exitCode, 0);
        const QString first = demo.folder.filePath(printed);
        QCOMPARE(run.out, QDir::toNativeSeparators(first) + QLatin1Char('\n'));
        // 301 items, nine to a page: the first page, 33 more, the stylesheet; or the list alone.
        const QDir folder = QFileInfo(first).dir();
        const QStringList written = folder.entryList({u"*.htm"_qs, u"*.css"_qs});
        QCOMPARE(written.size(), catalog ? 35 : 1);
        QVERIFY(folder.exists(u"images/item-11.jpg"_qs) == catalog);
        if (catalog)
            QCOMPARE(firstItemKey(first), u"00010"_qs);
        else
            QCOMPARE(listRows(first), 301);
    }

    // --only-with-picture leaves out the items without a picture (61 of the demo's 301): from the
    // list, and from the catalog's pages, nine items to a page.
    void onlyItemsWithAPicture()
    {
        DemoScratch demo;
        QCOMPARE(runCli(u"list --only-with-picture --settings SETTINGS"_qs, demo).exitCode, 0);
        QCOMPARE(listRows(demo.out(u"zorbin3.htm"_qs)), 240);
        QCOMPARE(runCli(u"catalog --only-with-picture --settings SETTINGS"_qs, demo).exitCode, 0);
        QCOMPARE(QDir(demo.output).entryList({u"zo0*.htm"_qs}).size(), 26);
    }

    // --use-marked makes the catalog of the working database that the last collection left,
    // marks and all.
    void catalogOfTheMarkedItems()
    {
        DemoScratch demo;
        QCOMPARE(runCli(u"list --settings SETTINGS"_qs, demo).exitCode, 0);
        const Run run = runCli(u"catalog --use-marked --settings SETTINGS"_qs, demo);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(firstItemKey(demo.out(u"zoindex.htm"_qs)), u"00010"_qs);
        QVERIFY2(!run.err.contains(u"סורק"_qs), qPrintable(run.err)); // nothing collected
    }

    // Stored numbers are read as the pages have always read them: a band that is no number is left
    // out, a band of 100 is the whole height, a picture box of 0 gives no size attributes (a grid
    // that cannot be made is refused: the transcript's table).
    void catalogReadsStoredNumbersAsThePagesDo()
    {
        DemoScratch demo;
        setStored(demo, u"TopPercent=abc;BottomPercent=100;ImageW=0"_qs);
        const Run run = runCli(u"catalog --settings SETTINGS"_qs, demo);
        QCOMPARE(run.exitCode, 0);
        const QString page = QString::fromLatin1(readFile(run.out.trimmed()));
        QVERIFY(!page.contains(u"class=Top1"_qs));
        QVERIFY(page.contains(QRegularExpression(u"<td colspan=\\d+ height='100%'>"_qs)));
        QVERIFY(page.contains(u"<img src="_qs));
        QVERIFY(!page.contains(QRegularExpression(u"<img [^>]* height=\\d"_qs)));
    }

    // One item shows one price in every output: the demo's first item, 417.89 on price list 2,
    // with 17 % VAT is 488.9313, rounded up to 489.90; every item that list has no price for
    // (or a price of 0) shows the missing-price text instead, in the pages, the PDF and the web catalog
    // alike. A stored rate that is no rate is read as 18 %, and the run says so.
    void everyOutputShowsTheSamePrice_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("warned");
        QTest::newRow("17 %") << u"17"_qs << u"489.90"_qs << false;
        QTest::newRow("unreadable rate") << u"17,5"_qs << u"493.90"_qs << true;
    }
    void everyOutputShowsTheSamePrice()
    {
        QFETCH(QString, rate);
        QFETCH(QString, price);
        QFETCH(bool, warned);
        DemoScratch demo;
        setStored(demo,
                  u"PriceField=2;PriceVat1=1;PriceRound1=2;MissingPriceText=לפי בקשה;VatRate="_qs + rate);
        // 301 items, 142 of them priced above 0 on list 2.
        const qsizetype missing = 159;
        for (const QString &command : {u"catalog"_qs, u"pdf"_qs, u"web"_qs}) {
            const Run run = runCli(command + u" --settings SETTINGS"_qs, demo);
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.err.contains(u"\"שיעור מע\"מ (%)\""_qs), warned);
            if (command == u"pdf"_qs && !PdfTextReadable)
                continue;
            const QString text = shownText(command, run.out.trimmed());
            QVERIFY2(text.contains(price), qPrintable(command));
            QCOMPARE(text.count(u"לפי בקשה"_qs), missing);
            QVERIFY2(!text.contains(u"0.00"_qs), qPrintable(command));
        }
    }

    void transcript_data() { addCaseRows(Transcripts); }
    void transcript()
    {
        const auto &row = fetchCase(Transcripts);
        const QString fault = QString::fromUtf8(row.fault);
        const auto prepare = [&](DemoScratch &demo) {
            setStored(demo, QString::fromLatin1(SixItems) + u';' + QString::fromUtf8(row.settings));
            if (fault == u"in use @/zo000002.htm"_qs) { // a page of an earlier run
                QDir().mkpath(demo.output);
                writeFile(demo.out(u"zo000002.htm"_qs));
            }
            if (fault == u"site"_qs || fault.startsWith(u"host"_qs)) {
                QDir().mkpath(demo.out(u"site"_qs));
                writeFile(demo.out(u"site/index.html"_qs));
            }
            if (fault == u"no price table"_qs) { // the demo's items and lists, no prices
                const QString demoDatabase = demoFolder() + u"/demo-accounting.db"_qs;
                const Status made =
                    makeAccountingFile(demo.folder.filePath(u"accounting.db"_qs),
                                       {u"ATTACH '%1' AS demo"_qs.arg(demoDatabase),
                                        u"INSERT INTO Items SELECT * FROM demo.Items"_qs,
                                        u"INSERT INTO PriceListNames SELECT * FROM demo.PriceListNames"_qs,
                                        u"DROP TABLE PriceListsLastDateWithSub"_qs});
                if (!made)
                    qWarning("%s", qPrintable(made.description()));
                setStored(demo, u"ConnServer=%1;ConnDataBase=accounting.db"_qs.arg(demo.folder.path()));
            }
            if (fault == u"updated before"_qs)
                runCli(u"update --settings SETTINGS"_qs, demo);
            return expand(QString::fromUtf8(row.transcript), demo).split(u'\n');
        };
        DemoScratch window;
        QStringList expected = prepare(window);
        // The working database, the run lock and the update's log go into the scratch folder.
        const char *temporaryVariable = test::temporaryFolderVariable();
        const QByteArray temporary = qgetenv(temporaryVariable), data = qgetenv("XDG_DATA_HOME");
        qputenv(temporaryVariable, QDir::toNativeSeparators(window.folder.path()).toUtf8());
        qputenv("XDG_DATA_HOME", window.folder.path().toUtf8());
        const QStringList shown = windowTranscript(QString::fromLatin1(row.command), fault, window);
        qputenv(temporaryVariable, temporary);
        qputenv("XDG_DATA_HOME", data);
        const auto printed = [](const QString &line) {
            return line.startsWith(u"printed "_qs) || line.startsWith(u"exit "_qs);
        };
        expected.removeIf(printed);
        QCOMPARE(shown.join(u'\n'), expected.join(u'\n')); // a question may hold an empty line
        if (!row.cli)
            return;
        DemoScratch cli;
        QStringList err, out;
        int exitCode = -1;
        static const QRegularExpression said(u"^(status: |(critical|information|exclamation) )"_qs);
        for (const QString &line : prepare(cli)) {
            if (line.startsWith(u"printed "_qs))
                out << line.mid(8);
            else if (line.startsWith(u"exit "_qs))
                exitCode = line.mid(5).toInt();
            else if (line.contains(said))
                err << QString(line).remove(said);
        }
        std::unique_ptr<RunLock> otherRun;
        if (fault == u"locked"_qs) {
            qputenv(temporaryVariable, QDir::toNativeSeparators(cli.folder.path()).toUtf8());
            otherRun = RunLock::acquire().value();
            qputenv(temporaryVariable, temporary);
        }
        const Run run =
            runCli(expand(QString::fromLatin1(row.command), cli) + u" --settings SETTINGS"_qs, cli);
        QCOMPARE(run.err.split(u'\n', Qt::SkipEmptyParts), err);
        QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts), out);
        QCOMPARE(run.exitCode, exitCode);
    }

    // --open hands the page it wrote to the browser that ZORBIN_BROWSER names, as a file address;
    // a browser that cannot be started fails the run and names the page to open by hand.
    void opensWhatItWroteInTheBrowser_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("page"); // in the output folder
        QTest::addColumn<bool>("browserStarts");
        QTest::newRow("catalog") << u"catalog"_qs << u"zoindex.htm"_qs << true;
        QTest::newRow("list") << u"list"_qs << u"zorbin3.htm"_qs << true;
        QTest::newRow("list, no such browser") << u"list"_qs << u"zorbin3.htm"_qs << false;
    }
    void opensWhatItWroteInTheBrowser()
    {
        if (OnWindows)
            QSKIP("The browser stand-in is a shell script.");
        QFETCH(QString, command);
        QFETCH(QString, page);
        QFETCH(bool, browserStarts);
        DemoScratch demo;
        setStored(demo, QString::fromLatin1(SixItems));
        const QString browser = demo.folder.filePath(browserStarts ? u"browser"_qs : u"no-browser"_qs);
        const QString opened = demo.folder.filePath(u"opened"_qs);
        writeFile(demo.folder.filePath(u"browser"_qs),
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + opened.toUtf8() + ".part' && mv '" +
                      opened.toUtf8() + ".part' '" + opened.toUtf8() + "'\n");
        QVERIFY(QFile::setPermissions(demo.folder.filePath(u"browser"_qs), QFileDevice::ReadOwner |
                                                                               QFileDevice::WriteOwner |
                                                                               QFileDevice::ExeOwner));
        const QByteArray before = qgetenv("ZORBIN_BROWSER");
        qputenv("ZORBIN_BROWSER", browser.toUtf8());
        const Run run = runCli(command + u" --open --settings SETTINGS"_qs, demo);
        qputenv("ZORBIN_BROWSER", before);
        const QString file = demo.out(page);
        QVERIFY(QFile::exists(file));
        if (!browserStarts) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(u"לא נמצא דפדפן להצגת %1."_qs.arg(file)), qPrintable(run.err));
            QVERIFY(!QFile::exists(opened));
            return;
        }
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, file + u'\n');
        QTRY_VERIFY(QFile::exists(opened));
        QCOMPARE(readFile(opened), QUrl::fromLocalFile(file).toString().toUtf8() + '\n');
    }

    // Each enabled step prints its statement once, in the order of a run; the password never
    // shows; a step enabled without its list's choice is a fault.
    void sqlListsTheStatementsOfARun()
    {
        DemoScratch demo;
        const QString sql = u"sql --settings SETTINGS"_qs;
        const Run run = runCli(sql, demo);
        QCOMPARE(run.exitCode, 0);
        QStringList labels;
        for (const QString &line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            labels << line.section(QLatin1Char(':'), 0, 0);
        QCOMPARE(labels, (QStringList{u"connection"_qs, u"items"_qs, u"sort-groups"_qs, u"price1"_qs,
                                      u"catalog"_qs}));
        QVERIFY(run.out.contains(u"PriceListNumber = 1 "_qs));

        // A server that cannot be reached: no list is filled.
        setStored(
            demo,
            u"ConnType=0;ConnUID=shop;ConnPWD=s3cret;UsePriceField=0;UseCatCode=1;FromSort=10;UseExtraNote2=1"_qs);
        const Run noNote = runCli(sql, demo);
        QCOMPARE(noNote.exitCode, 1);
        QVERIFY2(noNote.err.contains(u"נתון נוסף 2"_qs), qPrintable(noNote.err));
        setStored(demo, u"UseExtraNote2=0"_qs);
        const Run listed = runCli(sql, demo);
        QCOMPARE(listed.exitCode, 0);
        QVERIFY(listed.out.startsWith(u"connection: driver={SQL Server};"_qs));
        QVERIFY(listed.out.contains(u";uid=shop;pwd="_qs) && !listed.out.contains(QLatin1String("s3cret")));
        QVERIFY(listed.out.contains(u" And Items.SortGroup >= 10"_qs));
    }
};

QTEST_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
