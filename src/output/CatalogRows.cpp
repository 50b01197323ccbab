/*
 * Opens the catalog's rows in one of two ways behind the CatalogRows interface: SnapshotRows reads
 * a CatalogSnapshot taken whole, and StatementRows reads a running query one row at a time. open()
 * prefers the rows held in a KeptCatalogRows, but only when the file, its state and the statement
 * all match. Otherwise it takes a new snapshot, and if the snapshot is declined it runs the
 * statement, counted first. When an owning SnapshotRows is destroyed it gives its snapshot back to
 * `kept`, so the next open() of the same source can reuse it. openInOrder() writes the wanted keys
 * into a temporary table and joins the items to it.
 */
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
    // If the file cannot be opened or sought, the state is just the size and the time.
    if (file.open(QIODevice::ReadOnly) && file.seek(24))
        state += file.read(4).toHex();
    return state;
}

} // namespace

KeptCatalogRows::Source KeptCatalogRows::Source::of(const QString &dbFile, const QString &statement)
{
    // The absolute path makes a relative name and an absolute name of the same file, from one
    // working directory, give equal sources.
    const QString file = QFileInfo(dbFile).absoluteFilePath();
    return {file, stateOf(file), statement};
}

KeptCatalogRows::KeptCatalogRows() = default;
KeptCatalogRows::~KeptCatalogRows() = default;

// Rows taken whole (CatalogSnapshot), which go back into `kept` at the end when it is given;
// or another reader of rows taken whole, which it does not own.
class SnapshotRows final : public CatalogRows
{
public:
    SnapshotRows(std::unique_ptr<CatalogSnapshot> snapshot, KeptCatalogRows *kept,
                 KeptCatalogRows::Source source)
        : m_owned(std::move(snapshot)), m_snapshot(m_owned.get()), m_kept(kept), m_source(std::move(source))
    {}
    // Used by readerAt(): it starts at row - 1, so its first next() gives `row`. It owns nothing
    // and never gives rows back.
    SnapshotRows(const CatalogSnapshot &snapshot, long long row) : m_snapshot(&snapshot), m_position(row - 1)
    {}
    ~SnapshotRows() override
    {
        // Only the reader that owns the snapshot hands it back, together with the source it was
        // taken from. Readers made by readerAt() point into the snapshot and must be gone before
        // this point.
        if (m_kept && m_owned) {
            m_kept->m_source = std::move(m_source);
            m_kept->m_snapshot = std::move(m_owned);
        }
    }

    long long count() const override { return m_snapshot->rowCount(); }
    // The position starts at -1. With 3 rows, the calls move to 0, 1 and 2 and return true; the
    // fourth moves to 3 and returns false.
    bool next() override { return ++m_position < m_snapshot->rowCount(); }
    Status status() const override { return Status::ok(); }
    int column(const QString &name) const override
    {
        const std::vector<QString> &names = m_snapshot->columnNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
            // A linear, case-insensitive search over the snapshot's names, for example "itemkey"
            // finds "ItemKey".
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }
    QVariant value(int column) const override { return m_snapshot->value(m_position, column); }
    bool isNull(int column) const override { return m_snapshot->isNull(m_position, column); }
    QStringView text(int column) const override
    {
        // A held text is returned as a view into the snapshot. Any other value is converted into
        // m_number, which is why the view lasts only until the next text() call.
        if (m_snapshot->isText(m_position, column))
            return m_snapshot->text(m_position, column);
        m_number = value(column).toString();
        return m_number;
    }
    std::unique_ptr<CatalogRows> readerAt(long long row) const override
    {
        return std::make_unique<SnapshotRows>(*m_snapshot, row);
    }
    bool seek(long long row) override
    {
        m_position = row - 1;
        return true;
    }

private:
    std::unique_ptr<CatalogSnapshot> m_owned; // none for another reader of rows it does not own
    const CatalogSnapshot *m_snapshot;
    KeptCatalogRows *m_kept = nullptr;
    KeptCatalogRows::Source m_source;
    long long m_position = -1;
    mutable QString m_number; // the text of a value that is not one
};

namespace {

// The rows of a statement that runs, read one by one.
class StatementRows final : public CatalogRows
{
public:
    StatementRows(std::unique_ptr<WorkDatabase> database, std::unique_ptr<SqliteRows> query, long long count)
        : m_database(std::move(database)), m_query(std::move(query)), m_count(count)
    {}

    long long count() const override { return m_count; }
    bool next() override
    {
        // After a failure, next() keeps returning false without touching the query again.
        if (m_status.failed())
            return false;
        if (m_query->next())
            return true;
        // The query's status at the end is what tells a finished read from a failed one.
        m_status = m_query->status();
        return false;
    }
    Status status() const override { return m_status; }
    int column(const QString &name) const override { return m_query->column(name); }
    QVariant value(int column) const override { return m_query->value(column); }
    bool isNull(int column) const override { return m_query->isNull(column); }
    QStringView text(int column) const override
    {
        if (m_query->kind(column) == SqliteRows::Kind::Text)
            return m_query->text(column);
        m_number = value(column).toString();
        return m_number;
    }
    // A statement is read forward only, so it gives no second reader and cannot seek.
    std::unique_ptr<CatalogRows> readerAt(long long) const override { return nullptr; }
    bool seek(long long) override { return false; }

private:
    std::unique_ptr<WorkDatabase> m_database; // declared first: the rows go before it
    std::unique_ptr<SqliteRows> m_query;
    long long m_count = 0;
    Status m_status;
    mutable QString m_number; // the text of a value that is not one
};

// The statement run on `database`, its rows counted first.
Result<std::unique_ptr<CatalogRows>> runStatement(std::unique_ptr<WorkDatabase> database, const QString &sql)
{
    // Counting wraps the statement as a subquery, so the engine runs it once to count and again to
    // read.
    auto counted = database->read(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")"));
    if (!counted)
        return counted.status();
    counted.value()->next(); // a count has its one row, or failed at the start
    const long long count = counted.value()->integer(0);
    auto query = database->read(sql);
    if (!query)
        return query.status();
    return std::unique_ptr<CatalogRows>(
        std::make_unique<StatementRows>(std::move(database), std::move(query).value(), count));
}

