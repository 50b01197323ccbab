// The output writers. First each golden case (a folder of golden/ with a settings.ini): pages,
// stylesheet and list byte for byte, written in the temporary folder ROOT (pictures in
// ROOT/pictures, output in ROOT/out), which the settings and expected files write "{root}". A
// case's [Test] section: OnlyWithPic=1 ticks the option, NoItems=1 marks no item for the catalog.
// ZORBIN_UPDATE_GOLDEN=1 rewrites the expected files (review the difference before committing).
// Then names at their edges, progress, stop, sizes past 16 bits, and failures that fail the run
// yet leave whole pages.
#include "model/OptionTable.h"
#include "output/CatalogPages.h"
#include "output/CatalogQuery.h"
#include "output/CatalogRows.h"
#include "output/FileNaming.h"
#include "output/ItemAddress.h"
#include "output/ListPage.h"
#include "output/NameKeys.h"
#include "output/ShownPrice.h"
#include "output/Stylesheet.h"
#include "platform/Paths.h"
#include "platform/ValueFormat.h"
#include "testutil/CaseTable.h"
#include "testutil/DamagedWorkDatabase.h"
#include "testutil/FaultyFileSystem.h"
#include "testutil/LineFormats.h"
#include "testutil/OutputContext.h"
#include "testutil/Platform.h"
#include "testutil/TestFiles.h"
#include "testutil/WorkDatabaseFixture.h"
#include "workdb/HebrewCollation.h"
#include "workdb/SqliteEngine.h"
#include "workdb/WorkDatabase.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace zorbin;

namespace {

const QString Golden = QStringLiteral(ZORBIN_SOURCE_DIR "/tests/output/golden/");
const QString RootMark = u"{root}"_qs;

// The working database of golden/work-database.sql, its pictures under `root`.
Status makeGoldenWorkDatabase(const QString &path, const QString &root, bool noneIncluded)
{
    if (const Status created = createWorkDatabaseAt(localFileSystem(), path); !created)
        return created;
    auto work = WorkDatabase::open(path);
    if (!work)
        return work.status();
    QString script = QString::fromUtf8(test::readFile(Golden + u"work-database.sql"_qs));
    script.replace(RootMark, root)
        .remove(QRegularExpression(u"^--[^\n]*\n"_qs, QRegularExpression::MultilineOption));
    if (noneIncluded)
        script += u"UPDATE tItems SET Include = 0;"_qs;
    for (const QString &statement : script.split(QLatin1Char(';'))) {
        if (statement.trimmed().isEmpty())
            continue;
        if (const WriteOutcome done = work.value()->exec(statement); !done)
            return done.status();
    }
    return Status::ok();
}

// `content` with `root` replaced by the mark. On Windows the program names the files under the
// root with its own separator, "\\": there the paths after the mark are compared with "/".
QByteArray withRootMarked(QByteArray content, const QString &root)
{
    content.replace(root.toUtf8(), RootMark.toUtf8());
    if (!test::OnWindows)
        return content;
    QString text = QString::fromLatin1(content); // byte for byte, whatever the encoding
    static const QRegularExpression underRoot(QRegularExpression::escape(RootMark) + u"[^'\"<> \r\n]*"_qs);
    for (auto match = underRoot.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        text.replace(found.capturedStart(), found.capturedLength(), found.captured().replace(u'\\', u'/'));
    }
    return text.toLatin1();
}

// The files of a folder (top level only) by name, with `root` replaced by the mark.
QMap<QString, QByteArray> filesOf(const QString &folder, const QString &root = {}, const QString &except = {})
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        const QByteArray content = test::readFile(dir.filePath(name));
        if (name != except)
            files.insert(name, root.isEmpty() ? content : withRootMarked(content, root));
    }
    return files;
}

// A working database with `count` items, keys "K0000001" onwards, all in the catalog, each
// showing one of `pictures` in turn ("?" for none).
Status makeItems(const QString &path, int count, const QStringList &pictures = {u"?"_qs})
{
    test::WorkRows rows;
    for (int i = 1; i <= count; ++i) {
        test::WorkItem item{u"K%1"_qs.arg(i, 7, 10, QLatin1Char('0')), u"פריט %1"_qs.arg(i)};
        item.picture = pictures.at(i % pictures.size());
        rows.items << item;
    }
    return test::makeWorkDatabase(path, rows);
}

// The header of a PNG picture of `width` by `height` pixels, which is all a page reads of it.
QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const quint32 side : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += char((side >> shift) & 0xff);
    return header + QByteArray("\x08\x02\0\0\0", 5) + QByteArray(4, '\0');
}

// A stored price as a price line shows it.
struct PriceCase
{
    const char *name;
    QVariant stored;
    const char *rate; // the stored VatRate
    bool vat;
    PriceRounding rounding;
    const char *expected; // as the system's separators write it; "missing" for the missing-price text
    const char *missing = "";
    bool secondLine = false;
};

