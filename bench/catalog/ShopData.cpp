// The catalog benchmark's second workload, made otherwise than the demo script makes the first:
// a shop's items written by a generator here, as a shop enters them over the years into 40
// departments. Each key is its department's letters and the department's next number
// ("HS-000123"), the departments' items one after the other in no order; a few keys held twice,
// the second time in small letters (the first row is the one kept); names put together from
// words, many shared by several items, some in Latin letters; a picture for four items in five,
// from `pictures` files, none for the others; a price in the first price list for every item
// (some in dollars) and in a second one; 5 x 4 cells a page. The same on every run: the
// generator's numbers follow a fixed seed.
#include "BenchData.h"
#include "collection/LargeDemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <random>

namespace zorbin::bench {
namespace {

const char *const Nouns[] = {"שולחן", "כיסא", "מנורה", "ארון", "מדף",   "ספה",  "שטיח",  "וילון",
                             "כרית",  "מראה", "שידה",  "מיטה", "כורסה", "ספסל", "מזנון", "קולב"};
const char *const Materials[] = {"עץ אלון", "עץ אורן", "מתכת", "זכוכית", "פלסטיק", "בד", "עור", "במבוק"};
const char *const Colours[] = {"לבן", "שחור", "אפור", "כחול", "ירוק", "אדום", "חום", "בז'"};
const char *const Sizes[] = {"קטן", "בינוני", "גדול", "40 ס\"מ", "120x60", "(זוגי)", "XL", "מיני"};
const char *const LatinNames[] = {"Chair Oslo",  "Lamp Bergen", "Table Turku",
                                  "Shelf Malmo", "Sofa Aarhus", "Rug Tromso"};

template <std::size_t N> QString pick(const char *const (&words)[N], std::minstd_rand &random)
{
    return QString::fromUtf8(words[random() % N]);
}

// A name of two to four words: a Hebrew noun and what it is made of, its colour and size; one
// name in seven in Latin letters with a number. Names repeat: about 16,000 differ.
QString nameOf(std::minstd_rand &random)
{
    if (random() % 7 == 0)
        return pick(LatinNames, random) + QLatin1Char(' ') + QString::number(random() % 60 + 1);
    QString name = pick(Nouns, random) + QLatin1Char(' ') + pick(Materials, random);
    if (random() % 2 == 0)
        name += QLatin1Char(' ') + pick(Colours, random);
    if (random() % 3 == 0)
        name += QLatin1Char(' ') + pick(Sizes, random);
    return name;
}

constexpr int Departments = 40;

// A key of a department's two letters and its number ("HS-000123"); `lower` writes the letters
// small.
QString keyOf(int department, int number, bool lower)
{
    const QString letters = QString(QChar(u'A' + department % 26)) + QChar(u'F' + department / 26 * 7);
    return (lower ? letters.toLower() : letters) + QStringLiteral("-%1").arg(number, 6, 10, QLatin1Char('0'));
}

bool run(QSqlQuery &query, const QString &statement)
{
    if (query.exec(statement))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(statement), qPrintable(query.lastError().text()));
    return false;
}

Status writeItems(QSqlDatabase &db, int items, int pictures, const QString &picturesFolder)
{
    QSqlQuery query(db);
    QFile schema(QStringLiteral(ZORBIN_DEMO_SCHEMA));
    if (!schema.open(QIODevice::ReadOnly))
        return Status::fault(QStringLiteral("cannot read %1").arg(schema.fileName()));
    QStringList lines = QString::fromUtf8(schema.readAll()).split(QLatin1Char('\n'));
    lines.removeIf([](const QString &line) { return line.trimmed().startsWith(QLatin1String("--")); });
    for (const QString &statement : lines.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        if (!statement.trimmed().isEmpty() && !run(query, statement))
            return Status::fault(QStringLiteral("the schema failed"));
    }
    std::minstd_rand random(20261207);
    std::vector<int> entered(Departments, 0); // each department's last number
    QStringList keys;
    run(query, QStringLiteral("BEGIN"));
    QSqlQuery item(db), price(db);
    item.prepare(QStringLiteral("INSERT INTO Items (ItemKey, ItemName, SortGroup, Filter, SalesUnit, Price, "
                                "Currency, ExFile) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    price.prepare(QStringLiteral("INSERT INTO PriceListsLastDateWithSub VALUES (?, ?, ?, ?, '2026-11-30')"));
    for (int i = 0; i < items; ++i) {
        // One row in 500 repeats an earlier key in small letters: the collection keeps the first.
        const int department = static_cast<int>(random() % Departments);
        const QString key =
            i > 500 && i % 500 == 0
                ? keys.at(i - 400).toLower()
                : keyOf(department, entered[static_cast<std::size_t>(department)] += 3, false);
        keys << key;
        const double amount = static_cast<double>(random() % 999000 + 500) / 100.0;
        const bool dollars = random() % 20 == 0;
        const int picture = static_cast<int>(random() % static_cast<unsigned>(pictures));
        for (const QVariant &value :
             {QVariant(key), QVariant(nameOf(random)), QVariant(static_cast<int>(random() % 40 + 1)),
              QVariant(QStringLiteral("F%1").arg(i % 10)), QVariant(QStringLiteral("יח'")), QVariant(amount),
              QVariant(dollars ? QStringLiteral("$") : QStringLiteral("ש\"ח")),
              i % 5 == 4 ? QVariant()
                         : QVariant(picturesFolder + QLatin1Char('/') + distinctPictureName(picture))})
            item.addBindValue(value);
        if (!item.exec())
            return Status::fault(item.lastError().text());
        for (const int list : {1, 2}) {
            for (const QVariant &value :
                 {QVariant(key), QVariant(list), QVariant(amount * (list == 1 ? 0.9 : 0.8)),
                  QVariant(dollars ? QStringLiteral("$") : QStringLiteral("ש\"ח"))})
                price.addBindValue(value);
            if (!price.exec())
                return Status::fault(price.lastError().text());
        }
    }
    run(query, QStringLiteral("INSERT INTO PriceListNames VALUES (1, 'מחירון לצרכן', 'ש\"ח'), "
                              "(2, 'מחירון סיטונאי', 'ש\"ח')"));
    run(query, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                              "INSERT INTO ItemSortNames SELECT i, 'מחלקה ' || i FROM n"));
    return run(query, QStringLiteral("COMMIT")) ? Status::ok()
                                                : Status::fault(QStringLiteral("commit failed"));
}

Status writeDatabase(const BenchData &data)
{
    QFile::remove(data.database);
    Status outcome = Status::ok();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shop-data"));
        db.setDatabaseName(data.database);
        if (!db.open())
            return Status::fault(db.lastError().text());
        outcome = writeItems(db, data.items, data.pictures, data.picturesFolder);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shop-data"));
    return outcome;
}

} // namespace

Result<BenchData> prepareShopData(const QString &workFolder, int items, int pictures)
{
    // The demo's pictures and settings, which the large demo database brings.
    const Result<QString> demo = largeDemoDatabase(workFolder + QStringLiteral("/data"), 100000);
    if (!demo)
        return demo.status();
    BenchData data = laidOut(workFolder, QStringLiteral("shop"), items, pictures);
    data.rows = 5;
    data.columns = 4;
    return madeOnce(data, QFileInfo(demo.value()).absolutePath(), writeDatabase);
}

} // namespace zorbin::bench
