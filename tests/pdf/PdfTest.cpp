// The PDF writer read back with poppler's tools: the demo through `zorbin-cli pdf`, and small working
// databases for fonts, the grid, alignment, right-to-left order, pictures, a stop and no items.
#include "pdf/CatalogPdf.h"
#include "pdf/QrCode.h"
#include "pdf/SectionFiles.h"
#include "testutil/CaseTable.h"
#include "testutil/FaultyFileSystem.h"
#include "testutil/LineFormats.h"
#include "testutil/OutputContext.h"
#include "testutil/TestFiles.h"
#include "testutil/WorkDatabaseFixture.h"
#include "workdb/SqliteEngine.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>
#include <qrencode.h>
#include <unicode/ubidi.h>

using namespace zorbin;
using namespace zorbin::test;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double Millimetre = 72 / 25.4;
// The grid of the layout catalog, its bands in percent of the printable height; on an A4 page
// with margins of 10 mm, in points: the bands' inner edges and the cells' width.
constexpr int Rows = 3, Columns = 2, TopPercent = 10, BottomPercent = 8, Items = 8;
constexpr double Width = 595, Height = 842, Margin = 10 * Millimetre, Printable = Height - 2 * Margin;
constexpr double Top = Margin + Printable * TopPercent / 100, CellWidth = (Width - 2 * Margin) / Columns;
constexpr double Bottom = Height - Margin - Printable * BottomPercent / 100;

// Runs a program to its end (two minutes at most): its exit code (-1 when it did not end by
// itself) and its standard output; its standard error goes to the test's.
std::pair<int, QByteArray> run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    const bool ended = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
    return {ended ? process.exitCode() : -1, process.readAllStandardOutput()};
}

// The rows of pdffonts' or pdfimages' table after its two heading lines, split at white space.
QList<QStringList> table(const QString &tool, const QStringList &arguments)
{
    QList<QStringList> rows;
    for (const QString &line :
         QString::fromUtf8(run(tool, arguments).second).split(u'\n', Qt::SkipEmptyParts).mid(2))
        rows << line.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    return rows;
}

// pdfimages -list: the kind of each picture drawn ("smask": a transparency mask), the objects.
std::pair<QStringList, QSet<int>> drawnPictures(const QString &pdf)
{
    std::pair<QStringList, QSet<int>> drawn;
    for (const QStringList &row : table(u"pdfimages"_s, {u"-list"_s, pdf})) {
        drawn.first << row.at(2);
        drawn.second << row.at(10).toInt();
    }
    return drawn;
}

// pdftotext -bbox-layout: the words of each page with their boxes, in points from the top left.
struct Word
{
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
    double middle() const { return (yMin + yMax) / 2; }
};
using Page = QList<Word>;
QList<Page> pdfWords(const QString &pdf)
{
    QList<Page> pages;
    QXmlStreamReader xml(run(u"pdftotext"_s, {u"-bbox-layout"_s, pdf, u"-"_s}).second);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto number = [&xml](const char *name) {
            return xml.attributes().value(QLatin1String(name)).toDouble();
        };
        if (xml.name() == "page"_L1)
            pages << Page();
        else if (xml.name() == "word"_L1 && !pages.isEmpty())
            pages.last() << Word{number("xMin"), number("yMin"), number("xMax"), number("yMax"),
                                 xml.readElementText()};
    }
    return pages;
}

// The right edge of a word's cell in the layout catalog (column 0 at the right).
double cellRight(const Word &word)
{
    return Width - Margin - int((Width - Margin - (word.xMin + word.xMax) / 2) / CellWidth) * CellWidth;
}

// A text line of a cell, its words from left to right.
using Line = QList<Word>;
// The lines of the layout catalog's cells on a page, the bands' words left out: words go by
// cell, then by their vertical middle (faces differ in height).
QList<Line> cellLines(Page words)
{
    words.removeIf([](const Word &word) { return word.middle() < Top || word.middle() > Bottom; });
    std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
        return std::pair(-cellRight(a), a.middle()) < std::pair(-cellRight(b), b.middle());
    });
    QList<Line> lines;
    for (const Word &word : words) {
        if (lines.isEmpty() || cellRight(lines.last().constFirst()) != cellRight(word) ||
            word.middle() - lines.last().constFirst().middle() > 0.4 * (word.yMax - word.yMin))
            lines << Line();
        lines.last() << word;
    }
    for (Line &line : lines)
        std::sort(line.begin(), line.end(), [](const Word &a, const Word &b) { return a.xMin < b.xMin; });
    return lines;
}

// The visual order, left to right, of a line typed in logical order, by ICU's implementation of
// the Unicode bidirectional algorithm in a right-to-left paragraph, with mirrored brackets.
QString visualOrder(const QString &logical)
{
    UErrorCode error = U_ZERO_ERROR;
    UBiDi *bidi = ubidi_open();
    ubidi_setPara(bidi, reinterpret_cast<const UChar *>(logical.utf16()), int32_t(logical.size()), UBIDI_RTL,
                  nullptr, &error);
    QString visual(logical.size() * 2, QChar());
    const int32_t length =
        ubidi_writeReordered(bidi, reinterpret_cast<UChar *>(visual.data()), int32_t(visual.size()),
                             UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS, &error);
    ubidi_close(bidi);
    return U_SUCCESS(error) ? visual.left(length) : QString();
}

