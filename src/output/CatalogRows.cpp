#include "output/CatalogRows.h"

#include "output/CatalogQuery.h"
#include "output/CatalogSnapshot.h"
#include "source/SqliteRows.h"
#include "workdb/RowWriter.h"
#include "workdb/WorkDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

namespace zorbin {
namespace {

// The file's size, time of change and the engine's change counter (bytes 24 to 27 of its
// header, which every write transaction's commit counts up): the same while nobody writes it.
QByteArray stateOf(const QString &path)
{
    const QFileInfo info(path);
    QByteArray state = QByteArray::number(info.size()) + ' ' +
                       QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' ';
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.seek(24))
        state += file.read(4).toHex();
    return state;
}

} // namespace

KeptCatalogRows::Source KeptCatalogRows::Source::of(const QString &dbFile, const QString &statement)
{
    const QString file = QFileInfo(dbFile).absoluteFilePath();
    return {file, stateOf(file), statement};
}

KeptCatalogRows::KeptCatalogRows() = default;
KeptCatalogRows::~KeptCatalogRows() = default;

Result<std::unique_ptr<CatalogRows>> CatalogRows::open(const QString &dbFile, const CatalogSettings &settings,
                                                       KeptCatalogRows *kept)
{
    const QString sql = buildCatalogStatement(settings);
    const KeptCatalogRows::Source source = KeptCatalogRows::Source::of(dbFile, sql);
    std::unique_ptr<CatalogSnapshot> taken = kept ? std::move(kept->m_snapshot) : nullptr;
    auto database = WorkDatabase::open(dbFile);
    if (!database)
        return database.status();
    std::unique_ptr<CatalogRows> rows(new CatalogRows);
    rows->m_database = std::move(database).value();
    rows->m_source = source;
    rows->m_kept = kept;
    if (taken && kept->m_source == source) {
        rows->m_snapshot = std::move(taken);
        rows->m_count = rows->m_snapshot->rowCount();
        return rows;
    }
    WorkDatabase &work = *rows->m_database;
    if (auto snapshot = CatalogSnapshot::take(work, settings)) {
        if (!*snapshot)
            return snapshot->status();
        rows->m_snapshot = std::move(*snapshot).value();
        rows->m_count = rows->m_snapshot->rowCount();
        return rows;
    }
    auto counted = work.read(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")"));
    if (!counted)
        return counted.status();
    counted.value()->next(); // a count has its one row, or failed at the start
    rows->m_count = counted.value()->integer(0);
    auto query = work.read(sql);
    if (!query)
        return query.status();
    rows->m_query = std::move(query).value();
    return rows;
}

Status CatalogRows::takeAhead(const QString &dbFile, const CatalogSettings &settings, KeptCatalogRows &kept)
{
    KeptCatalogRows::Source source = KeptCatalogRows::Source::of(dbFile, buildCatalogStatement(settings));
    auto database = WorkDatabase::open(dbFile);
    if (!database)
        return database.status();
    auto snapshot = CatalogSnapshot::take(*database.value(), settings);
    if (!snapshot)
        return Status::ok();
    if (!*snapshot)
        return snapshot->status();
    kept.m_source = std::move(source);
    kept.m_snapshot = std::move(*snapshot).value();
    return Status::ok();
}

Result<std::unique_ptr<CatalogRows>>
CatalogRows::openInOrder(const QString &dbFile, const CatalogSettings &settings, const QStringList &keys)
{
    auto database = WorkDatabase::open(dbFile);
    if (!database)
        return database.status();
    WorkDatabase &work = *database.value();
    // A table of this connection only: the working database itself is not changed.
    const QString table = QStringLiteral("KeyOrder");
    if (const WriteOutcome made = work.exec(
            QStringLiteral("CREATE TEMP TABLE %1 (Place INTEGER PRIMARY KEY, ItemKey TEXT)").arg(table));
        !made)
        return Status::fault(made.description());
    if (const Status begun = work.begin(); !begun)
        return begun;
    {
        RowWriter writer(work, table, {QStringLiteral("Place"), QStringLiteral("ItemKey")});
        if (!writer.prepareError().isEmpty())
            return Status::fault(writer.prepareError());
        for (qsizetype place = 0; place < keys.size(); ++place) {
            const QVariant row[] = {QVariant(static_cast<long long>(place)), keys.at(place)};
            if (const WriteOutcome written = writer.write(row); !written)
                return Status::fault(written.description());
        }
    }
    if (const Status committed = work.commit(); !committed)
        return committed;
    auto query = work.read(selectInKeyOrder(settings, table));
    if (!query)
        return query.status();
    std::unique_ptr<CatalogRows> rows(new CatalogRows);
    rows->m_database = std::move(database).value();
    rows->m_query = std::move(query).value();
    rows->m_count = keys.size();
    return rows;
}

CatalogRows::~CatalogRows()
{
    if (m_kept && m_snapshot && m_status) {
        m_kept->m_source = m_source;
        m_kept->m_snapshot = std::move(m_snapshot);
    }
}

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
    if (m_snapshot ? m_snapshot->isText(m_position, column) : m_query->kind(column) == SqliteRows::Kind::Text)
        return m_snapshot ? m_snapshot->text(m_position, column) : m_query->text(column);
    m_number = value(column).toString();
    return m_number;
}

} // namespace zorbin
