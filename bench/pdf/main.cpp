// The PDF benchmark. Collects the large demo database (100,000 items by default) from its file,
// gives the items 1,000 distinct pictures, and writes the catalog as a PDF: 8 x 3 cells a page,
// a picture and three lines (name, key, price), both bands and the logo, frames. With
// --sections N the items fall into N sort groups and the PDF is in sections (cover, contents,
// outline); with --site ADDRESS every item carries a QR code of its address and its name links
// there; --screen stores the pictures for the screen; --photos gives the items photographs
// (1024 x 768 JPEG with the texture of a photograph) instead of flat drawings; --rows N puts N
// rows of cells on a page.
// Reports seconds, pages a second, the file's size, peak memory and how often pictures were
// decoded and stored.
//
//   pdf-benchmark [--items N] [--pictures N] [--sections N] [--site ADDRESS] [--screen] [--photos]
//                 [--rows N] [--keep FILE]
#include "collection/LargeDemo.h"
#include "model/CatalogSettings.h"
#include "model/ConnectionParams.h"
#include "model/RunContext.h"
#include "model/RunState.h"
#include "model/UserPort.h"
#include "output/BenchCatalog.h"
#include "output/MemoryUse.h"
#include "pdf/CatalogPdf.h"
#include "platform/FileSystem.h"
#include "testutil/AccountingFixture.h"
#include "workdb/CollectionRun.h"
#include "workdb/SqliteEngine.h"
#include "workdb/WorkDatabase.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace zorbin;
using namespace zorbin::bench;

namespace {

// Processor time of the process: on a machine that other work shares, the wall-clock figures
// vary from run to run and this much less.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// How many image objects the PDF stores: Qt writes each one's dictionary uncompressed.
int storedImages(const QString &path)
{
    static const QByteArray mark("/Subtype /Image");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    QByteArray carry;
    while (!file.atEnd()) {
        const QByteArray block = carry + file.read(4 << 20);
        for (qsizetype at = block.indexOf(mark); at >= 0; at = block.indexOf(mark, at + 1))
            ++count;
        carry = block.right(mark.size() - 1);
    }
    return count;
}

void chooseData(ChoiceList &list, int itemData)
{
    list.clear();
    list.setCurrentIndex(list.addEntry(QStringLiteral("list %1").arg(itemData), itemData));
}

// The collection: pictures from the file field, standard names, price list 1.
void collectionSettings(CatalogSettings &settings)
{
    settings.pictureSource = PictureSource::FileField;
    settings.itemName = ItemNameSource::Standard;
    settings.collectPrice1 = true;
    chooseData(settings.priceList1, 1);
}

// The catalog: 8 x 3, a picture line fitted into 120 x 90 pixels, name, key and price.
void catalogSettings(CatalogSettings &settings, const QString &logo)
{
    settings.rows = 8;
    settings.columns = 3;
    settings.pictureWidth = 120;
    settings.pictureHeight = 90;
    settings.topPercent = 10;
    settings.bottomPercent = 8;
    settings.topTitle = QStringLiteral("קטלוג מוצרים");
    settings.topTitle2 = QStringLiteral("מהדורת בדיקה");
    settings.bottomTitle = QStringLiteral("כל הזכויות שמורות");
    settings.logo = logo;
    settings.frameItems = true;
    const QStringList tags{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1"),
                           QStringLiteral("4")};
    const QStringList captions{QString(), QString(), QStringLiteral("מק\"ט:"), QStringLiteral("מחיר:")};
    for (qsizetype i = 0; i < tags.size(); ++i) {
        CellLine &line = settings.lines[static_cast<std::size_t>(i)];
        line.field = fieldOfTag(tags.at(i));
        line.caption = captions.at(i);
    }
    settings.lines[1].format.weight = 2;
    settings.lines[1].format.size = 10;
}

// Pictures as a shop's photographs are to JPEG: soft shapes of many colours over a gradient,
// with the grain of a camera, 1024 x 768, pic0000.jpg ... and logo.png.
Status makePhotographs(const QString &folder, int count)
{
    for (int i = 0; i < count; ++i) {
        QRandomGenerator random(static_cast<quint32>(i + 1));
        QImage image(1024, 768, QImage::Format_RGB32);
        QLinearGradient gradient(0, 0, 1024, 768);
        gradient.setColorAt(0, QColor::fromHsv(random.bounded(360), 80, 230));
        gradient.setColorAt(1, QColor::fromHsv(random.bounded(360), 120, 120));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(image.rect(), gradient);
        painter.setPen(Qt::NoPen);
        for (int shape = 0; shape < 40; ++shape) {
            painter.setBrush(QColor::fromHsv(random.bounded(360), random.bounded(40, 255),
                                             random.bounded(60, 255), random.bounded(60, 200)));
            painter.drawEllipse(QPointF(random.bounded(1024), random.bounded(768)), random.bounded(20, 300),
                                random.bounded(20, 300));
        }
        painter.end();
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int grain = random.bounded(-10, 11);
                line[x] = qRgb(std::clamp(qRed(line[x]) + grain, 0, 255),
                               std::clamp(qGreen(line[x]) + grain, 0, 255),
                               std::clamp(qBlue(line[x]) + grain, 0, 255));
            }
        }
        const QString path = folder + QStringLiteral("/pic%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (!image.save(path, "JPEG", 90))
            return Status::fault(QStringLiteral("cannot write %1").arg(path));
    }
    return makePictures(folder, 0).status(); // the logo
}

