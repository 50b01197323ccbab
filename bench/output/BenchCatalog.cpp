/*
 * Prepares the inputs for the output benchmark. makePictures draws count distinct pictures plus a
 * logo into a folder. makeWorkDatabase fills tItems of a new work database with generated items
 * that take those pictures in turn. useBenchSettings fixes the page layout, the text lines, the
 * price list and the sort order. The caller takes the logo off the end of the picture list before
 * handing the rest to makeWorkDatabase.
 */
#include "BenchCatalog.h"

#include "model/CatalogSettings.h"
#include "platform/FileSystem.h"
#include "workdb/RowWriter.h"
#include "workdb/WorkDatabase.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace zorbin::bench {

Result<QStringList> makePictures(const QString &folder, int count)
{
    QStringList paths;
    // Runs count + 1 times; the extra last pass draws the logo.
    for (int i = 0; i <= count; ++i) {
        const bool logo = i == count;
        // Sizes vary with i: widths fall in 100 to 399 and heights in 80 to 299, and i = 1 gives
        // 137 x 133.
        const QSize size = logo ? QSize(200, 60) : QSize(100 + (i * 37) % 300, 80 + (i * 53) % 220);
        QImage image(size, QImage::Format_RGB32);
        // The hue moves 7 degrees per picture, so neighbouring pictures differ.
        image.fill(QColor::fromHsv((i * 7) % 360, 160, 230));
        QPainter painter(&image);
        painter.fillRect(size.width() / 4, size.height() / 4, size.width() / 2, size.height() / 2, Qt::white);
        painter.end();
        // Names are zero-padded to four digits, so picture 7 is pic0007.jpg; even numbers are png
        // and odd ones jpg, so both formats occur.
        const QString name = logo ? QStringLiteral("logo.png")
                                  : QStringLiteral("pic%1.%2")
                                        .arg(i, 4, 10, QLatin1Char('0'))
                                        .arg(i % 2 == 0 ? QStringLiteral("png") : QStringLiteral("jpg"));
        const QString path = folder + QLatin1Char('/') + name;
        if (!image.save(path))
            return Status::fault(QStringLiteral("cannot write %1").arg(path));
        paths << path;
    }
    return paths;
}

Status makeWorkDatabase(const QString &path, int items, const QStringList &pictures)
{
    if (const Status created = createWorkDatabaseAt(localFileSystem(), path); !created)
        return created;
    auto work = WorkDatabase::open(path);
    if (!work)
        return work.status();
    // All rows go into one transaction, committed at the end.
    if (const Status begun = work.value()->begin(); !begun)
        return begun;
    {
        auto prepared = RowWriter::prepare(*work.value(), QStringLiteral("tItems"),
                                           {QStringLiteral("ItemKey"), QStringLiteral("ItemName"),
                                            QStringLiteral("ItemSort"), QStringLiteral("Unit"),
                                            QStringLiteral("SellPrice"), QStringLiteral("SellCoin"),
                                            QStringLiteral("ItemPic"), QStringLiteral("Include")});
        if (!prepared)
            return prepared.status();
        RowWriter &writer = *prepared.value();
        for (int i = 0; i < items; ++i) {
            // Keys are zero-padded to six digits, so 42 becomes "000042" and text order follows
            // number order. Sort groups cycle through 0 to 39, the price is 1.25 x i, and picture
            // i mod the picture count is used.
            const QVariant row[] = {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                                    QStringLiteral("פריט לדוגמה מספר %1").arg(i),
                                    i % 40,
                                    QStringLiteral("יח'"),
                                    1.25 * i,
                                    QStringLiteral("ש\"ח"),
                                    pictures.at(i % pictures.size()),
                                    true};
            if (const WriteOutcome written = writer.write(row); !written)
                return Status::fault(written.description());
        }
    }
    return work.value()->commit();
}

void useBenchSettings(CatalogSettings &settings, const QString &outputFolder, const QString &logo)
{
    settings.outputFolder = outputFolder;
    // 8 rows of 3 give 24 cells a page, the figure the caller divides by to count pages.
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
    // The tags choose the fields of five lines through fieldOfTag; captions pair with them by
    // index, and the first and third lines have none.
    const QStringList tags{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"),
                           QStringLiteral("6")};
    const QStringList captions{QString(), QStringLiteral("מק\"ט"), QString(), QStringLiteral("מחיר"),
                               QStringLiteral("יחידה")};
    for (qsizetype i = 0; i < tags.size(); ++i) {
        settings.lines[static_cast<std::size_t>(i)].field = fieldOfTag(tags.at(i));
        settings.lines[static_cast<std::size_t>(i)].caption = captions.at(i);
    }
    // Leaves a single price-list entry, with data 0, selected.
    settings.priceList1.clear();
    settings.priceList1.addEntry(QStringLiteral("מחיר מכירה"), 0);
    settings.priceList1.setCurrentIndex(0);
    settings.sortKey = SortKey::ItemKey;
    settings.sortDirection = SortDirection::Ascending;
    settings.pictureLocation = PictureLocation::AsLine;
}

} // namespace zorbin::bench
