// The PDF benchmark. Collects the large demo database (100,000 items by default) from its file,
// gives the items 1,000 distinct pictures, and writes the catalog as a PDF: 8 x 3 cells a page,
// a picture and three lines (name, key, price), both bands and the logo, frames. With
// --sections N the items fall into N sort groups and the PDF is in sections (cover, contents,
// outline); with --site ADDRESS every item carries a QR code of its address and its name links
// there; --screen stores the pictures for the screen; --photos gives the items photographs
// (1024 x 768 JPEG with the texture of a photograph) instead of flat drawings; --rows N puts N
// rows of cells on a page.
// Each PDF is written by a process of its own (this program, run again on the prepared working
// database), so that its peak memory is its own. With --sections or --site the same catalog is
// also written as plain grid pages (no sections, codes or links: the same pictures, lines and
// cells, the picture in its line) in the same rounds, interleaved, for the comparison. Reports the medians of
// seconds, processor time and peak memory of --runs rounds with the load average beside each, pages a second,
// the file's size and how often pictures were decoded and stored.
//
//   pdf-benchmark [--items N] [--pictures N] [--sections N] [--site ADDRESS] [--screen] [--photos]
//                 [--rows N] [--runs N] [--keep FILE]
#include "catalog/ChildRun.h"
#include "collection/LargeDemo.h"
#include "model/CatalogSettings.h"
#include "model/ConnectionParams.h"
#include "model/RunContext.h"
#include "model/RunState.h"
#include "model/UserPort.h"
#include "output/BenchCatalog.h"
#include "pdf/CatalogPdf.h"
#include "platform/FileSystem.h"
#include "testutil/AccountingFixture.h"
#include "workdb/CollectionRun.h"
#include "workdb/SqliteEngine.h"
#include "workdb/WorkDatabase.h"

#include <QCommandLineParser>
#include <QDateTime>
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
#include <vector>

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

// What the command line asks for.
struct Options
{
    int items = 0;
    int pictures = 0;
    int sections = 0;
    int rows = 8;
    int runs = 1;
    QString site;
    bool screen = false;
    bool photos = false;
    QString keep;
    // A run of its own: "plain" or "asked", on the working database `work`, its figures to `report`.
    QString measure;
    QString work;
    QString report;

    bool comparesPlain() const { return sections > 0 || !site.isEmpty(); }
};

Options readOptions(const QGuiApplication &app)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    const auto option = [&parser](const char *name, const char *text, const char *value = nullptr,
                                  const char *preset = nullptr) {
        const QCommandLineOption made(QLatin1String(name), QLatin1String(text),
                                      value ? QLatin1String(value) : QString(),
                                      preset ? QLatin1String(preset) : QString());
        parser.addOption(made);
        return made;
    };
    const auto items = option("items", "catalog items", "N", "100000");
    const auto pictures = option("pictures", "distinct pictures", "N", "1000");
    const auto keep = option("keep", "keep the PDF as FILE", "FILE");
    const auto sections = option("sections", "sort groups (0: none)", "N", "0");
    const auto site = option("site", "the web catalog's address", "ADDRESS");
    const auto screen = option("screen", "pictures for the screen");
    const auto photos = option("photos", "photographs as pictures");
    const auto rows = option("rows", "rows of cells a page", "N", "8");
    const auto runs = option("runs", "rounds of runs, each PDF in a process of its own", "N", "1");
    const auto measure = option("measure", "(inner) write one PDF: plain or asked", "KIND");
    const auto work = option("work", "(inner) the prepared working database", "FILE");
    const auto report = option("report", "(inner) where the figures go", "FILE");
    parser.process(app);
    Options options{parser.value(items).toInt(),
                    parser.value(pictures).toInt(),
                    parser.value(sections).toInt(),
                    parser.value(rows).toInt(),
                    parser.value(runs).toInt(),
                    parser.value(site),
                    parser.isSet(screen),
                    parser.isSet(photos),
                    parser.value(keep),
                    parser.value(measure),
                    parser.value(work),
                    parser.value(report)};
    if (options.items < 1 || options.pictures < 1 || options.sections < 0 || options.rows < 1 ||
        options.runs < 1)
        parser.showHelp(2);
    return options;
}

QString pictureFolderOf(const Options &options)
{
    return QDir(QStringLiteral(ZORBIN_BENCH_DATA_DIR))
        .filePath((options.photos ? QStringLiteral("pdf-photos-%1") : QStringLiteral("pdf-pictures-%1"))
                      .arg(options.pictures));
}