// The items of `keys` in a table of this connection only: the working database itself is not
// changed.
Status writeKeyOrder(WorkDatabase &work, const QString &table, const QStringList &keys)
{
    // The table is temporary, so only this connection sees it. Place is the integer primary key,
    // so reading by Place follows the order in which the keys were written.
    if (const WriteOutcome made = work.exec(
            QStringLiteral("CREATE TEMP TABLE %1 (Place INTEGER PRIMARY KEY, ItemKey TEXT)").arg(table));
        !made)
        return Status::fault(made.description());
    // All rows are written in one transaction, which is committed at the end.
    if (const Status begun = work.begin(); !begun)
        return begun;
    auto writer = RowWriter::prepare(work, table, {QStringLiteral("Place"), QStringLiteral("ItemKey")});
    if (!writer)
        return writer.status();
    for (qsizetype place = 0; place < keys.size(); ++place) {
        // Places run from 0: keys {"A7", "B2"} become the rows (0, A7) and (1, B2). A key that is
        // repeated gets one row for each time it appears.
        const QVariant row[] = {QVariant(static_cast<long long>(place)), keys.at(place)};
        if (const WriteOutcome written = writer.value()->write(row); !written)
            return Status::fault(written.description());
    }
    return work.commit();
}

} // namespace

Result<std::unique_ptr<CatalogRows>> CatalogRows::open(const QString &dbFile, const CatalogSettings &settings,
                                                       KeptCatalogRows *kept)
{
    const QString sql = buildCatalogStatement(settings);
    KeptCatalogRows::Source source = KeptCatalogRows::Source::of(dbFile, sql);
    // The kept snapshot is moved out first, so `kept` holds nothing while these rows are read. A
    // snapshot taken from another source is dropped when this function returns, as it also is when
    // the database fails to open.
    std::unique_ptr<CatalogSnapshot> taken = kept ? std::move(kept->m_snapshot) : nullptr;
    auto database = WorkDatabase::open(dbFile);
    if (!database)
        return database.status();
    // The rows are reused only when the absolute file, its state and the statement all match what
    // they were when the rows were taken.
    if (taken && kept->m_source == source)
        return std::unique_ptr<CatalogRows>(std::make_unique<SnapshotRows>(std::move(taken), kept, source));
    auto snapshot = CatalogSnapshot::take(*database.value(), settings);
    if (snapshot.failed())
        return snapshot.status();
    // A snapshot may be declined, which is not a failure; the statement then runs and its rows are
    // read one by one.
    if (!snapshot.wasDeclined())
        return std::unique_ptr<CatalogRows>(
            std::make_unique<SnapshotRows>(std::move(snapshot).value(), kept, std::move(source)));
    return runStatement(std::move(database).value(), sql);
}

Status CatalogRows::takeAhead(const QString &dbFile, const CatalogSettings &settings, KeptCatalogRows &kept)
{
    // The file state is read before the rows are taken. A write made while they are being taken
    // therefore changes the state seen by the next open(), and the rows are read anew.
    KeptCatalogRows::Source source = KeptCatalogRows::Source::of(dbFile, buildCatalogStatement(settings));
    auto database = WorkDatabase::open(dbFile);
    if (!database)
        return database.status();
    auto snapshot = CatalogSnapshot::take(*database.value(), settings);
    if (!snapshot.isOk())
        return snapshot.status();
    // `kept` changes only once a snapshot has actually been taken; on any other outcome it stays
    // as it was.
    kept.m_source = std::move(source);
    kept.m_snapshot = std::move(snapshot).value();
    return Status::ok();
}

Result<std::unique_ptr<CatalogRows>>
CatalogRows::openInOrder(const QString &dbFile, const CatalogSettings &settings, const QStringList &keys)
{
    // Each call opens its own connection, so the fixed temporary table name cannot meet a table
    // left by another call.
    auto database = WorkDatabase::open(dbFile);
    if (!database)
        return database.status();
    const QString table = QStringLiteral("KeyOrder");
    if (const Status written = writeKeyOrder(*database.value(), table, keys); !written)
        return written;
    auto query = database.value()->read(selectInKeyOrder(settings, table));
    if (!query)
        return query.status();
    // The count is the number of keys, one row expected for each key.
    return std::unique_ptr<CatalogRows>(
        std::make_unique<StatementRows>(std::move(database).value(), std::move(query).value(), keys.size()));
}

} // namespace zorbin
