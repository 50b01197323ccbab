#include "output/CatalogRows.h"

#include "output/CatalogQuery.h"
#include "workdb/RowWriter.h"
#include "workdb/WorkDatabase.h"

#include <QSqlError>
#include <QSqlRecord>

namespace zorbin {

Result<std::unique_ptr<CatalogRows>> CatalogRows::open(const QString &dbFile, const CatalogSettings &settings)
{
    const QString sql = buildCatalogStatement(settings);
    auto database = WorkDatabase::open(dbFile);
    if (!database)
        return database.status();
    long long count = 0;
    {
        auto counted =
            database.value()->select(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")"));
        if (!counted)
            return counted.status();
        if (!counted.value().next())
            return Status::fault(counted.value().lastError().text());
        count = counted.value().value(0).toLongLong();
    }
    auto rows = database.value()->select(sql);
    if (!rows)
        return rows.status();
    return std::unique_ptr<CatalogRows>(
        new CatalogRows(std::move(database).value(), std::move(rows).value(), count));
}

Result<std::unique_ptr<CatalogRows>>
CatalogRows::openInOrder(const QString &dbFile, const CatalogSettings &settings, const QStringList &keys)
{
    auto database = WorkDatabase::open(dbFile);
    if (!database)
        return database.status();
    // A table of this connection only: the working database itself is not changed.
    const QString table = QStringLiteral("KeyOrder");
    if (const WriteOutcome made = database.value()->exec(
            QStringLiteral("CREATE TEMP TABLE %1 (Place INTEGER PRIMARY KEY, ItemKey TEXT)").arg(table));
        !made)
        return Status::fault(made.description());
    if (const Status begun = database.value()->begin(); !begun)
        return begun;
    {
        RowWriter writer(*database.value(), table, {QStringLiteral("Place"), QStringLiteral("ItemKey")});
        if (!writer.prepareError().isEmpty())
            return Status::fault(writer.prepareError());
        for (qsizetype place = 0; place < keys.size(); ++place) {
            const QVariant row[] = {QVariant(static_cast<long long>(place)), keys.at(place)};
            if (const WriteOutcome written = writer.write(row); !written)
                return Status::fault(written.description());
        }
    }
    if (const Status committed = database.value()->commit(); !committed)
        return committed;
    auto rows = database.value()->select(selectInKeyOrder(settings, table));
    if (!rows)
        return rows.status();
    return std::unique_ptr<CatalogRows>(
        new CatalogRows(std::move(database).value(), std::move(rows).value(), keys.size()));
}

CatalogRows::CatalogRows(std::unique_ptr<WorkDatabase> database, QSqlQuery query, long long count)
    : m_database(std::move(database)), m_query(std::move(query)), m_count(count)
{}

CatalogRows::~CatalogRows() = default;

bool CatalogRows::next()
{
    if (!m_status)
        return false;
    if (m_query.next())
        return true;
    if (const QSqlError error = m_query.lastError(); error.isValid())
        m_status = Status::fault(error.text());
    return false;
}

int CatalogRows::column(const QString &name) const
{
    return m_query.record().indexOf(name);
}

QVariant CatalogRows::value(int column) const
{
    if (column < 0)
        return {};
    return m_query.value(column);
}

} // namespace zorbin