// The working database at `work`: the large demo collected, item i showing picture i modulo the
// pictures (made once into the benchmark data folder), in groups when asked.
void prepare(const Options &options, const QString &work)
{
    const QString data = QStringLiteral(ZORBIN_BENCH_DATA_DIR);
    QDir().mkpath(data);
    const Result<QString> source = largeDemoDatabase(data, options.items);
    fail(source.status());
    CatalogSettings settings;
    ConnectionParams connection = test::fileConnection(source.value());
    RunState state;
    QuietUserPort user;
    RunContext context{settings, connection, state, user, localFileSystem()};
    collectionSettings(settings);
    const Result<CollectionReport> collected = runCollection(context);
    fail(collected ? collected->steps : collected.status());
    const QString pictureFolder = pictureFolderOf(options);
    const QString made = pictureFolder + QStringLiteral("/.complete");
    QDir().mkpath(pictureFolder);
    if (!QFileInfo::exists(made)) {
        fail(options.photos ? makePhotographs(pictureFolder, options.pictures)
                            : makePictures(pictureFolder, options.pictures).status());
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
                .arg(options.pictures)
                .arg(options.photos ? QStringLiteral(".jpg") : QStringLiteral(".png")));
        if (!updated)
            qFatal("%s", qPrintable(updated.description()));
        if (options.sections > 0)
            groupItems(*database.value(), options.sections);
    }
    QFile::remove(work);
    if (!QFile::copy(state.workDatabase, work))
        qFatal("cannot copy the working database to %s", qPrintable(work));
}

// What one PDF run gave, as its process reports it.
struct Measured
{
    double seconds = 0;
    double cpu = 0;
    long long pages = 0;
    double megabytes = 0;
    int decoded = 0;
    int held = 0;
    int images = 0;
};

// Writes the PDF of the working database `--work` in this process: `plain` without sections,
// codes and links (and so with the picture in its line, as without a site address); the figures
// go to `--report`.
void measureOne(const Options &options, bool plain)
{
    CatalogSettings settings;
    ConnectionParams connection;
    RunState state;
    QuietUserPort user;
    RunContext context{settings, connection, state, user, localFileSystem()};
    collectionSettings(settings);
    catalogSettings(settings, pictureFolderOf(options) + QStringLiteral("/logo.png"));
    settings.rows = options.rows;
    settings.webSections = options.sections > 0 && !plain;
    if (!options.site.isEmpty() && !plain) {
        // The code goes under the picture, in its column beside the lines: 8 rows leave no room
        // for it under the lines.
        settings.pictureLocation = PictureLocation::BesideLines;
        settings.siteAddress = options.site;
    }
    QTemporaryDir folder;
    const QString pdf =
        !options.keep.isEmpty() && !plain ? options.keep : folder.filePath(QStringLiteral("catalog.pdf"));
    const PdfPictureQuality quality = options.screen ? PdfPictureQuality::Screen : PdfPictureQuality::Print;
    QElapsedTimer timer;
    const double cpuStart = cpuSeconds();
    timer.start();
    const Result<PdfWritten> written =
        writePdfCatalog(context, {pdf, options.work, {PdfPageSize::A4, quality, false}});
    Measured measured{timer.nsecsElapsed() / 1e9, cpuSeconds() - cpuStart};
    fail(written.status());
    if (written->file.isEmpty())
        qFatal("no PDF was written");
    measured.pages = written->pages;
    measured.megabytes = QFileInfo(pdf).size() / 1e6;
    measured.decoded = written->picturesDecoded;
    measured.held = written->picturesHeldAtMost;
    measured.images = storedImages(pdf);
    QFile report(options.report);
    if (!report.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(options.report));
    report.write(QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                     .arg(measured.seconds)
                     .arg(measured.cpu)
                     .arg(measured.pages)
                     .arg(measured.megabytes)
                     .arg(measured.decoded)
                     .arg(measured.held)
                     .arg(measured.images)
                     .toLatin1());
}

// The figures of runs of one kind, in the order they ran.
struct Series
{
    std::vector<Measured> runs;
    std::vector<double> peaks; // MB
    std::vector<double> loads; // the load average when each ended

    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
    template <typename Field> std::vector<double> of(Field field) const
    {
        std::vector<double> values;
        for (const Measured &run : runs)
            values.push_back(run.*field);
        return values;
    }
};

