/*
 * Builds the catalog benchmark's data folder once and reuses it on later runs. laidOut only names
 * the paths. madeOnce, unless a ".complete" marker already exists, copies the demo's pictures
 * under distinct names, lets a caller-supplied function make the database, writes the settings,
 * and only then writes the marker. prepareBenchData supplies that function: it copies the large
 * demo database and points its items at the distinct pictures through spreadPictures. Pictures and
 * database share one naming rule, distinctPictureName, so the paths the database stores are the
 * files copyPictures wrote.
 */
#include "BenchData.h"

#include "collection/LargeDemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace zorbin::bench {
namespace {

// The demo's item pictures, three of each format; the distinct pictures are copies of them.
const char *const DemoPictures[] = {"item-01.png", "item-02.png", "item-03.png", "item-04.gif",
                                    "item-05.gif", "item-06.gif", "item-07.bmp", "item-08.bmp",
                                    "item-09.bmp", "item-10.jpg", "item-11.jpg", "item-12.jpg"};
// The count is used as a modulus, so picture numbers wrap around the twelve demo files.
constexpr int DemoPictureCount = static_cast<int>(std::size(DemoPictures));

} // namespace

QString distinctPictureName(int n)
{
    // The demo file lends only its suffix: n = 13 takes DemoPictures[1], item-02.png, giving
    // pic-0013.png.
    const QString demo = QLatin1String(DemoPictures[n % DemoPictureCount]);
    // Numbers are zero-padded to four digits; above 9999 they grow wider and stay unique, since n
    // is written whole.
    return QStringLiteral("pic-%1.%2").arg(n, 4, 10, QLatin1Char('0')).arg(QFileInfo(demo).suffix());
}

Status copyPictures(const QString &demoFolder, const QString &target, int count)
{
    // mkpath succeeds when the folder already exists, so a rerun into the same target goes on.
    if (!QDir().mkpath(target))
        return Status::fault(QStringLiteral("cannot make %1").arg(target));
    for (int n = 0; n < count; ++n) {
        const QString name = target + QLatin1Char('/') + distinctPictureName(n);
        // QFile::copy will not overwrite an existing file, so each name is removed first; a count
        // of zero or less copies no pictures but still copies the logo.
        QFile::remove(name);
        // Picture n is a copy of the demo picture at n modulo twelve, the same one whose suffix
        // distinctPictureName took, so content and extension agree.
        if (!QFile::copy(demoFolder + QLatin1Char('/') + QLatin1String(DemoPictures[n % DemoPictureCount]),
                         name))
            return Status::fault(QStringLiteral("cannot copy a picture to %1").arg(name));
    }
    // The logo keeps its own name beside the pictures; writeSettings points the Logo setting at
    // this copy.
    QFile::remove(target + QStringLiteral("/logo.png"));
    if (!QFile::copy(demoFolder + QStringLiteral("/logo.png"), target + QStringLiteral("/logo.png")))
        return Status::fault(QStringLiteral("cannot copy the logo"));
    return Status::ok();
}

namespace {

// Item i (key K000000i) shows picture i modulo the count.
Status spreadPictures(const QString &database, const QString &picturesFolder, int count)
{
    // Kept outside the block so the connection and query are destroyed before removeDatabase,
    // which expects no handle on the named connection to remain.
    Status outcome = Status::ok();
    {
        // A named connection leaves the application's default connection alone; the same name
        // serves every call because it is removed at the end.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-data"));
        db.setDatabaseName(database);
        if (!db.open())
            return Status::fault(db.lastError().text());
        QSqlQuery query(db);
        // A temporary table maps picture number to full path, so one UPDATE below can look up
        // every item's picture instead of one update per item.
        query.exec(QStringLiteral("CREATE TEMP TABLE Pictures (n INTEGER PRIMARY KEY, File TEXT)"));
        // All inserts share one transaction; SQLite would otherwise commit each row on its own.
        query.exec(QStringLiteral("BEGIN"));
        query.prepare(QStringLiteral("INSERT INTO Pictures VALUES (?, ?)"));
        for (int n = 0; n < count; ++n) {
            query.addBindValue(n);
            // Row n holds the path of the file distinctPictureName(n) names, the same one
            // copyPictures wrote into picturesFolder.
            query.addBindValue(picturesFolder + QLatin1Char('/') + distinctPictureName(n));
            query.exec();
        }
        query.exec(QStringLiteral("COMMIT"));
        // The key's first character is dropped and the rest read as a number, so item K0000123
        // with 100 pictures gets picture 123 % 100 = 23; the modulus keeps every lookup within
        // rows 0 to count - 1.
        if (!query.exec(QStringLiteral("UPDATE Items SET ExFile = (SELECT File FROM Pictures WHERE n = "
                                       "CAST(substr(Items.ItemKey, 2) AS INTEGER) % %1)")
                            .arg(count)))
            outcome = Status::fault(query.lastError().text());
    }
    // Called after the block closes, when no QSqlDatabase or QSqlQuery on the connection is left.
    QSqlDatabase::removeDatabase(QStringLiteral("bench-data"));
    return outcome;
}

// The demo's settings with the benchmark's connection, grid, lines and output folder.
void writeSettings(const QString &demoSettings, const BenchData &data,
                   const QList<std::pair<const char *, QString>> &more = {})
{
    // Every key of the demo's INI is copied first, so settings the benchmark does not name keep
    // the demo's values.
    const QSettings demo(demoSettings, QSettings::IniFormat);
    // Removed first so that no key from an earlier run survives in the new file.
    QFile::remove(data.settings);
    QSettings settings(data.settings, QSettings::IniFormat);
    for (const QString &key : demo.allKeys())
        settings.setValue(key, demo.value(key));
    // These override the copied values under the Params group: the connection folder and file
    // name, the grid from data.rows and data.columns, the picture box, four lines with their tags
    // and captions, the logo and the output folder.
    const QList<std::pair<const char *, QString>> changes = {
        {"ConnServer", QDir::toNativeSeparators(data.folder)},
        {"ConnDataBase", QFileInfo(data.database).fileName()},
        {"Rows", QString::number(data.rows)},
        {"Cols", QString::number(data.columns)},
        {"SortBy", QStringLiteral("1")},
        {"PageSplit", QStringLiteral("1")},
        {"UsePriceField", QStringLiteral("1")},
        {"PriceField", QStringLiteral("1")},
        {"ImageW", QStringLiteral("120")},
        {"ImageH", QStringLiteral("90")},
        {"LineTag0", QStringLiteral("0")},
        {"LineCaption0", QString()},
        {"LineTag1", QStringLiteral("2")},
        {"LineCaption1", QStringLiteral("שם:")},
        {"LineTag2", QStringLiteral("1")},
        {"LineCaption2", QString()},
        {"LineTag3", QStringLiteral("4")},
        {"LineCaption3", QString()},
        {"Logo", data.picturesFolder + QStringLiteral("/logo.png")},
        {"PagingPath", data.output},
    };
    // `more` is appended after the changes, so a caller's entry for the same key is written last
    // and wins.
    for (const auto &[key, value] : changes + more)
        settings.setValue(QStringLiteral("Params/") + QLatin1String(key), value);
    // sync writes the file now, before madeOnce writes its completion marker.
    settings.sync();
}

} // namespace

