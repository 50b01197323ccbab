#include "output/CatalogRows.h"

#include "output/CatalogQuery.h"
#include "output/CatalogSnapshot.h"
#include "workdb/WorkDatabase.h"
#include "workdb/WorkQuery.h"

namespace zorbin {

Result<std::unique_ptr<CatalogRows>> CatalogRows::open(const QString &dbFile, const CatalogSettings &settings,
                                                       Reading reading)
{
    auto database = WorkDatabase::open(dbFile);
    if (!database)
        return database.status();
    std::unique_ptr<CatalogRows> rows(new CatalogRows);
    rows->m_database = std::move(database).value();
    WorkDatabase &work = *rows->m_database;
    if (auto snapshot = CatalogSnapshot::take(work, settings, reading == Reading::Everything)) {
        if (!*snapshot)
            return snapshot->status();
        rows->m_snapshot = std::move(*snapshot).value();
        rows->m_count = reading == Reading::Everything ? rows->m_snapshot->rowCount() : 0;
        return rows;
    }
    const QString sql = buildCatalogStatement(settings);
    if (reading == Reading::Everything) {
        auto counted =
            WorkQuery::run(work, QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")"));
        if (!counted)
            return counted.status();
        counted.value()->next(); // a count has its one row, or failed at the start
        rows->m_count = counted.value()->integer(0);
    }
    auto query = WorkQuery::run(work, sql);
    if (!query)
        return query.status();
    rows->m_query = std::move(query).value();
    return rows;
}

CatalogRows::~CatalogRows() = default;

bool CatalogRows::next()
{
    if (!m_status)
        return false;
    if (m_snapshot)
        return ++m_position < m_snapshot->rowCount();
    if (m_query->next())
        return true;
    m_status = m_query->status();
    return false;
}

int CatalogRows::column(const QString &name) const
{
    if (m_query)
        return m_query->column(name);
    const std::vector<QString> &names = m_snapshot->columnNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QVariant CatalogRows::value(int column) const
{
    return m_snapshot ? m_snapshot->value(m_position, column) : m_query->value(column);
}

bool CatalogRows::isNull(int column) const
{
    return m_snapshot ? m_snapshot->isNull(m_position, column) : m_query->isNull(column);
}

QStringView CatalogRows::text(int column) const
{
    if (m_snapshot ? m_snapshot->isText(m_position, column) : m_query->kind(column) == WorkQuery::Kind::Text)
        return m_snapshot ? m_snapshot->text(m_position, column) : m_query->text(column);
    m_number = value(column).toString();
    return m_number;
}

} // namespace zorbin