using R = PriceRounding;
const PriceCase PriceCases[] = {
    {"18 %", 100.0, "18", true, R::None, "118.00"},
    {"17 %", 100.0, "17", true, R::None, "117.00"},
    {"18.5 %", 10.5, "18.5", true, R::None, "12.44"},
    {"0 %", 12.2, "0", true, R::None, "12.20"},
    {"VAT off", 100.0, "18", false, R::None, "100.00"},
    {"a half cent after VAT rounds away from zero", 10.5, "17", true, R::None, "12.29"},
    {"a product a hair below a half cent in binary", 1.15, "50", true, R::None, "1.73"},
    {"below a half cent: no cent", 0.004, "18", false, R::None, "0.00"},
    {"a half cent, the only digit: a cent", 0.005, "18", false, R::None, "0.01"},
    {"below a tenth of a cent", 0.0006, "18", false, R::None, "0.00"},
    {"below a tenth of a cent, up to .90", 0.0004, "18", false, R::UpToNinety, "0.90"},
    {"whole: below a tenth", 0.06, "18", false, R::Whole, "0.00"},
    {"negative, below a half cent: no sign", -0.004, "18", false, R::None, "0.00"},
    {"whole: a half up", 2.5, "18", false, R::Whole, "3.00"},
    {"whole: below a half down", 2.49, "18", false, R::Whole, "2.00"},
    {"whole after VAT", 99.5, "18", true, R::Whole, "117.00"},
    {"up to .90", 14.4378, "18", false, R::UpToNinety, "14.90"},
    {"up to .90 across a whole", 116.9883, "18", false, R::UpToNinety, "117.90"},
    {"already .90", 14.9, "18", false, R::UpToNinety, "14.90"},
    {"a cent above .90", 14.91, "18", false, R::UpToNinety, "15.90"},
    {"a whole amount", 15.0, "18", false, R::UpToNinety, "15.90"},
    {"below one", 0.05, "18", false, R::UpToNinety, "0.90"},
    {".90 after VAT", 10.0, "17", true, R::UpToNinety, "11.90"},
    {"negative: VAT, cents only", -10.0, "18", true, R::UpToNinety, "-11.80"},
    {"negative: a half cent", -10.5, "17", true, R::Whole, "-12.29"},
    {"zero without a text", 0.0, "18", true, R::UpToNinety, "0.00"},
    {"zero with a text", 0.0, "18", true, R::None, "missing", "לפי בקשה"},
    {"missing without a text", QVariant(), "18", true, R::Whole, "0.00"},
    {"missing with a text", QVariant(), "18", true, R::None, "missing", "לפי בקשה"},
    {"very large", 1e20, "18", true, R::None, "118,000,000,000,000,000,000.00"},
    {"fifteen digits", 123456789012.345, "17", true, R::None, "144,444,443,144.44"},
    {"stored as text", QStringLiteral("12.5"), "18", true, R::None, "14.75"},
    {"not a number", QStringLiteral("12a"), "18", true, R::None,
     "fault: הערך \"12a\" במסד הנתונים של הקטלוג אינו מספר."},
    {"an unreadable rate is 18 %", 100.0, "18,5", true, R::None, "118.00"},
    {"the second line's own rules", 10.5, "17", true, R::None, "12.29", "", true},
};

// A whole page: one document, its tables, rows and cells all closed, ending as a page ends.
void verifyWholePage(const QByteArray &page)
{
    QCOMPARE(page.count("<HTML>"), 1);
    QVERIFY(page.endsWith("</table>\r\n</BODY>\r\n</HTML>\r\n"));
    for (const QByteArray element : {"table", "tr", "td"}) {
        qsizetype opened = 0;
        for (qsizetype at = page.indexOf('<' + element); at >= 0; at = page.indexOf('<' + element, at + 1)) {
            const char next = page.at(at + element.size() + 1);
            opened += next == ' ' || next == '>' ? 1 : 0;
        }
        QVERIFY2(opened == page.count("</" + element + '>'), element.constData());
    }
}

} // namespace

class OutputTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_sevenItems;

    static void copyPictures(const QString &to)
    {
        QVERIFY(QDir().mkpath(to));
        const QDir from(Golden + u"pictures"_qs);
        for (const QString &name : from.entryList(QDir::Files))
            QVERIFY(QFile::copy(from.filePath(name), to + QLatin1Char('/') + name));
    }

    // Applies a case's settings as a load from the store does, after giving the source-dependent
    // lists two entries each.
    void loadSettings(const QSettings &ini, CatalogSettings &settings)
    {
        for (ChoiceList *list : settings.sourceLists()) {
            list->clear();
            list->addEntry(u"ראשון"_qs, 0);
            list->addEntry(u"שני"_qs, 2);
        }
        for (const QString &key : ini.allKeys()) {
            const QString value = ini.value(key).toString().replace(RootMark, m_root.path());
            if (key == u"Test/OnlyWithPic"_qs) {
                settings.onlyWithPicture = value == u"1"_qs;
            } else if (key.startsWith(u"Params/"_qs)) {
                const StoredOption *option = findStoredOption(key.mid(7));
                QVERIFY2(option && option->apply(settings, value), qPrintable(key + u'=' + value));
            }
        }
    }

    QString out(const QString &name = {}) const { return m_root.filePath(u"out/"_qs) + name; }

    // Two by two cells showing the name and the key, sorted by key.
    void prepare(test::OutputContext &output, bool filePerPage)
    {
        QVERIFY(QDir(out()).removeRecursively());
        QVERIFY(QDir().mkpath(out(u"images"_qs)));
        output.settings.rows = 2;
        output.settings.columns = 2;
        output.settings.pageSplit = filePerPage ? PageSplit::FilePerPage : PageSplit::OneFile;
        output.settings.sortKey = SortKey::ItemKey;
        output.settings.sortDirection = SortDirection::Ascending;
        output.settings.lines[0].field = 2;
        output.settings.lines[1].field = 1;
    }

    Result<Written> pages(test::OutputContext &output, const QString &db)
    {
        return writeCatalogPages(output.context, out(u"zo"_qs), db, out(u"images"_qs));
    }

    Result<Finish> list(test::OutputContext &output, const QString &db)
    {
        return writeItemList(output.context, out(u"zorbin3.htm"_qs), db, QDate(2024, 3, 5));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(setUpSqliteEngine()); // as the programs do
        // The C locale: "," groups thousands, "." marks decimals, "/" separates the date.
        QLocale::setDefault(QLocale::c());
        QVERIFY(m_root.isValid());
        QVERIFY2(m_root.path().toLatin1() == m_root.path().toUtf8(),
                 "the temporary folder's path must be ASCII");
        copyPictures(m_root.filePath(u"pictures"_qs));
        for (const bool none : {false, true}) {
            const QString db = m_root.filePath(none ? u"no-items.db"_qs : u"items.db"_qs);
            const Status made = makeGoldenWorkDatabase(db, m_root.path(), none);
            QVERIFY2(made.isOk(), qPrintable(made.description()));
        }
        m_sevenItems = m_root.filePath(u"seven.db"_qs);
        QVERIFY(makeItems(m_sevenItems, 7).isOk());
        // Read through the statement, row by row, as a file with an index of its own is read:
        // the rows of the working database's own tables are all read at the start.
        const QString six = m_root.filePath(u"six.db"_qs);
        QVERIFY(makeItems(six, 6).isOk());
        QVERIFY(WorkDatabase::open(six).value()->exec(u"CREATE INDEX ByName ON tItems (ItemName)"_qs));
        const QString badPrice = m_root.filePath(u"bad-price.db"_qs);
        QVERIFY(makeItems(badPrice, 3).isOk());
        QVERIFY(test::replacePriceList(badPrice, u"CREATE TABLE tItemPrice1 AS SELECT 'K0000002' AS ItemKey, "
                                                 u"'$' AS Coin, 'abc' AS Price"_qs)
                    .isOk());
    }

    void catalogFiles_data()
    {
        QTest::addColumn<QString>("caseName");
        const QDir golden(Golden);
        for (const QString &name : golden.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (golden.exists(name + u"/settings.ini"_qs))
                QTest::newRow(qPrintable(name)) << name;
    }

    void catalogFiles()
    {
        QFETCH(QString, caseName);
        const QString caseFolder = Golden + caseName + QLatin1Char('/');
        QVERIFY(QDir(out()).removeRecursively());
        QVERIFY(QDir().mkpath(out(u"images"_qs)));
        test::OutputContext output;
        const QSettings ini(caseFolder + u"settings.ini"_qs, QSettings::IniFormat);
        loadSettings(ini, output.settings);
        const bool noItems = ini.value(u"Test/NoItems"_qs).toBool();
        if (output.settings.pageSplit == PageSplit::FilePerPage)
            copyPictures(out(u"images"_qs));

        const QString db = m_root.filePath(noItems ? u"no-items.db"_qs : u"items.db"_qs);
        const auto first = pages(output, db);
        QVERIFY2(first.isOk(), qPrintable(first.status().description()));
        QCOMPARE(first->file, noItems ? QString() : out(u"zoindex.htm"_qs));
        const Status styled = writeStylesheet(output.context, out(), true);
        QVERIFY2(styled.isOk(), qPrintable(styled.description()));
        const auto listed = list(output, db);
        QVERIFY2(listed.isOk(), qPrintable(listed.status().description()));
        QCOMPARE(output.user.fillWidth, 0);

        const auto produced = filesOf(out(), m_root.path());
        if (qEnvironmentVariableIntValue("ZORBIN_UPDATE_GOLDEN") == 1) {
            for (const QString &name : filesOf(caseFolder, {}, u"settings.ini"_qs).keys())
                QFile::remove(caseFolder + name);
            for (auto it = produced.cbegin(); it != produced.cend(); ++it)
                test::writeFile(caseFolder + it.key(), it.value());
            QSKIP("golden files written");
        }
        const auto expected = filesOf(caseFolder, {}, u"settings.ini"_qs);
        QCOMPARE(produced.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) { // the first line that differs
            const auto actual = produced.value(it.key()).split('\n'), wanted = it.value().split('\n');
            for (qsizetype i = 0; i < qMax(actual.size(), wanted.size()); ++i) {
                QVERIFY2(actual.value(i) == wanted.value(i),
                         qPrintable(u"%1:%2:\n  produced: %3\n  expected: %4"_qs.arg(it.key()).arg(i + 1).arg(
                             QString::fromLatin1(actual.value(i)), QString::fromLatin1(wanted.value(i)))));
            }
        }
    }

    // A stop, a price that is not a number (the schema keeps text out of a price column, a
    // damaged file does not) and a read that fails where the rows end: each leaves whole pages
    // where the writing stood; the failures fail the run.
    void abandonedPagesAreWhole_data()
    {
        QTest::addColumn<bool>("filePerPage");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("failure"); // none: a stop at the first progress point
        QTest::addColumn<QString>("lastPage");
        QTest::addColumn<QByteArray>("lastItem");
        for (const bool filePerPage : {true, false}) {
            const QString second = filePerPage ? u"zo000002.htm"_qs : u"zoindex.htm"_qs;
            QTest::addRow("stop, file per page %d", filePerPage)
                << filePerPage << u"seven.db"_qs << QString() << second << QByteArray("K0000005");
            QTest::addRow("read failure after the last row, file per page %d", filePerPage)
                << filePerPage << u"six.db"_qs << u"interrupted"_qs << second << QByteArray("K0000006");
        }
        QTest::newRow("price not a number")
            << false << u"bad-price.db"_qs << u"abc"_qs << u"zoindex.htm"_qs << QByteArray("K0000002");
    }

    void abandonedPagesAreWhole()
    {
        QFETCH(bool, filePerPage);
        QFETCH(QString, database);
        QFETCH(QString, failure);
        QFETCH(QString, lastPage);
        QFETCH(QByteArray, lastItem);
        test::OutputContext output;
        prepare(output, filePerPage);
        output.settings.lines[2].field = 4;
        const bool interrupted = failure == u"interrupted"_qs;
        output.user.onYield = [&] {
            output.state.stopRequested = failure.isEmpty();
            if (interrupted && output.user.yields == 1)
                test::interruptWorkDatabases();
        };
        const auto first = pages(output, m_root.filePath(database));
        if (failure.isEmpty()) {
            QVERIFY(first.isOk() && first->finish == Finish::Stopped);
            QCOMPARE(first->file, out(u"zoindex.htm"_qs));
            // The bar stays where the writing stopped: 5 of 8 cells.
            QCOMPARE(output.user.widths, (QList<int>{0, 625}));
        } else {
            QVERIFY(!first.isOk());
            QVERIFY2(first.status().description().contains(failure),
                     qPrintable(first.status().description()));
        }
        const QByteArray page = test::readFile(out(lastPage));
        QVERIFY(page.contains(lastItem));
        QVERIFY(!page.contains(lastItem.chopped(1) + char(lastItem.back() + 1)));
        verifyWholePage(page);
        verifyWholePage(test::readFile(out(u"zoindex.htm"_qs)));
        QVERIFY(!QFile::exists(out(u"zo000003.htm"_qs)));
        if (interrupted) { // the list fails the read after its sixth and last row
            output.user.yields = 0;
            output.user.onYield = [&output] {
                if (output.user.yields == 6)
                    test::interruptWorkDatabases();
            };
            QVERIFY(!list(output, m_root.filePath(database)).isOk());
            const QByteArray listed = test::readFile(out(u"zorbin3.htm"_qs));
            QVERIFY(listed.contains("K0000006"));
            verifyWholePage(listed);
        }
    }

    // Pages made on two threads (from rows taken whole) are those made in turn (from rows that a
    // statement gives one by one), byte for byte, with the same progress: whole, or stopped at
    // the first, a middle or the last progress point, each page left whole. The pictures, shared
    // by items on several pages and some missing, are sized as each thread meets them.
    void pagesOnTwoThreadsAreThoseMadeInTurn()
    {
        const QString whole = m_root.filePath(u"sixty.db"_qs),
                      inTurn = m_root.filePath(u"sixty-in-turn.db"_qs);
        const QStringList pictures{u"a.png"_qs,       u"b.png"_qs, u"?"_qs,       u"wide.png"_qs,
                                   u"missing.png"_qs, u"c.png"_qs, u"tall.png"_qs};
        const std::pair<const char *, QSize> sizes[] = {{"a.png", {10, 20}},
                                                        {"b.png", {30, 30}},
                                                        {"wide.png", {400, 50}},
                                                        {"c.png", {1, 1}},
                                                        {"tall.png", {60, 900}}};
        for (const QString &db : {whole, inTurn})
            QVERIFY(makeItems(db, 61, pictures).isOk());
        QVERIFY(WorkDatabase::open(inTurn).value()->exec(u"CREATE INDEX ByName ON tItems (ItemName)"_qs));
        for (const int stopAt : {0, 1, 6, 12}) { // 61 items on 16 pages of 4 cells: 12 progress points
            QMap<QString, QByteArray> files[2];
            QList<int> widths[2];
            for (const int side : {0, 1}) {
                test::OutputContext output;
                prepare(output, true);
                output.settings.lines[2].field = PictureField;
                output.settings.pictureWidth = 100;
                output.settings.pictureHeight = 80;
                for (const auto &[name, size] : sizes)
                    test::writeFile(out(u"images/"_qs + QLatin1String(name)),
                                    pngHeader(quint32(size.width()), quint32(size.height())));
                output.user.onYield = [&] { output.state.stopRequested = output.user.yields == stopAt; };
                const auto first = pages(output, side == 0 ? whole : inTurn);
                QVERIFY(first.isOk() && (first->finish == Finish::Stopped) == (stopAt > 0));
                files[side] = filesOf(out());
                widths[side] = output.user.widths;
                for (const QByteArray &page : std::as_const(files[side]))
                    verifyWholePage(page);
            }
            QCOMPARE(files[0].size(), stopAt == 0 ? 16 : (stopAt * 5 + 3) / 4);
            QCOMPARE(files[0], files[1]);
            if (stopAt > 0)
                continue;
            QByteArray shown;
            for (const QByteArray &page : std::as_const(files[0]))
                shown += page;
            for (const char *element : {"a.png' border=0 width=10 height=20>", "missing.png' border=0>",
                                        "wide.png' border=0 width=100 height=12>"})
                QVERIFY2(shown.contains(element), element);
            QCOMPARE(widths[0], widths[1]);
        }
    }

    // The rows are the statement's rows as Qt's driver reads them, whether they are taken from
    // the working database's own tables or the statement runs (an index added to tItems): the
    // same columns, values and order for every sort and direction and every looked-up column,
    // with names that tie or lack, keys that differ in letter case from the tables' keys, prices
    // and notes of no item, texts of one to four bytes a character. Rows kept by one reader for
    // the next are the same rows.
    void rowsAreTheStatementsRows()
    {
        const QString db = m_root.filePath(u"rows.db"_qs);
        test::WorkRows rows;
        const char *names[] = {"Bet", "bet", nullptr, "א", "ב", "בָּ", "ספך", "ספכ", "Alpha", "alpha", "ב"};
        for (int i = 0; i < 11; ++i)
            rows.items << test::WorkItem{u"k%1"_qs.arg(i),
                                         names[i] ? QVariant(QString::fromUtf8(names[i])) : QVariant(),
                                         i % 4 == 3 ? QVariant() : QVariant(i % 3),
                                         {},
                                         i % 2 == 0 ? u"u"_qs : u"יח\U0001F600"_qs,
                                         i * 1.5,
                                         u"$"_qs,
                                         i % 4 == 0 ? u"?"_qs : u"p%1"_qs.arg(i % 3),
                                         i != 5};
        rows.other[u"tItemPrice1"_qs] = {{u"K1"_qs, u"$"_qs, 2.5},
                                         {u"k4"_qs, QVariant(), QVariant()},
                                         {u"zz"_qs, u"$"_qs, 3.0},
                                         {u"K9"_qs, u"€"_qs, 4.0}};
        rows.other[u"tExtraNote2"_qs] = {
            {u"k10"_qs, u"n\U0001F600ש"_qs}, {u"K2"_qs, QVariant()}, {u"a"_qs, u"x"_qs}};
        rows.other[u"tItemSort"_qs] = {{1, u"one"_qs}, {2, QVariant()}};
        QVERIFY(test::makeWorkDatabase(db, rows).isOk());
        for (const bool ownTables : {true, false}) {
            if (!ownTables)
                QVERIFY(WorkDatabase::open(db).value()->exec(u"CREATE INDEX ByName ON tItems (ItemName)"_qs));
            for (int order = 0; order < 12; ++order) {
                test::OutputContext output;
                CatalogSettings &settings = output.settings;
                settings.sortKey = static_cast<SortKey>(order % 3);
                settings.sortDirection =
                    order / 3 == 3 ? std::nullopt : std::optional(SortDirection(order / 3 % 2));
                settings.onlyWithPicture = order % 2 == 1;
                for (ChoiceList *list : {&settings.priceList1, &settings.priceList2}) {
                    list->addEntry(u"a"_qs, 0);
                    list->addEntry(u"b"_qs, 1);
                    list->setCurrentIndex(list == &settings.priceList1 ? 1 : 0);
                }
                for (const int field : {0, 3, 4, 5, 6, 7, 8})
                    settings.lines[static_cast<std::size_t>(field)].field = field;
                const auto work = WorkDatabase::open(db);
                auto expected = work.value()->select(buildCatalogStatement(settings));
                auto read = CatalogRows::open(db, settings);
                // Rows that an earlier reader (the picture copying) left for this one, and rows
                // taken ahead of their first reader (only where they can be taken whole).
                KeptCatalogRows kept, ahead;
                QVERIFY(CatalogRows::open(db, settings, &kept));
                auto pictures = CatalogRows::open(db, settings, &kept);
                QVERIFY(CatalogRows::takeAhead(db, settings, ahead));
                QCOMPARE(ahead.isEmpty(), !ownTables);
                auto taken = CatalogRows::open(db, settings, &ahead);
                QVERIFY(expected && read && pictures && taken);
                const int picture = pictures.value()->column(u"itempic"_qs);
                long long count = 0;
                while (expected->next()) {
                    QVERIFY(read.value()->next() && pictures.value()->next() && taken.value()->next());
                    ++count;
                    for (int i = 0; i < expected->record().count(); ++i) {
                        const QVariant want = expected->value(i), got = read.value()->value(i);
                        QCOMPARE(read.value()->column(expected->record().fieldName(i)), i);
                        QCOMPARE(got.isNull(), want.isNull());
                        QCOMPARE(got.typeId(), want.typeId());
                        QCOMPARE(got, want);
                        QCOMPARE(read.value()->text(i), want.toString());
                    }
                    QCOMPARE(pictures.value()->text(picture), expected->value(u"ItemPic"_qs).toString());
                    for (int i = 0; i < expected->record().count(); ++i)
                        QCOMPARE(taken.value()->value(i), expected->value(i));
                }
                QVERIFY(!read.value()->next() && read.value()->status() && !pictures.value()->next() &&
                        !taken.value()->next());
                QCOMPARE(read.value()->count(), count);
                QVERIFY(count > 4);
            }
        }
    }

    // Names sorted by their keys as the collation orders them, ties and rows without a name
    // (first) in the order added, for as many rows as fill the flags' storage exactly and across
    // the blocks in which the two threads make keys; without the second thread, and with it
    // started before the names are added or after; blocks enough to be merged on two threads.
    void nameKeysSortAsTheCollationDoes()
    {
        const HebrewCollator collator;
        const QList<QByteArray> names = {"ב", "a", "B", "b", "", "א", "a-", "ך"};
        for (const std::size_t count : {0, 1, 64, 2048, 2049, 4100, 12300}) {
            for (const int second : {0, 1, 2}) { // none, started first, started last
                NameKeys keys;
                if (second == 1)
                    keys.start();
                std::vector<std::uint32_t> rows;
                for (std::uint32_t row = 0; row < count; ++row) {
                    if (row % 9 == 8)
                        keys.addNone();
                    else
                        keys.add(names[row % 9]);
                    rows.push_back(row);
                }
                if (second == 2)
                    keys.start();
                keys.finish(collator);
                for (const bool descending : {false, true}) {
                    const std::vector<std::uint32_t> sorted = keys.sorted(descending);
                    std::vector<std::uint32_t> expected = rows;
                    std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
                        const auto order = [&](std::uint32_t x, std::uint32_t y) {
                            if (x % 9 == 8 || y % 9 == 8)
                                return int(y % 9 == 8) - int(x % 9 == 8);
                            return collator.compare(names[x % 9], names[y % 9]);
                        };
                        return descending ? order(b, a) < 0 : order(a, b) < 0;
                    });
                    QVERIFY2(sorted == expected, qPrintable(u"%1 rows"_qs.arg(count)));
                }
            }
        }
    }

    // The rows that the picture copying leaves for the pages, or that were taken ahead of both,
    // serve them only while the file is as it was: a change in between is read.
    void keptRowsFollowTheFile_data()
    {
        QTest::addColumn<bool>("ahead");
        QTest::newRow("left by a reader") << false;
        QTest::newRow("taken ahead") << true;
    }

    void keptRowsFollowTheFile()
    {
        QFETCH(bool, ahead);
        const QString db = m_root.filePath(u"kept.db"_qs);
        QVERIFY(makeItems(db, 3).isOk());
        test::OutputContext output;
        prepare(output, true);
        KeptCatalogRows kept;
        QVERIFY(kept.isEmpty());
        QVERIFY(ahead ? CatalogRows::takeAhead(db, output.settings, kept).isOk()
                      : CatalogRows::open(db, output.settings, &kept).isOk());
        QVERIFY(!kept.isEmpty());
        QVERIFY(WorkDatabase::open(db).value()->exec(u"UPDATE tItems SET ItemName = 'x'"_qs));
        auto rows = CatalogRows::open(db, output.settings, &kept);
        QVERIFY(rows && rows.value()->next());
        QCOMPARE(rows.value()->text(rows.value()->column(u"ItemName"_qs)), u"x"_qs);
    }

    void noSixteenBitLimits()
    {
        // 32,768 pages of one cell, and a page of 200 x 200 cells: both past 16-bit numbers.
        const QString many = m_root.filePath(u"many.db"_qs);
        const Status made = makeItems(many, 32768);
        QVERIFY2(made.isOk(), qPrintable(made.description()));
        test::OutputContext output;
        prepare(output, false);
        output.settings.rows = 1;
        output.settings.columns = 1;
        output.settings.bottomPercent = 5;
        QVERIFY(pages(output, many).isOk());
        const QByteArray page = test::readFile(out(u"zoindex.htm"_qs));
        QCOMPARE(page.count("<table height='100%' width='100%'>"), 32768);
        QVERIFY(page.contains("K0032768"));
        QCOMPARE(output.user.widths.size(), 32768 / 5 + 2);

        test::OutputContext large;
        prepare(large, true);
        large.settings.rows = 200;
        large.settings.columns = 200;
        QVERIFY(pages(large, m_sevenItems).isOk());
        QCOMPARE(test::readFile(out(u"zoindex.htm"_qs)).count("<td class=D1>"), 40000);
        QCOMPARE(large.user.widths.size(), 40000 / 5 + 2);
    }

    void failuresBeforeAnyPage()
    {
        test::OutputContext output;
        prepare(output, true);
        const QString none = m_root.filePath(u"none.db"_qs);
        QVERIFY(!pages(output, none).isOk());
        QVERIFY(!list(output, none).isOk());
        QVERIFY(QDir(out()).entryList(QDir::Files).isEmpty());
    }

    // A page a cell each: the pages before the one that cannot be written are whole, and none
    // after it is written.
    void pageThatCannotBeWrittenFails_data()
    {
        QTest::addColumn<int>("failing");
        QTest::newRow("the first") << 1;
        QTest::newRow("the third") << 3;
        QTest::newRow("the last") << 7;
    }

    void pageThatCannotBeWrittenFails()
    {
        QFETCH(int, failing);
        test::FaultyFileSystem files;
        test::OutputContext output(files);
        prepare(output, true);
        output.settings.rows = output.settings.columns = 1;
        const QString failingPage = catalogPageFileName(out(u"zo"_qs), failing);
        files.failingPaths << failingPage;
        const auto first = pages(output, m_sevenItems);
        QVERIFY(!first.isOk());
        QVERIFY(first.status().description().contains(failingPage));
        for (int page = 1; page <= 7; ++page) {
            const QString name = catalogPageFileName(out(u"zo"_qs), page);
            QCOMPARE(QFileInfo::exists(name), page < failing);
            if (page < failing)
                verifyWholePage(test::readFile(name));
        }
    }

    void listStopsAsAWholePage()
    {
        test::OutputContext output;
        prepare(output, false);
        output.user.onYield = [&output] {
            if (output.user.yields == 3)
                output.state.stopRequested = true;
        };
        QVERIFY(list(output, m_sevenItems).isOk());
        const QByteArray content = test::readFile(out(u"zorbin3.htm"_qs));
        QCOMPARE(content.count("  <tr bgcolor='#FFFFFF' align='right'>"), 3);
        QVERIFY(content.endsWith("    <td>K0000003</td>\r\n  </tr>\r\n</table>\r\n</BODY>\r\n</HTML>\r\n"));
        QCOMPARE(output.user.widths, (QList<int>{0, 143, 286, 429, 0}));
    }

    // Page numbers past 16 bits; the name in the images folder: what follows the platform's
    // separator, and only that (on Windows "/" separates too; elsewhere "\\" is a character).
    void fileNames()
    {
        QCOMPARE(catalogPageFileName(u"/out/zo"_qs, 32768), u"/out/zo032768.htm"_qs);
        QCOMPARE(catalogPageFileName(u"/out/zo"_qs, 1234567), u"/out/zo1234567.htm"_qs);
        const QString s = pathSeparator();
        const QString images = u"images"_qs + s;
        QCOMPARE(copiedPictureFile(u"images"_qs, s + u"pics"_qs + s + u"A12.JPG"_qs), images + u"A12.JPG"_qs);
        QCOMPARE(copiedPictureFile(u"images"_qs, u"A12.JPG"_qs), images + u"A12.JPG"_qs);
        QCOMPARE(copiedPictureFile(u"images"_qs, u"photos"_qs + s), images);
        QCOMPARE(copiedPictureFile(u"images"_qs, u"x:A.JPG"_qs), images + u"x:A.JPG"_qs);
        if (test::OnWindows) {
            QCOMPARE(copiedPictureFile(u"images"_qs, u"d:/pics/b.png"_qs), images + u"b.png"_qs);
            QCOMPARE(copiedPictureFile(u"images"_qs, u"d:\\pics/sub\\b.png"_qs), images + u"b.png"_qs);
        } else {
            QCOMPARE(copiedPictureFile(u"images"_qs, u"a\\b.png"_qs), images + u"a\\b.png"_qs);
        }
        QCOMPARE(copiedPictureFile(u"images"_qs, QString()), QString());
    }

    // Letters alef to tav; points, maqaf, geresh and ligatures are no letters.
    void hebrew()
    {
        QVERIFY(hasHebrew(u"x\u05D0"_qs));
        QVERIFY(hasHebrew(u"\u05EA"_qs));
        for (const QString &text : {QString(), u"Bolt M8 100"_qs, u"\u05B0\u05B8\u05BC\u05C7"_qs,
                                    u"\u05BE\u05F3\u05F4\u05F0"_qs, u"\u05CF\u05EB"_qs})
            QVERIFY2(!hasHebrew(text), qPrintable(text));
    }

    // A file path is percent-encoded where a URL would read it otherwise; a URL is only escaped.
    void fileReferences_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("url marks") << u"/p/50% #2?.png"_qs << u"/p/50%25 %232%3F.png"_qs;
        QTest::newRow("markup") << u"/p/<b>\".png"_qs << u"/p/&lt;b&gt;&quot;.png"_qs;
        QTest::newRow("hebrew and windows path stay")
            << u"c:\\תמונות\\כיסא.png"_qs << u"c:\\תמונות\\כיסא.png"_qs;
        QTest::newRow("a URL keeps its query and fragment")
            << u"http://host/p.php?id=5&s=1#x"_qs << u"http://host/p.php?id=5&amp;s=1#x"_qs;
        QTest::newRow("a URL keeps its percent codes")
            << u"https://cdn.example/l'or%20a.png"_qs << u"https://cdn.example/l&#39;or%20a.png"_qs;
        QTest::newRow("a colon alone is no scheme") << u"/p/a:b?.png"_qs << u"/p/a:b%3F.png"_qs;
    }

    void fileReferences()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(attributeFileReference(path), expected);
    }

    // The price a shop means: VAT added in decimal and rounded once, as each price line says.
    void shownPrices_data() { test::addCaseRows(PriceCases); }
    void shownPrices()
    {
        const PriceCase &c = test::fetchCase(PriceCases);
        CatalogSettings settings;
        settings.vatRate = QString::fromUtf8(c.rate);
        settings.missingPriceText = QString::fromUtf8(c.missing);
        settings.priceVat1 = c.vat;
        settings.priceRounding1 = c.rounding;
        settings.priceVat2 = !c.vat; // the other line's rules are its own
        settings.priceRounding2 = PriceRounding::Whole;
        const CatalogField &field = catalogField(c.secondLine ? 5 : 4);
        if (c.secondLine) {
            std::swap(settings.priceVat1, settings.priceVat2);
            std::swap(settings.priceRounding1, settings.priceRounding2);
        }
        const Result<ShownPrice> price = PriceRules(settings).shown(field, c.stored);
        QString shown;
        if (!price)
            shown = u"fault: "_qs + price.status().description();
        else if (!price->amount)
            shown = u"missing"_qs;
        else
            shown = formatAmount(*price->amount, Separators::ofSystem());
        QCOMPARE(shown, QString::fromUtf8(c.expected));
    }

    // The web catalog's item anchors and addresses, as the site and other outputs point at them.
    void itemAddresses()
    {
        QCOMPARE(itemAnchor(u"B-0009.a"_qs), u"p-B-0009.a"_qs);
        // The ends of the ranges kept, their neighbours escaped.
        QCOMPARE(itemAnchor(u"azAZ09"_qs), u"p-azAZ09"_qs);
        QCOMPARE(itemAnchor(u"`{@[/:"_qs), u"p-_60_7B_40_5B_2F_3A"_qs);
        QCOMPARE(itemAnchor(u"K 1/_#"_qs), u"p-K_201_2F_5F_23"_qs);
        QCOMPARE(itemAnchor(u"כ1"_qs), u"p-_D7_9B1"_qs);
        QCOMPARE(itemAnchor(QString()), u"p-"_qs);
        QCOMPARE(itemAddress(u"https://shop.example/catalog"_qs, 3, u"A 1"_qs),
                 u"https://shop.example/catalog/page-3.html#p-A_201"_qs);
        QCOMPARE(itemAddress(u" https://shop.example/ "_qs, 1, u"A"_qs),
                 u"https://shop.example/index.html#p-A"_qs);
        QCOMPARE(itemAddress(QString(), 1, u"A"_qs), QString());
    }

    // A run replaces the stylesheet a run before it wrote; asked to keep one, it keeps it.
    void stylesheetIsReplacedOnlyWhenAsked()
    {
        test::OutputContext output;
        const QString css = m_root.filePath(u"tarnik.css"_qs);
        test::writeFile(css, "kept");
        QVERIFY(writeStylesheet(output.context, m_root.path(), false).isOk());
        QCOMPARE(test::readFile(css), QByteArray("kept"));
        QVERIFY(writeStylesheet(output.context, m_root.path(), true).isOk());
        QVERIFY(test::readFile(css).contains("height:"));
    }

    // Each format a line can take (LineFormats.h) as the classic stylesheet writes its rule; a
    // byte the editor does not offer writes the first word.
    void lineFormatsInTheStylesheet_data() { test::addCaseRows(test::LineFormats); }
    void lineFormatsInTheStylesheet()
    {
        const auto &row = test::fetchCase(test::LineFormats);
        test::OutputContext output;
        CellLine &line = output.settings.lines[std::size_t(row.line)];
        line.field = 1;
        line.format = row.format;
        QVERIFY(writeStylesheet(output.context, m_root.path(), true).isOk());
        const QString css = QString::fromLatin1(test::readFile(m_root.filePath(u"tarnik.css"_qs)));
        // The rule's declarations, which may run over two lines; CSS reads its words in any case.
        QMap<QString, QString> declared;
        for (const QString &declaration :
             css.section(u".L%1 {"_qs.arg(row.line), 1).section(u'}', 0, 0).split(u';', Qt::SkipEmptyParts))
            declared.insert(declaration.section(u':', 0, 0).trimmed(),
                            declaration.section(u':', 1).trimmed().toLower());
        QMap<QString, QString> expected = {{u"font-family"_qs, QString::fromLatin1(row.face).toLower()},
                                           {u"font-weight"_qs, QString::fromLatin1(row.weight)},
                                           {u"font-size"_qs, u"%1pt"_qs.arg(row.format.size)},
                                           {u"text-align"_qs, QString::fromLatin1(row.align)},
                                           {u"color"_qs, u"black"_qs}};
        if (row.italic)
            expected.insert(u"font-style"_qs, u"italic"_qs);
        if (row.underline)
            expected.insert(u"text-decoration"_qs, u"underline"_qs);
        QCOMPARE(declared, expected);
    }
};

QTEST_GUILESS_MAIN(OutputTest)
#include "OutputTest.moc"