// Only names paths; nothing is made on disk. For work folder /w, name catalog, 100000 items and
// 1000 pictures the folder is /w/data/catalog-100000-1000, so each size gets its own folder while
// all of them share the output folder.
BenchData laidOut(const QString &workFolder, const QString &name, int items, int pictures)
{
    BenchData data;
    data.items = items;
    data.pictures = pictures;
    data.folder = workFolder + QStringLiteral("/data/%1-%2-%3").arg(name).arg(items).arg(pictures);
    data.database = data.folder + QStringLiteral("/accounting.db");
    data.settings = data.folder + QStringLiteral("/settings.ini");
    data.picturesFolder = data.folder + QStringLiteral("/pictures");
    data.output = workFolder + QStringLiteral("/zorbin-out");
    return data;
}

Result<BenchData> madeOnce(const BenchData &data, const QString &demoFolder,
                           const std::function<Status(const BenchData &)> &makeDatabase)
{
    // The marker is written last, so a run stopped part way leaves no marker and the next run
    // redoes every step over the partial files.
    const QString done = data.folder + QStringLiteral("/.complete");
    // A finished folder is returned as it stands; neither the demo folder nor makeDatabase is
    // consulted.
    if (QFileInfo::exists(done))
        return data;
    std::fprintf(stderr, "Preparing %d items with %d distinct pictures in %s ...\n", data.items,
                 data.pictures, qPrintable(data.folder));
    if (!QDir().mkpath(data.folder))
        return Status::fault(QStringLiteral("cannot make %1").arg(data.folder));
    // A failing step returns its Status at once, leaving no marker behind.
    if (const Status copied =
            copyPictures(demoFolder + QStringLiteral("/pictures"), data.picturesFolder, data.pictures);
        !copied)
        return copied;
    if (const Status made = makeDatabase(data); !made)
        return made;
    writeSettings(demoFolder + QStringLiteral("/demo-settings.ini"), data);
    // The marker stays empty because only its existence counts; QFile closes it when marker leaves
    // scope.
    QFile marker(done);
    if (!marker.open(QIODevice::WriteOnly))
        return Status::fault(QStringLiteral("cannot write %1").arg(done));
    return data;
}

Result<BenchData> prepareBenchData(const QString &workFolder, int items, int pictures)
{
    // The large demo database for this item count, made or found under work/data; its folder also
    // holds the pictures and demo-settings.ini that madeOnce reads.
    const Result<QString> demo = largeDemoDatabase(workFolder + QStringLiteral("/data"), items);
    if (!demo)
        return demo.status();
    return madeOnce(laidOut(workFolder, QStringLiteral("catalog"), items, pictures),
                    QFileInfo(demo.value()).absolutePath(), [&](const BenchData &data) {
                        // Removed first because QFile::copy will not replace an existing file.
                        QFile::remove(data.database);
                        if (!QFile::copy(demo.value(), data.database))
                            return Status::fault(QStringLiteral("cannot copy %1").arg(demo.value()));
                        return spreadPictures(data.database, data.picturesFolder, data.pictures);
                    });
}

} // namespace zorbin::bench