// What qpdf --json tells of a PDF's navigation: its outline (titles, pages from 1), each page's
// links (the page a link leads to, or the address it opens) and the document's language.
struct Navigation
{
    QList<std::pair<QString, int>> outline;
    QList<QVariantList> links;
    QString language;
};
Navigation navigation(const QString &pdf)
{
    const QJsonObject json = QJsonDocument::fromJson(run(u"qpdf"_s, {u"--json"_s, pdf}).second).object();
    const QJsonObject objects = json[u"qpdf"_s].toArray().at(1).toObject();
    const auto value = [&objects](const QJsonValue &reference) {
        return reference.isString() ? objects[u"obj:"_s + reference.toString()].toObject()[u"value"_s]
                                    : reference;
    };
    Navigation found;
    for (const QJsonValue entry : json[u"outlines"_s].toArray())
        found.outline.append({entry[u"title"_s].toString(), entry[u"destpageposfrom1"_s].toInt()});
    QHash<QString, int> pages;
    for (const QJsonValue page : json[u"pages"_s].toArray())
        pages.insert(page[u"object"_s].toString(), page[u"pageposfrom1"_s].toInt());
    for (const QJsonValue page : json[u"pages"_s].toArray()) {
        found.links << QVariantList();
        for (const QJsonValue link : value(value(page[u"object"_s])[u"/Annots"_s]).toArray()) {
            const QJsonValue annotation = value(link);
            if (annotation[u"/Dest"_s].isArray())
                found.links.last() << pages.value(annotation[u"/Dest"_s][0].toString());
            else
                found.links.last() << annotation[u"/A"_s][u"/URI"_s].toString().mid(2); // "u:" or "b:"
        }
    }
    found.language =
        value(value(objects[u"trailer"_s][u"value"_s][u"/Root"_s]))[u"/Lang"_s].toString().mid(2);
    return found;
}

// The text of pages `first` to `last` (from 1).
QString pageText(const QString &pdf, int first, int last)
{
    return QString::fromUtf8(
        run(u"pdftotext"_s, {u"-f"_s, QString::number(first), u"-l"_s, QString::number(last), pdf, u"-"_s})
            .second);
}

// A field of pdfinfo's report, dates as ISO 8601 with the zone the file gives.
QString pdfInfo(const QString &pdf, const QString &field)
{
    static const QRegularExpression line(u"^(\\w[\\w ]*):\\s*(.*)$"_s, QRegularExpression::MultilineOption);
    const QString report = QString::fromUtf8(run(u"pdfinfo"_s, {u"-isodates"_s, pdf}).second);
    for (auto match = line.globalMatch(report); match.hasNext();) {
        const auto found = match.next();
        if (found.captured(1) == field)
            return found.captured(2).trimmed();
    }
    return {};
}

// The document information's entries as qpdf reads them: "/Title", "/CreationDate", ...
QHash<QString, QString> documentInformation(const QString &pdf)
{
    const QJsonObject objects = QJsonDocument::fromJson(run(u"qpdf"_s, {u"--json"_s, pdf}).second)
                                    .object()[u"qpdf"_s]
                                    .toArray()
                                    .at(1)
                                    .toObject();
    const QString info = objects[u"trailer"_s][u"value"_s][u"/Info"_s].toString();
    QHash<QString, QString> entries;
    const QJsonObject dictionary = objects[u"obj:"_s + info][u"value"_s].toObject();
    for (auto entry = dictionary.begin(); entry != dictionary.end(); ++entry)
        entries.insert(entry.key(), entry.value().toString().mid(2)); // "u:" or "b:"
    return entries;
}

bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) < 100;
}

// Items P000, P001, ... showing these pictures (in the test's picture folder; "?" for none).
WorkRows itemsWithPictures(const QStringList &pictures)
{
    WorkRows rows;
    for (const QString &file : pictures)
        rows.items << WorkItem{
            .key = u"P%1"_s.arg(int(rows.items.size()), 3, 10, QChar(u'0')),
            .picture = file == u'?' ? file : QDir(QStringLiteral(ZORBIN_PDF_TEST_PICTURES)).filePath(file)};
    return rows;
}

// Three items show the photograph.
const QStringList Pictures =
    u"photo-exif.jpg photo-exif.jpg transparent.png broken.jpg missing.jpg ? photo-exif.jpg ?"_s.split(u' ');

} // namespace

class PdfTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_layout; // the layout catalog's PDF
    PdfWritten m_written;
    QString m_demo; // the demo's PDF

    // Writes the rows as the PDF `pdf` on a grid of framed cells under a top and a bottom band:
    // the settings' lines, or else the picture and the name; not in sections unless per section.
    Result<PdfWritten> write(OutputContext &out, const QString &pdf, const WorkRows &rows, int gridRows,
                             int gridColumns, bool perSection = false,
                             PdfPictureQuality pictures = PdfPictureQuality::Print)
    {
        const QString database = pdf + u".db"_s;
        if (const Status made = makeWorkDatabase(database, rows); !made)
            return made;
        CatalogSettings &settings = out.settings;
        settings.rows = gridRows;
        settings.columns = gridColumns;
        settings.frameItems = true;
        settings.webSections = false;
        settings.topPercent = TopPercent;
        settings.bottomPercent = BottomPercent;
        settings.topTitle = u"קטלוג <b>בדיקה</b>"_s;
        settings.bottomTitle = u"טלפון: 03-1234567"_s;
        settings.priceList1.setCurrentIndex(settings.priceList1.addEntry(u"מחיר מכירה"_s, 0));
        if (!settings.lines[0].isUsed()) {
            settings.lines[0].field = 0;
            settings.lines[1].field = 2;
        }
        PdfRequest request;
        request.file = pdf;
        request.dbFile = database;
        request.choices.perSection = perSection;
        request.choices.pictures = pictures;
        const Result<PdfWritten> written = writePdfCatalog(out.context, request);
        QFile::remove(database);
        return written;
    }

