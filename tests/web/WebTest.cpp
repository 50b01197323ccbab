// The web catalog: thumbnails and their cache, the item spool, and whole runs of the site writer on
// a small working database: what the pages hold and refer to, what a stop, a failure, no items leave.
#include "output/ItemAddress.h"
#include "testutil/CaseTable.h"
#include "testutil/FaultyFileSystem.h"
#include "testutil/OutputContext.h"
#include "testutil/Pictures.h"
#include "testutil/TestFiles.h"
#include "testutil/WorkDatabaseFixture.h"
#include "web/CatalogSite.h"
#include "web/ItemSpool.h"
#include "web/SiteNames.h"
#include "web/ThumbnailImages.h"
#include "web/ThumbnailStore.h"
#include "workdb/SqliteEngine.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace zorbin;
using namespace zorbin::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QSize Box(120, 90);

// Two items a page: the picture, the name, the key and the price, in the order of the keys.
struct SiteRun : test::OutputContext
{
    explicit SiteRun(FileSystem &files = localFileSystem()) : OutputContext(files)
    {
        settings.rows = 1;
        settings.columns = 2;
        for (std::size_t line = 0; const int field : {0, 2, 1, 4})
            settings.lines[line++].field = field;
        settings.priceList1.setCurrentIndex(settings.priceList1.addEntry(u"מחיר"_s, 0));
    }
};

// Every file under the folder by its path inside it, with its bytes; but the thumbnails' cache
// record, which may list its entries in any order.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), test::readFile(path));
    }
    files.remove(u"pictures/thumbnails.txt"_s);
    return files;
}

// The catalog's name and description as the web catalog's first page shows them (in the page's
// own escaping), from the top titles, which the HTML catalog takes as markup, and the site's
// description: the markup dropped, character references read, one that names no character kept.
const struct
{
    const char *name, *topTitle, *topTitle2, *siteDescription;
    const char *title, *description;
} Names[] = {
    {"plain", "כלי בית", "", "", "כלי בית", "כלי בית"},
    {"markup dropped, blanks joined", "<b>כלי</b>\n  <i>בית</i>", "", "", "כלי בית", "כלי בית"},
    {"named references", "A &amp; B &lt;C&gt; &quot;D&quot; &apos;E&apos;", "", "",
     "A &amp; B &lt;C&gt; &quot;D&quot; &#39;E&#39;", "A &amp; B &lt;C&gt; &quot;D&quot; &#39;E&#39;"},
    {"a blank, a soft hyphen, direction marks", "a&nbsp;b&shy;c&rlm;&lrm;", "", "", "a bc\u200F\u200E",
     "a bc\u200F\u200E"},
    {"numbers, decimal and hexadecimal", "&#1488;&#x5D1;&#X5D2;", "", "", "אבג", "אבג"},
    {"the first and the last characters, around the surrogates", "&#1;&#xD7FF;&#xE000;&#x10FFFF;", "", "",
     "\u0001\uD7FF\uE000\U0010FFFF", "\u0001\uD7FF\uE000\U0010FFFF"},
    {"numbers of no character kept", "&#0; &#xD800; &#xDFFF; &#x110000;", "", "",
     "&amp;#0; &amp;#xD800; &amp;#xDFFF; &amp;#x110000;",
     "&amp;#0; &amp;#xD800; &amp;#xDFFF; &amp;#x110000;"},
    {"an unknown name kept", "&copy; 2024", "", "", "&amp;copy; 2024", "&amp;copy; 2024"},
    {"markup alone: the catalog's own name", "<br>", "", "", "קטלוג מוצרים", "קטלוג מוצרים"},
    {"the second title joins the description", "כלי בית", "<i>מבצע</i> &amp; הנחות", "", "כלי בית",
     "כלי בית - מבצע &amp; הנחות"},
    {"the site's description first", "כלי בית", "מבצע", "  כל  מה שצריך ", "כלי בית", "כל מה שצריך"},
};

} // namespace

class WebTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;

    QString site() const { return m_dir.filePath(u"site"_s); }

    Result<SiteWritten> write(SiteRun &run, bool sections = true, const QString &db = {})
    {
        return writeWebCatalog(run.context, SiteRequest{site(), db.isEmpty() ? m_db : db, sections});
    }