// Runs this program again to write one PDF of `kind`, and reads what it reports.
void runInChild(const QString &work, const QString &kind, Series &series)
{
    QStringList arguments = QCoreApplication::arguments().mid(1);
    arguments << QStringLiteral("--measure") << kind << QStringLiteral("--work") << work
              << QStringLiteral("--report") << work + QStringLiteral(".report");
    const ChildRun run =
        runChild(QCoreApplication::applicationFilePath(), arguments, QDir::currentPath(), QDir::tempPath());
    QFile report(work + QStringLiteral(".report"));
    if (run.exitCode != 0 || !report.open(QIODevice::ReadOnly))
        qFatal("the %s run ended with %d", qPrintable(kind), run.exitCode);
    const QList<QByteArray> fields = report.readAll().trimmed().split(' ');
    series.runs.push_back({fields.value(0).toDouble(), fields.value(1).toDouble(),
                           fields.value(2).toLongLong(), fields.value(3).toDouble(), fields.value(4).toInt(),
                           fields.value(5).toInt(), fields.value(6).toInt()});
    series.peaks.push_back(run.peakMb);
    series.loads.push_back(loadAverage());
    std::fprintf(stderr, "  %s: %.2f s, processor %.2f s, peak %.1f MB, load %.2f\n", qPrintable(kind),
                 series.runs.back().seconds, series.runs.back().cpu, run.peakMb, series.loads.back());
}

void printSeries(const char *label, const Series &series)
{
    const std::vector<double> seconds = series.of(&Measured::seconds);
    std::printf("  %-28s %7.2f s %7.2f s %7.2f s %9.2f s %9.1f MB   %.2f (%.2f-%.2f)\n", label,
                Series::median(seconds), *std::min_element(seconds.begin(), seconds.end()),
                *std::max_element(seconds.begin(), seconds.end()), Series::median(series.of(&Measured::cpu)),
                *std::max_element(series.peaks.begin(), series.peaks.end()), Series::median(series.loads),
                *std::min_element(series.loads.begin(), series.loads.end()),
                *std::max_element(series.loads.begin(), series.loads.end()));
}

void printReport(const Options &options, const Series &asked, const Series &plain)
{
    const Measured &last = asked.runs.back();
    const double seconds = Series::median(asked.of(&Measured::seconds));
    const double peak = *std::max_element(asked.peaks.begin(), asked.peaks.end());
    std::printf("\nPDF of %d items, %d pictures (%s), %d x 3 cells%s%s, %s; %d rounds, each PDF in a process "
                "of its own; %s\n\n",
                options.items, options.pictures, options.photos ? "photographs" : "drawings", options.rows,
                options.sections > 0 ? qPrintable(QStringLiteral(", %1 sections").arg(options.sections)) : "",
                options.site.isEmpty() ? "" : ", QR codes and name links",
                options.screen ? "screen" : "print", options.runs,
                qPrintable(QDateTime::currentDateTime().toString(Qt::ISODate)));
    std::printf("  %-28s %9s %9s %9s %11s %12s   %s\n", "", "median", "min", "max", "processor",
                "peak memory", "load average (1 min): median (range)");
    printSeries("as asked", asked);
    if (!plain.runs.empty())
        printSeries("plain grid pages", plain);
    std::printf(
        "\n  %lld pages, %.0f pages/s; %.1f MB; %d picture files decoded (each once), at most %d kept at "
        "once; %d image objects stored for %d distinct pictures and the logo\n",
        last.pages, last.pages / seconds, last.megabytes, last.decoded, last.held, last.images,
        options.pictures);
    std::printf("  goals: at most 12 s (%s), under 300 MB (%s)", seconds <= 12 ? "met" : "missed",
                peak < 300 ? "met" : "missed");
    if (!plain.runs.empty()) {
        const double ratio = seconds / Series::median(plain.of(&Measured::seconds));
        std::printf(", at most 1.6 times the plain pages: %.2f (%s)", ratio, ratio <= 1.6 ? "met" : "missed");
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    zorbin::setUpSqliteEngine();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Options options = readOptions(app);
    if (!options.measure.isEmpty()) {
        measureOne(options, options.measure == QLatin1String("plain"));
        return 0;
    }
    QTemporaryDir work;
    qputenv("TMPDIR", QFile::encodeName(work.path())); // the working database goes there
    QElapsedTimer preparing;
    preparing.start();
    const QString database = work.filePath(QStringLiteral("prepared.db"));
    prepare(options, database);
    std::fprintf(stderr, "Prepared %d items and %d pictures in %.1f s\n", options.items, options.pictures,
                 preparing.nsecsElapsed() / 1e9);
    Series asked, plain;
    for (int round = 1; round <= options.runs; ++round) {
        std::fprintf(stderr, "round %d of %d\n", round, options.runs);
        if (options.comparesPlain())
            runInChild(database, QStringLiteral("plain"), plain);
        runInChild(database, QStringLiteral("asked"), asked);
    }
    printReport(options, asked, plain);
    return 0;
}
