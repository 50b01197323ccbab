/*
 * Measures a lower bound for the collection. It creates a fresh work database, attaches the source
 * file under the schema name "source", and copies the rows of six source statements into their
 * work tables. Each copy is one INSERT OR IGNORE ... SELECT run wholly inside SQLite. Every copy
 * is timed from its own clock restart, and the table's row count is then read. The list begins
 * with a "create" entry for creating and opening the work database. The first failing step's
 * status is returned in place of the timings.
 */
#include "Floor.h"

#include "platform/FileSystem.h"
#include "workdb/SourceStatements.h"
#include "workdb/WorkDatabase.h"

#include <QElapsedTimer>
#include <QSqlQuery>

namespace zorbin::bench {
namespace {

// One copy: the target table, its column list, the select list that maps the statement's output
// onto those columns with defaults, and the statement text itself.
struct Copy
{
    QString table;
    QString columns;
    QString select; // over the statement's rows, named as the statement names them
    QString statement;
};

// Nanoseconds since the clock's last start or restart, as seconds: 1,500,000,000 ns gives 1.5.
double secondsSince(const QElapsedTimer &clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

} // namespace

Result<std::vector<TableTiming>> measureFloor(const CatalogSettings &settings, const QString &sourcePath,
                                              const QString &workPath)
{
    std::vector<TableTiming> timings;
    QElapsedTimer clock;
    clock.start();
    if (Status created = createWorkDatabaseAt(localFileSystem(), workPath); !created)
        return created;
    Result<std::unique_ptr<WorkDatabase>> opened = WorkDatabase::open(workPath);
    if (!opened)
        return opened.status();
    WorkDatabase &work = *opened.value();
    // The create entry counts no rows, and its time includes opening the new database.
    timings.push_back({QStringLiteral("create"), 0, secondsSince(clock)});

    QString attachedPath = sourcePath;
    // Single quotes are doubled so the path stays inside the SQL string literal: it's.db becomes
    // 'it''s.db'.
    attachedPath.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (WriteOutcome attached = work.exec(QStringLiteral("ATTACH DATABASE '%1' AS source").arg(attachedPath));
        !attached)
        return attached.status();

    const QString items =
        QStringLiteral("ItemKey, ItemName, ItemSort, Filter, Unit, ItemPic, Include, SellPrice, SellCoin");
    // The select lists fill empty text fields with '?' or a fixed currency text, and set Include
    // to -1 on every item.
    const std::vector<Copy> copies = {
        {QStringLiteral("tItems"), items,
         QStringLiteral("ItemKey, coalesce(ItemDesc, '?'), SortGroup, Filter, coalesce(SalesUnit, '?'), "
                        "coalesce(PicFile, '?'), -1, Price, coalesce(Currency, '?')"),
         buildItemStatement(settings).value()},
        {QStringLiteral("tItemSort"), QStringLiteral("ItemSort, SortName"),
         QStringLiteral("ItemSortCode, nullif(SortCodeName, '')"), buildSortGroupStatement()},
        {QStringLiteral("tItemPrice1"), QStringLiteral("ItemKey, Coin, Price"),
         QStringLiteral("ItemKey, coalesce(CurrencyCode, 'ש\"ח'), Price"),
         buildPriceStatement(settings, 1).value()},
        {QStringLiteral("tItemPrice2"), QStringLiteral("ItemKey, Coin, Price"),
         QStringLiteral("ItemKey, coalesce(CurrencyCode, 'ש\"ח'), Price"),
         buildPriceStatement(settings, 2).value()},
        {QStringLiteral("tExtraNote1"), QStringLiteral("ItemKey, ExtraNote"),
         QStringLiteral("ItemKey, coalesce(Note, '?')"), buildExtraNoteStatement(settings, 1).value()},
        {QStringLiteral("tExtraNote2"), QStringLiteral("ItemKey, ExtraNote"),
         QStringLiteral("ItemKey, coalesce(Note, '?')"), buildExtraNoteStatement(settings, 2).value()},
    };
    for (const Copy &copy : copies) {
        clock.restart();
        // Wrapping the statement as a subquery lets its own column names serve in the select list
        // and the WHERE. OR IGNORE skips rows that break a table constraint instead of failing the
        // insert.
        QString sql = QStringLiteral("INSERT OR IGNORE INTO %1 (%2) SELECT %3 FROM (%4)")
                          .arg(copy.table, copy.columns, copy.select, copy.statement);
        // tItemSort's rows carry a sort code and no ItemKey, so it is the one copy left
        // unfiltered.
        if (copy.table != QLatin1String("tItemSort"))
            sql += QStringLiteral(" WHERE ItemKey <> ''"); // the steps pass over an empty key
        if (WriteOutcome inserted = work.exec(sql); !inserted)
            return inserted.status();
        // Taken before the count, so the count query is not part of the table's time.
        const double seconds = secondsSince(clock);
        Result<QSqlQuery> counted = work.select(QStringLiteral("SELECT count(*) FROM ") + copy.table);
        // The count is of the whole table after the insert, so it shows rows kept, not rows
        // selected; a failed count leaves 0.
        long long rows = 0;
        if (counted && counted->next())
            rows = counted->value(0).toLongLong();
        timings.push_back({copy.table, rows, seconds});
    }
    return timings;
}

} // namespace zorbin::bench