private Q_SLOTS:
    // Five items in two sort groups and none, with marks in their names, and pictures that
    // exist, are missing, or are not named.
    void initTestCase()
    {
        QVERIFY(setUpSqliteEngine()); // as the programs do
        const QString photo = m_dir.filePath(u"photo.jpg"_s);
        test::writeFile(photo, halves({640, 480}));
        test::WorkRows rows;
        const auto item = [&](const char *key, const QString &name, QVariant sort, QVariant picture) {
            rows.items << test::WorkItem{QLatin1String(key), name, sort, {}, {}, 1234.5, u"ש\"ח"_s, picture};
        };
        item("K1", u"כיסא <b>&\"'"_s, 2, photo);
        item("K2", u"Lamp 😀 灯"_s, 1, m_dir.filePath(u"missing.jpg"_s));
        item("K3", u"שולחן"_s, {}, u"?"_s);
        item("K4", u"ארון"_s, 2, photo);
        item("K5", u"מדף"_s, 1, {});
        rows.other[u"tItemSort"_s] = {{1, u"ריהוט"_s}, {2, QVariant()}};
        m_db = m_dir.filePath(u"work.db"_s);
        const Status made = test::makeWorkDatabase(m_db, rows);
        QVERIFY2(made, qPrintable(made.description()));
    }

    // Fitted into the box and into twice the box, never enlarged, turned upright as its EXIF
    // orientation says, transparent parts on white.
    void thumbnails_data()
    {
        QImage clear(40, 30, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QSize>("single");
        QTest::addColumn<QSize>("twice"); // empty: no 2x thumbnail
        QTest::addColumn<QRgb>("corner"); // at the bottom left
        QTest::newRow("camera picture") << halves({1600, 1200}) << Box << Box * 2 << red;
        QTest::newRow("tall") << halves({400, 1200}) << QSize(30, 90) << QSize(60, 180) << red;
        QTest::newRow("between box and twice")
            << halves({200, 100}, "PNG") << QSize(120, 60) << QSize(200, 100) << red;
        QTest::newRow("within the box") << halves({100, 50}, "PNG") << QSize(100, 50) << QSize() << red;
        // A quarter turn clockwise brings the left half to the top, the right to the bottom.
        QTest::newRow("EXIF orientation") << turned({600, 400}) << QSize(60, 90) << QSize(120, 180) << blue;
        QTest::newRow("transparent") << encoded(clear, "PNG") << QSize(40, 30) << QSize() << white;
    }
    void thumbnails()
    {
        QFETCH(QByteArray, picture);
        QFETCH(QSize, single);
        QFETCH(QSize, twice);
        QFETCH(QRgb, corner);
        const auto made = makeThumbnailImages(picture, Box);
        QVERIFY(made);
        QCOMPARE(made->single.size(), single);
        QCOMPARE(made->twice.isNull() ? QSize() : made->twice.size(), twice);
        const QRgb seen = made->single.pixel(2, single.height() - 3); // each channel taken as off or on
        QCOMPARE(qRgb(qRed(seen) / 128 * 255, qGreen(seen) / 128 * 255, qBlue(seen) / 128 * 255), corner);
    }

    // The cache: a second run decodes nothing; a changed picture gets a new name, and the old
    // thumbnails go when nothing uses them; a picture that is not one gets the placeholder.
    void cacheAcrossRuns()
    {
        QTemporaryDir dir;
        const QStringList pictures = {dir.filePath(u"photo.jpg"_s), dir.filePath(u"drawing.png"_s),
                                      dir.filePath(u"broken.jpg"_s)};
        test::writeFile(pictures[0], halves({800, 600}));
        test::writeFile(pictures[1], halves({100, 80}, "PNG"));
        test::writeFile(pictures[2], "not a picture");
        const QString site = dir.path() + u'/';
        int decoded = -1;
        const auto run = [&] {
            auto store = ThumbnailStore::open(localFileSystem(), site);
            QList<Thumbnail> made;
            for (const QString &picture : pictures) {
                const auto thumbnail = store.value()->thumbnailOf(picture, Box);
                made << (thumbnail ? thumbnail.value() : Thumbnail());
            }
            decoded = store.value()->decoded();
            return store.value()->removeUnused() && store.value()->saveRecord(false) ? made
                                                                                     : QList<Thumbnail>();
        };
        const QList<Thumbnail> first = run();
        QCOMPARE(decoded, 3);
        QCOMPARE(first[0].size, Box);
        QVERIFY(test::readFile(site + first[0].twiceFile).contains("\xFF\xC2")); // progressive
        QCOMPARE(first[2], (Thumbnail{u"pictures/placeholder.svg"_s, QString(), Box}));
        QCOMPARE(run(), first);
        QCOMPARE(decoded, 0);
        // A run that stopped after the first picture keeps the others in the record.
        auto stopped = ThumbnailStore::open(localFileSystem(), site);
        QVERIFY(stopped.value()->thumbnailOf(pictures[0], Box) && stopped.value()->saveRecord(true));
        QCOMPARE(run(), first);
        QCOMPARE(decoded, 0);
        // Thumbnails whose files went are made again: one's 2x file, the other's only file.
        QVERIFY(first[1].twiceFile.isEmpty());
        QVERIFY(QFile::remove(site + first[0].twiceFile) && QFile::remove(site + first[1].file));
        QCOMPARE(run(), first);
        QCOMPARE(decoded, 2);
        QVERIFY(QFile::exists(site + first[0].twiceFile) && QFile::exists(site + first[1].file));

        test::writeFile(pictures[0], halves({600, 800}));
        QFile(pictures[0])
            .setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
        const QList<Thumbnail> changed = run();
        QCOMPARE(decoded, 1);
        QVERIFY(changed[0].file != first[0].file);
        QCOMPARE(changed[0].size, QSize(68, 90));
        QVERIFY(!QFile::exists(site + first[0].file) && !QFile::exists(site + first[0].twiceFile));
        QVERIFY(QFile::exists(site + changed[0].file) && QFile::exists(site + changed[1].file));
    }

    // Enough records in three streams to fill blocks and pass the limit of waiting records,
    // read back two streams alternately, then the third.
    void spoolReadsEachStreamInOrder()
    {
        auto spool = ItemSpool::create(m_dir.filePath(u"test.spool"_s));
        QVERIFY(spool);
        std::array<QList<QByteArray>, 3> streams;
        for (int n = 0; n < 6000; ++n) {
            const std::size_t stream = n % 7 == 0 ? 2 : n % 2;
            streams[stream] << QByteArray(100 + (n * 37) % 3000, char('a' + stream)) + QByteArray::number(n);
            QVERIFY(spool.value()->append(stream, streams[stream].last()));
        }
        QVERIFY(spool.value()->finish());
        QCOMPARE(streams[0].size(), streams[1].size());
        for (qsizetype n = 0; n < streams[0].size() * 2; ++n)
            QCOMPARE(spool.value()->next(std::size_t(n % 2)).value().toByteArray(), streams[n % 2][n / 2]);
        for (const QByteArray &expected : streams[2])
            QCOMPARE(spool.value()->next(2).value().toByteArray(), expected);
        QVERIFY(!spool.value()->next(2));
    }

    // The items by page under sections in sort-code order, those without a group last, or in catalog
    // order; values escaped; the search index; every address in the pages a file of the site.
    void orderAndContent_data()
    {
        QTest::addColumn<bool>("sections");
        QTest::addColumn<QString>("keys"); // by page
        QTest::newRow("by sort group") << true << u"K2 K5 | K1 K4 | K3"_s;
        QTest::newRow("catalog order") << false << u"K1 K2 | K3 K4 | K5"_s;
    }
    void orderAndContent()
    {
        QFETCH(bool, sections);
        QFETCH(QString, keys);
        QDir(site()).removeRecursively();
        SiteRun run;
        const auto first = write(run, sections);
        QVERIFY2(first, qPrintable(first.status().description()));
        QCOMPARE(QDir::fromNativeSeparators(first->file), site() + u"/index.html"_s);
        const QMap<QString, QByteArray> files = contents(site());
        const QRegularExpression key(u"<bdi>(K\\d)</bdi>"_s);
        QStringList pages;
        for (long long page = 1; files.contains(site::pageFileName(page)); ++page) {
            QStringList onPage;
            for (const auto &match :
                 key.globalMatch(QString::fromUtf8(files.value(site::pageFileName(page)))))
                onPage << match.captured(1);
            pages << onPage.join(u' ');
            // The first page bears the catalog's title alone, the others their number too.
            const QString title = u"<title>%1%2</title>"_s.arg(run.settings.topTitle,
                                                               page > 1 ? u" - עמוד %1"_s.arg(page) : u""_s);
            QVERIFY2(files.value(site::pageFileName(page)).contains(title.toUtf8()), qPrintable(title));
        }
        QCOMPARE(pages.join(u" | "_s), keys);
        const QByteArray all = files.values().join();
        // Each page holds two items of one section (the last page one): its heading once a page.
        QCOMPARE(all.count("<section"), sections ? 3 : 0);
        const QByteArray sectionLink = "<li><a href=\"page-2.html#s-2\">קבוצת מיון 2</a>"; // first page only
        QCOMPARE(QList({files.value(u"index.html"_s).count(sectionLink), all.count(sectionLink)}),
                 QList<qsizetype>(2, sections));
        QCOMPARE(files.value(u"page-3.html"_s).contains("id=\"s-none\""), sections);
        QVERIFY(files.value(u"page-3.html"_s).contains("<a href=\"page-2.html\" rel=\"prev\">"));
        QVERIFY(all.contains("<bdi>כיסא &lt;b&gt;&amp;&quot;&#39;</bdi>") && !all.contains("<b>&"));
        QVERIFY(all.contains("Lamp 😀 灯") && all.contains("<bdi>1,234.50</bdi> ש&quot;ח"));
        QCOMPARE(files.value(u"search-index.js"_s).count("[\"K"), 5);
        // Only the picture that exists is decoded; the missing one has the placeholder.
        QCOMPARE(all.count("alt=\"ארון\" src=\"pictures/"), 1);
        QVERIFY(all.contains("alt=\"Lamp 😀 灯\" src=\"pictures/placeholder.svg\""));
        QVERIFY(!all.contains(m_dir.path().toUtf8()) && !all.contains("file:"));
        const QRegularExpression address(u"(?:src|href|srcset)=\"([^\"]*)\""_s);
        for (const auto &match : address.globalMatch(QString::fromUtf8(all))) {
            for (const QString &part : match.captured(1).split(u", "_s)) {
                const QString target = part.section(u' ', 0, 0).section(u'#', 0, 0).section(u'?', 0, 0);
                QVERIFY2(target.isEmpty() || files.contains(target), qPrintable(part));
            }
        }
    }

    void theCatalogsNameIsPlainText_data() { addCaseRows(Names); }
    void theCatalogsNameIsPlainText()
    {
        const auto &c = fetchCase(Names);
        QDir(site()).removeRecursively();
        SiteRun run;
        run.settings.topTitle = QString::fromUtf8(c.topTitle);
        run.settings.topTitle2 = QString::fromUtf8(c.topTitle2);
        run.settings.siteDescription = QString::fromUtf8(c.siteDescription);
        QVERIFY(write(run, false));
        const QByteArray page = test::readFile(site() + u"/index.html"_s);
        const QByteArray title(c.title), description(c.description);
        QVERIFY2(page.contains("<title>" + title + "</title>"), page.constData());
        QVERIFY(page.contains("<meta property=\"og:site_name\" content=\"" + title + "\">"));
        QVERIFY2(page.contains("<meta name=\"description\" content=\"" + description + "\">"),
                 page.constData());
    }

    // With the site's address: the feed holds an entry per item with a price above 0 in a currency
    // it knows, the price as the page shows it (here with 17 % VAT), in site order, each with every field the
    // shopping catalogs ask for; the pages have absolute preview tags, favicons from the logo, and link to
    // the feed.
    void productFeedAndSharing()
    {
        const struct
        {
            const char *key;
            QVariant price, coin;
            const char *feedPrice; // null: left out
        } Items[] = {
            {"F1", 1234.5, u"ש\"ח"_s, "1444.37 ILS"},
            {"F2", 10, u"₪"_s, "11.70 ILS"},
            {"F3", 0.5, u" $ "_s, "0.59 USD"},
            {"F4", 99.999, u"€"_s, "117.00 EUR"},
            {"F5", 10, u"DM"_s, nullptr},
            {"F6", 0, u"ש\"ח"_s, nullptr},
            {"F7", {}, u"ש\"ח"_s, nullptr},
            {"F8", -5, u"$"_s, nullptr},
            {"F9", 10, u"?"_s, nullptr},
        };
        test::WorkRows rows;
        const QString photo = m_dir.filePath(u"photo.jpg"_s);
        for (const auto &item : Items)
            rows.items << test::WorkItem{.key = QLatin1String(item.key),
                                         .name = u"שם <"_s + QLatin1String(item.key),
                                         .price = item.price,
                                         .coin = item.coin,
                                         .picture = photo};
        rows.items[1].picture = u"?"_s;
        // The characters XML takes kept at both ends of their ranges, the others left out.
        rows.other[u"tExtraNote1"_s] = {
            {u"F1"_s, u"עץ & בד\x01\x1f\t\n\r \ud7ff\ue000\ufffd\U00010000\U0010FFFF"_s}};
        const QString db = m_dir.filePath(u"feed.db"_s);
        QVERIFY(test::makeWorkDatabase(db, rows));
        QDir(site()).removeRecursively();
        SiteRun run;
        run.settings.lines[4].field = 7;
        run.settings.siteAddress = u"https://shop.example/cat"_s;
        run.settings.priceVat1 = true;
        run.settings.vatRate = u"17"_s;
        run.settings.missingPriceText = u"לפי הזמנה"_s; // F6 and F7
        run.settings.logo = photo;
        const auto written = write(run, false, db);
        QVERIFY(written);
        QCOMPARE(written->leftOutOfFeed, 5);

        QFile file(site() + u"/feed.xml"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader feed(&file);
        QList<QMap<QString, QString>> entries;
        QMap<QString, QString> prices; // by key
        for (const auto &item : Items) {
            if (item.feedPrice)
                prices.insert(QLatin1String(item.key), QLatin1String(item.feedPrice));
        }
        while (!feed.atEnd()) {
            if (feed.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (feed.name() == "item"_L1)
                entries.append(QMap<QString, QString>());
            else if (feed.namespaceUri() == "http://base.google.com/ns/1.0"_L1 && !entries.isEmpty())
                entries.last().insert(feed.name().toString(), feed.readElementText());
        }
        QVERIFY2(!feed.hasError(), qPrintable(feed.errorString()));
        const QStringList expected = prices.keys();
        QCOMPARE(entries.size(), expected.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QMap<QString, QString> &entry = entries[i];
            const QString key = expected[i];
            QCOMPARE(entry.value(u"id"_s), key);
            QCOMPARE(entry.value(u"title"_s), u"שם <"_s + key);
            QCOMPARE(entry.value(u"description"_s),
                     key == "F1"_L1 ? u"עץ & בד\t\n\n \ud7ff\ue000\ufffd\U00010000\U0010FFFF"_s
                                    : u"שם <"_s + key);
            QCOMPARE(entry.value(u"link"_s), itemAddress(u"https://shop.example/cat/"_s, i / 2 + 1, key));
            QCOMPARE(entry.contains(u"image_link"_s), key != "F2"_L1);
            if (key != "F2"_L1)
                QVERIFY(entry.value(u"image_link"_s).startsWith("https://shop.example/cat/pictures/"_L1));
            QCOMPARE(entry.value(u"availability"_s), u"in stock"_s);
            QCOMPARE(entry.value(u"condition"_s), u"new"_s);
            QCOMPARE(entry.value(u"price"_s), prices.value(key));
        }
        const QByteArray page = test::readFile(site() + u"/page-2.html"_s);
        QVERIFY(page.contains("<meta property=\"og:url\" content=\"https://shop.example/cat/page-2.html\">"));
        QVERIFY(page.contains("<a href=\"feed.xml\" type=\"application/rss+xml\">"));
        const QRegularExpression icon(
            u"<link rel=\"icon\" type=\"image/png\" sizes=\"32x32\" href=\"(pictures/[^\"]+)\">"_s);
        const QString small = icon.match(QString::fromUtf8(page)).captured(1);
        QCOMPARE(QImage(site() + u'/' + small).size(), QSize(32, 32));
        QVERIFY(page.contains("id=\"p-F3\""));
    }

    // A stop, a page that cannot be written and one that cannot take its place each leave the
    // earlier site as it was.
    // The picture beside the lines spans the rows of the lines but its own, and one when there
    // is no other line.
    void pictureBesideTheLines_data()
    {
        QTest::addColumn<QList<int>>("fields"); // of the used lines; 0 the picture
        QTest::addColumn<QByteArray>("span");
        QTest::newRow("no line") << QList<int>{} << QByteArray("span 1}");
        QTest::newRow("the picture alone") << QList<int>{0} << QByteArray("span 1}");
        QTest::newRow("three beside it") << QList<int>{0, 2, 1, 4} << QByteArray("span 3}");
    }
    void pictureBesideTheLines()
    {
        QFETCH(QList<int>, fields);
        QFETCH(QByteArray, span);
        QDir(site()).removeRecursively();
        SiteRun run;
        run.settings.pictureLocation = PictureLocation::BesideLines;
        for (std::size_t line = 0; line < run.settings.lines.size(); ++line)
            run.settings.lines[line].field = line < std::size_t(fields.size())
                                                 ? std::optional<int>(fields[qsizetype(line)])
                                                 : std::nullopt;
        const auto written = write(run);
        QVERIFY2(written, qPrintable(written.status().description()));
        const QByteArray style = test::readFile(site() + u"/site.css"_s);
        QVERIFY2(style.contains(".item .pic {grid-column: 1; grid-row: 1 / " + span), style.constData());
    }

    void earlierSiteStays_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("stop while writing pages") << QString();
        QTest::newRow("a page cannot be written") << u"write"_s;
        QTest::newRow("a page cannot take its place") << u"commit"_s;
    }
    void earlierSiteStays()
    {
        QFETCH(QString, fault);
        const bool stop = fault.isEmpty();
        QDir(site()).removeRecursively();
        SiteRun earlier;
        QVERIFY(write(earlier));
        const QMap<QString, QByteArray> before = contents(site());
        test::FaultyFileSystem files;
        SiteRun run(files);
        run.settings.rows = 2; // pages that would differ
        if (stop)
            run.user.onYield = [&run] { run.state.stopRequested = run.user.yields >= 2; };
        else
            (fault == u"write"_s ? files.failingPaths : files.failingCommits)
                << site() + u"/.zorbin-staging/page-2.html"_s;
        const auto result = write(run, false);
        QCOMPARE(bool(result), stop);
        if (stop)
            QCOMPARE(result->finish, Finish::Stopped);
        else
            QVERIFY(result.status().description().contains(u"page-2.html"_s));
        QCOMPARE(contents(site()), before);
    }

    // No items: the earlier site's pages go, the shop's own files and the cache record stay.
    void emptyCatalogRemovesTheEarlierSite()
    {
        SiteRun earlier, run;
        QVERIFY(write(earlier));
        const QString empty = m_dir.filePath(u"empty.db"_s);
        QVERIFY(test::makeWorkDatabase(empty));
        test::writeFile(site() + u"/notes.txt"_s, "the shop's own file");
        const auto result = write(run, true, empty);
        QVERIFY2(result, qPrintable(result.status().description()));
        QCOMPARE(result->file, QString());
        QCOMPARE(contents(site()).keys(), QStringList{u"notes.txt"_s});
        QVERIFY(QFile::exists(site() + u"/pictures/thumbnails.txt"_s));
    }

    // A staging folder left as a link to elsewhere: the link goes, what it leads to stays.
    void stagingLinkLeavesItsTarget()
    {
        const QString elsewhere = m_dir.filePath(u"elsewhere"_s), staging = site() + u"/.zorbin-staging"_s;
        QVERIFY(QDir().mkpath(elsewhere) && QDir().mkpath(site()));
        test::writeFile(elsewhere + u"/keep.txt"_s);
        QFile::remove(staging);
        QVERIFY(QFile::link(elsewhere, staging));
        SiteRun run;
        QVERIFY(write(run));
        QVERIFY(QFile::exists(elsewhere + u"/keep.txt"_s) && !QFileInfo::exists(staging));
    }
};

QTEST_GUILESS_MAIN(WebTest)

#include "WebTest.moc"