// Item K0000001 in group 2, ... item i in group i % N + 1, each group named.
void groupItems(WorkDatabase &database, int groups)
{
    const QString statements[] = {
        QStringLiteral("UPDATE tItems SET ItemSort = CAST(substr(ItemKey, 2) AS INTEGER) % %1 + 1")
            .arg(groups),
        QStringLiteral("DELETE FROM tItemSort"),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO tItemSort (ItemSort, SortName) SELECT i, 'קבוצה ' || i FROM n")
            .arg(groups)};
    for (const QString &statement : statements) {
        if (const WriteOutcome done = database.exec(statement); !done)
            qFatal("%s", qPrintable(done.description()));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    zorbin::setUpSqliteEngine();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption itemsOption(QStringLiteral("items"), QStringLiteral("catalog items"),
                                         QStringLiteral("N"), QStringLiteral("100000"));
    const QCommandLineOption picturesOption(QStringLiteral("pictures"), QStringLiteral("distinct pictures"),
                                            QStringLiteral("N"), QStringLiteral("1000"));
    const QCommandLineOption keepOption(QStringLiteral("keep"), QStringLiteral("keep the PDF as FILE"),
                                        QStringLiteral("FILE"));
    const QCommandLineOption sectionsOption(QStringLiteral("sections"),
                                            QStringLiteral("sort groups (0: none)"), QStringLiteral("N"),
                                            QStringLiteral("0"));
    const QCommandLineOption siteOption(QStringLiteral("site"), QStringLiteral("the web catalog's address"),
                                        QStringLiteral("ADDRESS"));
    const QCommandLineOption screenOption(QStringLiteral("screen"),
                                          QStringLiteral("pictures for the screen"));
    const QCommandLineOption photosOption(QStringLiteral("photos"),
                                          QStringLiteral("photographs as pictures"));
    const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("rows of cells a page"),
                                        QStringLiteral("N"), QStringLiteral("8"));
    parser.addOptions({itemsOption, picturesOption, sectionsOption, siteOption, screenOption, photosOption,
                       rowsOption, keepOption});
    parser.process(app);
    const int items = parser.value(itemsOption).toInt();
    const int pictureCount = parser.value(picturesOption).toInt();
    const int sections = parser.value(sectionsOption).toInt();
    const bool photos = parser.isSet(photosOption);
    const int rows = parser.value(rowsOption).toInt();
    if (items < 1 || pictureCount < 1 || sections < 0 || rows < 1)
        parser.showHelp(2);

    const QString data = QStringLiteral(ZORBIN_BENCH_DATA_DIR);
    QDir().mkpath(data);
    const Result<QString> source = largeDemoDatabase(data, items);
    fail(source.status());
    QTemporaryDir work;
    qputenv("TMPDIR", QFile::encodeName(work.path())); // the working database goes there

    QElapsedTimer preparing;
    preparing.start();
    CatalogSettings settings;
    ConnectionParams connection = test::fileConnection(source.value());
    RunState state;
    QuietUserPort user;
    RunContext context{settings, connection, state, user, localFileSystem()};
    collectionSettings(settings);
    const Result<CollectionReport> collected = runCollection(context);
    fail(collected ? collected->steps : collected.status());

    // The pictures: made once into the benchmark data folder, then reused.
    const QString pictureFolder = QDir(data).filePath(
        (photos ? QStringLiteral("pdf-photos-%1") : QStringLiteral("pdf-pictures-%1")).arg(pictureCount));
    const QString made = pictureFolder + QStringLiteral("/.complete");
    QDir().mkpath(pictureFolder);
    if (!QFileInfo::exists(made)) {
        fail(photos ? makePhotographs(pictureFolder, pictureCount)
                    : makePictures(pictureFolder, pictureCount).status());
        QFile(made).open(QIODevice::WriteOnly);
    }
    {
        auto database = WorkDatabase::open(state.workDatabase);
        fail(database.status());
        // Item K0000001 shows picture 1, ... item i picture i % N, as makePictures names them.
        const WriteOutcome updated = database.value()->exec(
            QStringLiteral(
                "UPDATE tItems SET ItemPic = '%1/pic' || printf('%04d', CAST(substr(ItemKey, 2) AS "
                "INTEGER) % %2) || CASE CAST(substr(ItemKey, 2) AS INTEGER) % %2 % 2 WHEN 0 THEN "
                "'%3' ELSE '.jpg' END")
                .arg(pictureFolder)
                .arg(pictureCount)
                .arg(photos ? QStringLiteral(".jpg") : QStringLiteral(".png")));
        if (!updated)
            qFatal("%s", qPrintable(updated.description()));
        if (sections > 0)
            groupItems(*database.value(), sections);
    }
    catalogSettings(settings, pictureFolder + QStringLiteral("/logo.png"));
    settings.webSections = sections > 0;
    settings.rows = rows;
    if (parser.isSet(siteOption)) {
        settings.siteAddress = parser.value(siteOption);
        // The code goes under the picture, in its column beside the lines: 8 rows leave no room
        // for it under the lines.
        settings.pictureLocation = PictureLocation::BesideLines;
    }
    std::printf("Prepared %d items (%s) and %d pictures in %.1f s\n", items, qPrintable(source.value()),
                pictureCount, preparing.nsecsElapsed() / 1e9);

    const QString pdf =
        parser.isSet(keepOption) ? parser.value(keepOption) : work.filePath(QStringLiteral("catalog.pdf"));
    resetPeakMemory();
    QElapsedTimer timer;
    const double cpuStart = cpuSeconds();
    timer.start();
    const PdfPictureQuality quality =
        parser.isSet(screenOption) ? PdfPictureQuality::Screen : PdfPictureQuality::Print;
    const Result<PdfWritten> written =
        writePdfCatalog(context, {pdf, state.workDatabase, {PdfPageSize::A4, quality, false}});
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpuStart;
    const long peakKb = peakMemoryKb();
    fail(written.status());
    if (written->file.isEmpty())
        qFatal("no PDF was written");
    const double megabytes = QFileInfo(pdf).size() / 1e6;
    std::printf(
        "PDF: %lld pages in %.2f s = %.0f pages/s (processor time %.2f s); %.1f MB; peak memory %.1f MB\n",
        written->pages, seconds, written->pages / seconds, cpu, megabytes, peakKb / 1024.0);
    std::printf(
        "  %d picture files decoded (each once), at most %d kept at once; %d image objects stored for %d "
        "distinct pictures and the logo\n",
        written->picturesDecoded, written->picturesHeldAtMost, storedImages(pdf), pictureCount);
    // In sections (cover, contents, outline, and with a site QR codes) the goals are wider.
    const double goalSeconds = sections > 0 ? 45 : 30, goalMegabytes = sections > 0 ? 400 : 300;
    std::printf("  goals: under %.0f s (%s), under %.0f MB (%s)\n", goalSeconds,
                seconds < goalSeconds ? "met" : "missed", goalMegabytes,
                peakKb / 1024.0 < goalMegabytes ? "met" : "missed");
    return 0;
}