private Q_SLOTS:
    // The layout catalog: eight items in Hebrew and Latin, a picture and four lines each.
    void initTestCase()
    {
        QVERIFY(setUpSqliteEngine()); // as the programs do
        if (qEnvironmentVariableIsSet("ZORBIN_KEEP_TEST_FILES")) {
            // For a look at the PDFs.
            m_folder.setAutoRemove(false);
            qInfo("keeping %s", qPrintable(m_folder.path()));
        }
        WorkRows rows = itemsWithPictures(Pictures);
        for (int i = 0; i < Items; ++i) {
            WorkItem &item = rows.items[i];
            item.key = i == 0 ? u"IKEA-200"_s : u"K%1"_s.arg(i + 1);
            item.name = i == 0 ? u"ארון IKEA (לבן) 2 דלתות"_s : u"פריט %1"_s.arg(i + 1);
            item.price = i == 0 ? 1234.5 : 10.0 * (i + 1);
            item.coin = i == 0 ? u"ש\"ח"_s : u"$"_s;
        }
        rows.other[u"tExtraNote1"_s] = {{u"IKEA-200"_s, u"1,234.50 ש\"ח (IKEA-200)"_s}};
        OutputContext out;
        out.settings.lines = {{{{}, 0, {}},                       // the picture
                               {{}, 2, {1, 11, 2}},               // name: David, bold
                               {u"<i>פריט:</i>"_s, 1, {2, 9, 0}}, // key: Miriam; markup
                               {u"מחיר נטו:"_s, 4, {0, 10, 1}},   // price: Arial, bolder
                               {u"מחיר:"_s, 7, {0, 9, 0}}}};      // a note
        m_layout = m_folder.filePath(u"layout.pdf"_s);
        const Result<PdfWritten> written = write(out, m_layout, rows, Rows, Columns);
        QVERIFY2(written, qPrintable(written.status().description()));
        QCOMPARE(written->finish, Finish::Done);
        QCOMPARE(written->file, m_layout);
        QCOMPARE(written->pages, 2); // eight items, six cells a page
        m_written = written.value();
        QCOMPARE(out.user.fillWidth, 0); // a run that ends puts the bar back
    }

    // The demo's first section page (after the cover and the contents) as pdftotext lays it out,
    // against the text beside this test (after a deliberate change ZORBIN_UPDATE_GOLDEN=1 rewrites
    // it: review the diff), and without sections its first page as the catalog always had it; its
    // pictures; the page sizes.
    void demoCatalog()
    {
        const auto cli = [](const QStringList &arguments) {
            return run(QStringLiteral(ZORBIN_CLI),
                       QStringList{u"pdf"_s, u"--settings"_s, demoFolder() + u"/demo-settings.ini"_s} +
                           arguments);
        };
        const QString pdf = m_demo = m_folder.filePath(u"demo.pdf"_s),
                      letter = m_folder.filePath(u"letter.pdf"_s);
        const auto [exitCode, out] = cli({u"--out"_s, pdf});
        QCOMPARE(exitCode, 0);
        QCOMPARE(QString::fromUtf8(out).trimmed(), QDir::toNativeSeparators(pdf));
        const QByteArray text =
            run(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, u"3"_s, u"-l"_s, u"3"_s, pdf, u"-"_s}).second;
        const QString expected = QStringLiteral(ZORBIN_SOURCE_DIR "/tests/pdf/demo-section-page.txt");
        if (qEnvironmentVariableIsSet("ZORBIN_UPDATE_GOLDEN"))
            writeFile(expected, text);
        QCOMPARE(QString::fromUtf8(text), QString::fromUtf8(readFile(expected)));
        const QString plainSettings = m_folder.filePath(u"plain.ini"_s),
                      plain = m_folder.filePath(u"plain.pdf"_s);
        writeFile(plainSettings, readFile(demoFolder() + u"/demo-settings.ini"_s)
                                     .replace("[Params]\n", "[Params]\nWebSections=0\n"));
        QCOMPARE(
            run(QStringLiteral(ZORBIN_CLI), {u"pdf"_s, u"--settings"_s, plainSettings, u"--out"_s, plain})
                .first,
            0);
        QCOMPARE(run(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, plain, u"-"_s}).second,
                 readFile(QStringLiteral(ZORBIN_SOURCE_DIR "/tests/pdf/demo-first-page.txt")));

        // The logo stands in the top band of every page.
        QSet<int> pages;
        QMap<int, QSet<int>> pagesOf; // a picture's object: the pages that draw it
        for (const QStringList &row : table(u"pdfimages"_s, {u"-list"_s, plain}))
            pages << row.at(0).toInt(), pagesOf[row.at(10).toInt()] << row.at(0).toInt();
        QCOMPARE(pagesOf.values().count(pages), 1);
        QCOMPARE(drawnPictures(pdf).second.size(), 13); // the twelve pictures and the logo, each stored once
        QVERIFY(run(u"pdfinfo"_s, {pdf}).second.contains("595 x 842 pts (A4)"));
        QCOMPARE(cli({u"--out"_s, letter, u"--page-size"_s, u"letter"_s}).first, 0);
        QVERIFY(run(u"pdfinfo"_s, {letter}).second.contains("612 x 792 pts (letter)"));
        QCOMPARE(cli({u"--page-size"_s, u"a5"_s}).first, 2);
        QCOMPARE(cli({u"--pictures"_s, u"film"_s}).first, 2);

        // A file per sort group into a folder made for them, the pictures for the screen.
        const QString folder = m_folder.filePath(u"demo-sections/made"_s), whole = folder + u"/zorbin.pdf"_s;
        const auto [sectionsExit, printed] =
            cli({u"--per-section"_s, u"--pictures"_s, u"screen"_s, u"--out"_s, folder});
        QCOMPARE(sectionsExit, 0);
        QCOMPARE(QString::fromUtf8(printed).trimmed(), QDir::toNativeSeparators(whole));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), navigation(whole).outline.size() + 1);
        QVERIFY(QFileInfo(whole).size() < QFileInfo(pdf).size());
    }

    // The demo as a reader reads it, written in two time zones in winter and in summer: its
    // creation date at the machine's time with the zone's offset, its title, author, subject and
    // language; every link and outline entry leads to a page it has.
    void demoReadBack_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("offset"); // as the document information holds it
        QTest::addColumn<QString>("shown");  // as pdfinfo shows it
        QTest::newRow("UTC, winter") << u"UTC"_s << u"2025-01-15 12:00:00"_s << u"Z"_s << u"Z"_s;
        QTest::newRow("UTC, summer") << u"UTC"_s << u"2025-07-15 23:58:00"_s << u"Z"_s << u"Z"_s;
        QTest::newRow("Jerusalem, winter")
            << u"Asia/Jerusalem"_s << u"2025-01-15 12:00:00"_s << u"+02'00'"_s << u"+02"_s;
        QTest::newRow("Jerusalem, summer")
            << u"Asia/Jerusalem"_s << u"2025-07-15 23:58:00"_s << u"+03'00'"_s << u"+03"_s;
    }
    void demoReadBack()
    {
        QFETCH(QString, zone);
        QFETCH(QString, now);
        QFETCH(QString, offset);
        QFETCH(QString, shown);
        const QString pdf = m_folder.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".pdf"_s);
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TZ"_s, zone);
        // faketime preloads its library ahead of the address sanitizer's runtime, which the
        // sanitizer refuses unless told that the order is wanted.
        environment.insert(u"ASAN_OPTIONS"_s,
                           environment.value(u"ASAN_OPTIONS"_s) + u":verify_asan_link_order=0"_s);
        cli.setProcessEnvironment(environment);
        cli.start(u"faketime"_s, {now, QStringLiteral(ZORBIN_CLI), u"pdf"_s, u"--settings"_s,
                                  demoFolder() + u"/demo-settings.ini"_s, u"--out"_s, pdf});
        QVERIFY(cli.waitForFinished(120000) && cli.exitCode() == 0);
        // The clock runs on from `now` while the program starts: the date to the minute.
        const QString created = documentInformation(pdf).value(u"/CreationDate"_s);
        const QString date = QString(now).remove(QRegularExpression(u"[-: ]"_s)).left(12);
        QVERIFY2(created.startsWith(u"D:"_s + date) && created.endsWith(offset) &&
                     created.size() == 16 + offset.size(),
                 qPrintable(created));
        const QString read = pdfInfo(pdf, u"CreationDate"_s);
        QVERIFY2(read.startsWith(QString(now).replace(u' ', u'T').left(16)) && read.endsWith(shown),
                 qPrintable(read));
        QCOMPARE(pdfInfo(pdf, u"Title"_s), u"קטלוג לדוגמה"_s);
        QCOMPARE(pdfInfo(pdf, u"Author"_s), u"בית וגן בע\"מ"_s);
        QCOMPARE(pdfInfo(pdf, u"Subject"_s), u"קטלוג פריטים"_s);
        const Navigation found = navigation(pdf);
        QCOMPARE(found.language, u"he-IL"_s);
        const int pages = pdfInfo(pdf, u"Pages"_s).toInt();
        QVERIFY(pages > 2 && found.outline.size() > 2);
        QVariantList targets;
        for (const auto &[title, page] : found.outline)
            targets << page;
        for (const QVariantList &links : found.links)
            targets += links;
        for (const QVariant &target : targets)
            QVERIFY2(target.toInt() >= 1 && target.toInt() <= pages, qPrintable(target.toString()));
    }

    // The demo in sections: a cover, the contents, each sort group from a new page under its heading
    // and named in the top band; the outline and the contents' lines lead to the groups' first
    // pages.
    void demoInSections()
    {
        const Navigation found = navigation(m_demo);
        QVERIFY(pageText(m_demo, 1, 1).contains(u"קטלוג לדוגמה"_s));
        QVERIFY(found.outline.size() > 2);
        QCOMPARE(found.outline.first().second, 3); // after the cover and the contents
        QVariantList firstPages;
        const int pages = pdfInfo(m_demo, u"Pages"_s).toInt();
        for (qsizetype n = 0; n < found.outline.size(); ++n) {
            const auto [title, page] = found.outline.at(n);
            firstPages << page;
            QVERIFY(pageText(m_demo, 2, 2).contains(title));
            const int next = n + 1 < found.outline.size() ? found.outline.at(n + 1).second : pages + 1;
            QVERIFY2(next > page, qPrintable(title));
            // The top band and the heading name it on its first page; the page before is another's.
            QVERIFY2(pageText(m_demo, page, page).count(title) == 2, qPrintable(title));
            QVERIFY2(n == 0 || !pageText(m_demo, page - 1, page - 1).contains(title), qPrintable(title));
        }
        QCOMPARE(found.links.at(1), firstPages); // the contents
    }

    // One file per sort group beside the whole catalog, named by its group (a character that file
    // systems refuse replaced), each with a cover and its group's items; a group emptied loses its
    // file at the next run, and nothing else in the folder is touched.
    void sectionFiles()
    {
        const QString folder = m_folder.filePath(u"sections"_s);
        QVERIFY(QDir().mkpath(folder));
        WorkRows rows;
        const QVariantList groups{1, 1, 3, 1, QVariant(), 2, 1, 3};
        for (qsizetype n = 0; n < groups.size(); ++n)
            rows.items << WorkItem{.key = u"K%1"_s.arg(n + 1), .sort = groups.at(n)};
        rows.other[u"tItemSort"_s] = {{1, u"כלים"_s}, {2, u"א/ב"_s}, {3, QVariant()}};
        const QMap<QString, QStringList> expected{{u"1 כלים.pdf"_s, {u"K1"_s, u"K2"_s, u"K4"_s, u"K7"_s}},
                                                  {u"2 א_ב.pdf"_s, {u"K6"_s}},
                                                  {u"3.pdf"_s, {u"K3"_s, u"K8"_s}},
                                                  {u"ללא קבוצת מיון.pdf"_s, {u"K5"_s}}};
        const QStringList others{u"notes.txt"_s, u"9 ישן.pdf"_s};
        for (const QString &name : others)
            writeFile(folder + u'/' + name);
        const auto runOnce = [&] {
            OutputContext out;
            out.settings.lines[0].field = 1; // the key alone
            return write(out, folder + u"/zorbin.pdf"_s, rows, 2, 1, true);
        };
        const Result<PdfWritten> written = runOnce();
        QVERIFY2(written, qPrintable(written.status().description()));
        QCOMPARE(written->sectionFiles.size(), expected.size());
        static const QRegularExpression key(u"K\\d+"_s);
        for (auto file = expected.cbegin(); file != expected.cend(); ++file) {
            const QString pdf = folder + u'/' + file.key();
            const int pages = pdfInfo(pdf, u"Pages"_s).toInt();
            QCOMPARE(pages, 1 + (file.value().size() + 1) / 2); // the cover, two items a page
            QStringList keys;
            for (auto match = key.globalMatch(pageText(pdf, 2, pages)); match.hasNext();)
                keys << match.next().captured();
            keys.sort();
            QCOMPARE(keys, file.value());
            QCOMPARE(navigation(pdf).outline.size(), 1);
        }
        QCOMPARE(navigation(written->file).outline.size(), expected.size());

        for (WorkItem &item : rows.items)
            item.include = item.sort != 1;
        QVERIFY(runOnce());
        QStringList left = QDir(folder).entryList(QDir::Files);
        left.removeOne(SectionRecordName);
        QStringList wanted = QStringList(expected.keys()).mid(1) + others + QStringList{u"zorbin.pdf"_s};
        wanted.sort();
        left.sort();
        QCOMPARE(left, wanted);
    }

    // For the screen, the pictures are decoded for 150 dpi and stored at JPEG quality 75: the
    // photograph half as large as for print, which Qt stores at its own quality.
    void picturesForTheScreen()
    {
        QList<QStringList> images;
        for (const PdfPictureQuality quality : {PdfPictureQuality::Print, PdfPictureQuality::Screen}) {
            OutputContext out;
            const QString pdf = m_folder.filePath(u"quality%1.pdf"_s.arg(int(quality)));
            QVERIFY(write(out, pdf, itemsWithPictures(Pictures), Rows, Columns, false, quality));
            const QString prefix = m_folder.filePath(u"q%1"_s.arg(int(quality)));
            QCOMPARE(run(u"pdfimages"_s, {u"-j"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, prefix}).first, 0);
            images << QString::fromUtf8(
                          run(u"identify"_s, {u"-format"_s, u"%w %h %Q"_s, prefix + u"-000.jpg"_s}).second)
                          .split(u' ');
        }
        QCOMPARE(images.at(1).at(2), u"75"_s);
        QVERIFY(images.at(0).at(2).toInt() > 75);
        QVERIFY(qAbs(images.at(0).at(1).toInt() - 2 * images.at(1).at(1).toInt()) <= 2);
    }

    // Every face the lines name is there and embedded, and nothing but them and the fallback.
    void fontsAreEmbedded()
    {
        QSet<QString> families;
        const QRegularExpression face(u"^(\\w+\\+)?(LiberationSans|DavidCLM|MiriamCLM|DejaVuSans)"_s);
        for (const QStringList &font : table(u"pdffonts"_s, {m_layout})) {
            // name ... emb sub uni object generation
            QVERIFY2(font.at(font.size() - 5) == "yes"_L1 && face.match(font.first()).hasMatch(),
                     qPrintable(font.first()));
            families << face.match(font.first()).captured(2);
        }
        families.remove(u"DejaVuSans"_s);
        QCOMPARE(families.size(), 3);
    }

    // Every line here is right-aligned: its last word ends within 1 mm of its cell's right edge.
    void rightAlignedLinesEndAtTheCellEdge()
    {
        const QList<Page> pages = pdfWords(m_layout);
        QCOMPARE(pages.size(), m_written.pages);
        int lines = 0;
        for (const Page &page : pages) {
            for (const Line &line : cellLines(page)) {
                const double gap = cellRight(line.constLast()) - line.constLast().xMax;
                QVERIFY2(gap >= 0 && gap <= Millimetre,
                         qPrintable(u"%1 ends %2 mm from its cell's edge"_s.arg(line.constLast().text)
                                        .arg(gap / Millimetre)));
                ++lines;
            }
        }
        QCOMPARE(lines, Items * 4);
    }

    // Each format a line can take (LineFormats.h) as the PDF draws it: one item on a page of one
    // cell, its one line showing its key in that format, read back: the face and its weight as
    // the embedded fonts name them, the size pdftohtml reads (to the point), a slanted text
    // matrix, a line stroked under the text, and where the text stands across the cell.
    void lineFormatsAsDrawn_data() { addCaseRows(LineFormats); }
    void lineFormatsAsDrawn()
    {
        const auto &row = fetchCase(LineFormats);
        OutputContext out;
        CatalogSettings &settings = out.settings;
        settings.rows = settings.columns = 1;
        settings.topPercent = settings.bottomPercent = 0;
        settings.webSections = false;
        settings.lines[std::size_t(row.line)] = {{}, 1, row.format};
        const QString pdf = m_folder.filePath(u"format-%1.pdf"_s.arg(row.line));
        WorkRows rows;
        rows.items << WorkItem{.key = u"אבגד"_s};
        QVERIFY(makeWorkDatabase(pdf + u".db"_s, rows));
        QVERIFY(writePdfCatalog(out.context, {pdf, pdf + u".db"_s, {}}));

        const QString face = QLatin1String(row.face).startsWith("Arial"_L1)
                                 ? u"LiberationSans"_s
                                 : QLatin1String(row.face) + u"CLM"_s;
        for (const QStringList &font : table(u"pdffonts"_s, {pdf}))
            QVERIFY2(font.first().contains(QRegularExpression(u"^(\\w+\\+)?%1(-Medium|-Book)?%2$"_s.arg(
                         face, QLatin1String(row.weight) == "normal"_L1 ? QString() : u"-Bold"_s))),
                     qPrintable(font.first()));
        const QString xml = QString::fromUtf8(
            run(u"pdftohtml"_s, {u"-xml"_s, u"-i"_s, u"-zoom"_s, u"1"_s, u"-stdout"_s, pdf}).second);
        const QRegularExpression size(u"<fontspec [^>]*size=\"(\\d+)\""_s);
        for (auto match = size.globalMatch(xml); match.hasNext();)
            QVERIFY(qAbs(match.next().captured(1).toInt() - row.format.size) <= 1);
        const QString content = QString::fromLatin1(
            run(u"qpdf"_s, {u"--qdf"_s, u"--object-streams=disable"_s, pdf, u"-"_s}).second);
        QCOMPARE(content.contains(QRegularExpression(u"\\b1 0 [1-9.]\\S* -1 \\S+ \\S+ Tm"_s)), row.italic);
        QCOMPARE(content.contains(QRegularExpression(u"\\bl\\s+S\\b"_s)), row.underline);
        // pdftotext may read the key's letters as words of their own.
        const QList<Page> pages = pdfWords(pdf);
        QVERIFY(pages.size() == 1 && !pages[0].isEmpty());
        double left = Width, right = 0;
        for (const Word &word : pages[0])
            left = std::min(left, word.xMin), right = std::max(right, word.xMax);
        const double ends[] = {left - Margin, Width - Margin - right};
        const QString align = qAbs(ends[0] - ends[1]) < 2 ? u"center"_s
                              : ends[0] < ends[1]         ? u"left"_s
                                                          : u"right"_s;
        QCOMPARE(align, QLatin1String(row.align));
    }

    // Hebrew, Latin, numbers, brackets and the currency: the glyphs stand left to right as the
    // bidirectional algorithm orders the logical text, so that a reader reads it in logical order.
    void mixedLinesReadInLogicalOrder_data()
    {
        QTest::addColumn<QString>("logical");
        QTest::newRow("note") << u"מחיר: 1,234.50 ש\"ח (IKEA-200)"_s;
        QTest::newRow("price") << u"מחיר נטו: 1,234.50 ש\"ח"_s;
        QTest::newRow("dollars") << u"מחיר נטו: 20.00 $"_s;
        QTest::newRow("key, markup caption") << u"פריט: IKEA-200"_s;
        QTest::newRow("name") << u"ארון IKEA (לבן) 2 דלתות"_s;
    }
    void mixedLinesReadInLogicalOrder()
    {
        QFETCH(QString, logical);
        const QString expected = visualOrder(logical).remove(u' ');
        QVERIFY(!expected.isEmpty());
        QStringList seen;
        for (const Line &line : cellLines(pdfWords(m_layout).constFirst())) {
            seen << QString();
            for (const Word &word : line)
                seen.last() += word.text;
        }
        QVERIFY2(seen.contains(expected),
                 qPrintable(u"no line reads %1; lines: %2"_s.arg(expected, seen.join(u" | "_s))));
    }

    // The frames whole on the last page, its cells mostly empty: every line of the grid, the
    // outer border too, dark at 49 points along it (rendered at two pixels a point).
    void framesAreDrawnWhole()
    {
        const QString png = m_folder.filePath(u"frames"_s);
        run(u"pdftoppm"_s, u"-r 144 -gray -png -singlefile -f 2 -l 2"_s.split(u' ') << m_layout << png);
        const QImage page(png + u".png"_s);
        QVERIFY(!page.isNull());
        QList<QLineF> lines;
        for (int row = 0; row <= Rows; ++row)
            lines << QLineF(Margin, Top, Width - Margin, Top).translated(0, row * (Bottom - Top) / Rows);
        for (int column = 0; column <= Columns; ++column)
            lines << QLineF(Margin, Top, Margin, Bottom).translated(column * CellWidth, 0);
        for (const QLineF &line : lines) {
            const QPoint across = line.dx() == 0 ? QPoint(1, 0) : QPoint(0, 1);
            for (int i = 1; i < 50; ++i) {
                const QPointF at = line.pointAt(i / 50.0);
                int darkest = 255;
                for (int d = -3; d <= 3; ++d)
                    darkest = std::min(darkest, qGray(page.pixel((at * 2).toPoint() + across * d)));
                QVERIFY2(darkest < 200, qPrintable(u"at %1, %2"_s.arg(at.x()).arg(at.y())));
            }
        }
    }

    // The photograph turned upright and scaled while decoding, the PNG's transparency on white,
    // the broken and the missing file an empty box; each picture decoded and stored once.
    void pictures()
    {
        QCOMPARE(m_written.picturesDecoded, 3);    // the photograph, the PNG, the broken file; each once
        QCOMPARE(m_written.picturesHeldAtMost, 2); // each let go after its last item
        // Four drawn (three items show the photograph), two stored, no transparency left.
        const auto [kinds, objects] = drawnPictures(m_layout);
        QCOMPARE(kinds, QStringList(4, u"image"_s));
        QCOMPARE(objects.size(), 2);

        // Extracted, in the items' order: the photograph upright (its left half blue) and no larger
        // than its box at 300 dpi; the PNG at its own size with its transparent half white.
        const QString prefix = m_folder.filePath(u"x"_s);
        QCOMPARE(run(u"pdfimages"_s, {u"-png"_s, m_layout, prefix}).first, 0);
        const QImage photo(prefix + u"-000.png"_s), flat(prefix + u"-002.png"_s);
        QVERIFY2(photo.width() < photo.height() && photo.height() < 1000,
                 qPrintable(u"%1 x %2"_s.arg(photo.width()).arg(photo.height())));
        QVERIFY(near(photo.pixel(photo.width() / 4, photo.height() / 2), qRgb(0, 0, 255)));
        QVERIFY(near(photo.pixel(photo.width() * 3 / 4, photo.height() / 2), qRgb(255, 0, 0)));
        QCOMPARE(flat.size(), QSize(300, 200));
        QVERIFY(near(flat.pixel(20, 100), qRgb(255, 255, 255)));
        QVERIFY(near(flat.pixel(280, 100), qRgb(0, 192, 0)));
    }

    // The picture beside the lines takes a column at the cell's right, and the lines end left of
    // it; without a picture among the lines, they reach the cell's edge.
    void pictureBesideTheLines_data()
    {
        QTest::addColumn<int>("firstField"); // the name comes second
        QTest::newRow("the picture") << 0;
        QTest::newRow("the key") << 1;
    }
    void pictureBesideTheLines()
    {
        QFETCH(int, firstField);
        OutputContext out;
        out.settings.pictureLocation = PictureLocation::BesideLines;
        out.settings.lines[0].field = firstField;
        out.settings.lines[1].field = 2;
        const QString pdf = m_folder.filePath(u"beside.pdf"_s);
        QVERIFY(write(out, pdf, itemsWithPictures(Pictures), Rows, Columns));
        const QList<Line> lines = cellLines(pdfWords(pdf).constFirst());
        QCOMPARE(lines.size(), Rows * Columns * (firstField == 0 ? 1 : 2));
        for (const Line &line : lines) {
            const double gap = cellRight(line.constLast()) - line.constLast().xMax;
            QVERIFY2(firstField == 0 ? gap > CellWidth / 4 : gap <= Millimetre,
                     qPrintable(line.constLast().text));
        }
    }

    // The picture above three text lines leaves them room: every line stays in its item's cell,
    // a tall photograph too.
    void linesUnderThePictureStayInTheirCell()
    {
        OutputContext out;
        out.settings.lines[0].field = 0;
        for (int line = 1; line <= 3; ++line)
            out.settings.lines[static_cast<std::size_t>(line)].field = 1; // the key
        const QString pdf = m_folder.filePath(u"under.pdf"_s);
        QVERIFY(write(out, pdf, itemsWithPictures(Pictures), Rows, Columns));
        const double cellHeight = (Bottom - Top) / Rows;
        int seen = 0;
        const QList<Page> pages = pdfWords(pdf); // held: the loop reads its first page
        for (const Word &word : pages.constFirst()) {
            if (!word.text.startsWith(u'P'))
                continue;
            const int row = word.text.mid(1).toInt() / Columns;
            QVERIFY2(word.yMin >= Top + row * cellHeight && word.yMax <= Top + (row + 1) * cellHeight,
                     qPrintable(u"%1 at %2 to %3"_s.arg(word.text).arg(word.yMin).arg(word.yMax)));
            ++seen;
        }
        QCOMPARE(seen, Rows * Columns * 3);
    }

    // With the web catalog's address each item's name links to its place there and a QR code beside
    // it, read back from the page drawn at 150 dpi, says the same: the site's page of the item (six
    // items a page, as on the PDF's grid) and its anchor, the key's other characters escaped.
    // Without the address (the layout catalog), neither. The links are appended to the finished
    // file as an update of it, which qpdf reads as a whole file without a fault.
    void itemsLeadToTheWebCatalog()
    {
        OutputContext out;
        out.settings.siteAddress = u" https://shop.example/cat "_s;
        WorkRows rows = itemsWithPictures(Pictures);
        rows.items[1].key = u"K 1/א"_s;
        const QString pdf = m_folder.filePath(u"site.pdf"_s);
        QVERIFY(write(out, pdf, rows, Rows, Columns));
        const QString image = m_folder.filePath(u"site"_s);
        QCOMPARE(run(u"pdftoppm"_s, {u"-r"_s, u"150"_s, u"-png"_s, pdf, image}).first, 0);
        QCOMPARE(run(u"qpdf"_s, {u"--check"_s, pdf}).first, 0);
        const Navigation found = navigation(pdf);
        for (int page = 1; page <= 2; ++page) {
            QStringList expected;
            for (int i = (page - 1) * Rows * Columns; i < std::min<int>(page * Rows * Columns, Items); ++i) {
                const QString key = i == 1 ? u"K_201_2F_D7_90"_s : rows.items[i].key;
                expected << u"https://shop.example/cat/%1#p-%2"_s.arg(
                    page == 1 ? u"index.html"_s : u"page-2.html"_s, key);
            }
            QStringList read =
                QString::fromUtf8(
                    run(u"zbarimg"_s, {u"-q"_s, u"--raw"_s, image + u"-%1.png"_s.arg(page)}).second)
                    .split(u'\n', Qt::SkipEmptyParts);
            QStringList linked;
            for (const QVariant &link : found.links.at(page - 1))
                linked << link.toString();
            for (QStringList *list : {&expected, &read, &linked})
                list->sort();
            QCOMPARE(read, expected);
            QCOMPARE(linked, expected);
        }
        QCOMPARE(navigation(m_layout).links, QList<QVariantList>(m_written.pages));
    }

    // The codes are libqrencode's (QRcode_encodeData at level M), module for module: texts of every
    // length to 300 bytes, of each version's largest length and one byte more, of bytes of every
    // value, and addresses as the catalog prints them; nothing for an empty text or one no version
    // holds.
    void qrCodesAreLibqrencodes()
    {
        QList<QByteArray> texts{"https://shop.example/cat/index.html#p-K_201_2F_D7_90",
                                "https://shop.example.co.il/catalog/page-417.html#p-K0010000"};
        quint32 seed = 7;
        const auto random = [&seed](qsizetype length) {
            QByteArray bytes;
            for (qsizetype i = 0; i < length; ++i) {
                seed = seed * 1664525U + 1013904223U;
                bytes += char(seed >> 24);
            }
            return bytes;
        };
        for (qsizetype length = 1; length <= 300; ++length)
            texts << random(length);
        for (qsizetype largest = 320; largest <= 2332;) {
            texts << random(largest) << random(largest + 1);
            largest += largest < 1000 ? 97 : 331;
        }
        texts << random(2331) << random(2332) << QByteArray();
        for (const QByteArray &text : std::as_const(texts)) {
            const std::unique_ptr<QRcode, decltype(&QRcode_free)> theirs(
                QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char *>(text.data()), 0,
                                  QR_ECLEVEL_M),
                &QRcode_free);
            const std::optional<QrCode> ours = QrCode::encode(text);
            QCOMPARE(ours.has_value(), theirs != nullptr);
            if (!ours)
                continue;
            QCOMPARE(ours->width(), theirs->width);
            for (int y = 0; y < ours->width(); ++y) {
                for (int x = 0; x < ours->width(); ++x)
                    QVERIFY2(ours->isDark(x, y) == ((theirs->data[y * theirs->width + x] & 1) != 0),
                             qPrintable(u"%1 bytes, module %2, %3"_s.arg(text.size()).arg(x).arg(y)));
            }
        }
    }

    // Many distinct pictures, each shown twice, half the catalog apart, so that all are kept at
    // once: every one decoded and stored once, drawn from where it was kept (a cache that moved
    // its pictures as it grew drew freed memory).
    void manyPicturesEachStoredOnce()
    {
        QStringList files;
        for (int i = 0; i < 128; ++i) {
            files << m_folder.filePath(u"many%1.png"_s.arg(i % 64));
            QImage image(40 + i % 64, 30, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i % 64 * 5, 200, 200));
            QVERIFY(i >= 64 || image.save(files.last()));
        }
        OutputContext out;
        const QString pdf = m_folder.filePath(u"many.pdf"_s);
        const Result<PdfWritten> written = write(out, pdf, itemsWithPictures(files), 2, 4);
        QVERIFY(written);
        QCOMPARE(written->picturesDecoded, 64);
        QCOMPARE(written->picturesHeldAtMost, 64);
        const auto [kinds, objects] = drawnPictures(pdf);
        QCOMPARE(kinds.size(), 128);
        QCOMPARE(objects.size(), 64);
    }

    // A stop, while the pages are drawn or while the files are finished, a catalog without items,
    // a file the finishing cannot write and a whole file that cannot take the older one's place
    // keep the older files (the catalog and a section's) as they were and leave nothing else; the
    // catalog takes its place last, so when it cannot, the sections' files are already new (and
    // whole).
    // The record of the section files, which the next run needs to remove those it no longer
    // writes, is part of the run: when it cannot take its place, the run fails and says so.
    void sectionRecordThatCannotBeWrittenFails()
    {
        QTemporaryDir folder;
        test::FaultyFileSystem files;
        files.failingCommits << folder.filePath(SectionRecordName);
        OutputContext out(files);
        const Result<PdfWritten> written =
            write(out, folder.filePath(u"catalog.pdf"_s), itemsWithPictures(Pictures), 1, 1, true);
        QVERIFY(!written);
        QVERIFY2(written.status().description().contains(SectionRecordName),
                 qPrintable(written.status().description()));
    }

    void olderFilesStay_data()
    {
        QTest::addColumn<int>("stopAt"); // the progress point that asks to stop; 0: none, -1: the last
        QTest::addColumn<bool>("items");
        QTest::addColumn<QString>("failing");  // a file that cannot be written
        QTest::addColumn<QString>("unplaced"); // a file whose replacement cannot take its place
        const QString catalog = u"catalog.pdf"_s, section = u"ללא קבוצת מיון.pdf"_s;
        QTest::newRow("stopped on page 5") << 1 << true << QString() << QString();
        QTest::newRow("stopped finishing the files") << -1 << true << QString() << QString();
        QTest::newRow("no items") << 0 << false << QString() << QString();
        QTest::newRow("a section's file cannot be written") << 0 << true << section << QString();
        QTest::newRow("the catalog cannot take its place") << 0 << true << QString() << catalog;
        QTest::newRow("a section's file cannot take its place") << 0 << true << QString() << section;
    }
    void olderFilesStay()
    {
        QFETCH(int, stopAt);
        QFETCH(bool, items);
        QFETCH(QString, failing);
        QFETCH(QString, unplaced);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(u"catalog.pdf"_s),
                      section = folder.filePath(u"ללא קבוצת מיון.pdf"_s);
        WorkRows rows = itemsWithPictures(Pictures);
        for (WorkItem &item : rows.items)
            item.include = items;
        // The run's outcome, its progress points and where it left the bar.
        const auto runOnce = [&](int stopAtPoint) {
            test::FaultyFileSystem files;
            if (!failing.isEmpty())
                files.failingPaths << folder.filePath(failing);
            if (!unplaced.isEmpty())
                files.failingCommits << folder.filePath(unplaced);
            OutputContext out(files);
            int points = 0;
            out.user.onYield = [&] { out.state.stopRequested = ++points == stopAtPoint; };
            const Result<PdfWritten> written = write(out, pdf, rows, 1, 1, true);
            return std::tuple(written, points, out.user.fillWidth);
        };
        if (stopAt < 0) {
            const auto [written, points, bar] = runOnce(0);
            QVERIFY(written);
            stopAt = points;
            QFile::remove(pdf);
            for (const QString &file : written->sectionFiles)
                QFile::remove(file);
            QFile::remove(folder.filePath(SectionRecordName));
        }
        writeFile(pdf, "an older catalog");
        writeFile(section, "an older section");
        const auto [written, points, bar] = runOnce(stopAt);
        const bool fails = !failing.isEmpty() || !unplaced.isEmpty();
        QCOMPARE(bool(written), !fails);
        QVERIFY(written ? written->file.isEmpty() && (written->finish == Finish::Stopped) == (stopAt != 0)
                        : written.status().description().contains(failing + unplaced));
        QCOMPARE(readFile(pdf), QByteArray("an older catalog"));
        if (unplaced == u"catalog.pdf"_s)
            QCOMPARE(pdfInfo(section, u"Pages"_s), u"9"_s); // the cover and an item a page
        else
            QCOMPARE(readFile(section), QByteArray("an older section"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({u"catalog.pdf"_s, u"ללא קבוצת מיון.pdf"_s}));
        QCOMPARE(bar > 0, items); // the bar stays where the run stopped or failed
        Q_UNUSED(points);
    }
};

QTEST_MAIN(PdfTest)

#include "PdfTest.moc"
