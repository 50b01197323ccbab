#include "workdb/SourceReadAhead.h"

#include "source/SourceConnection.h"
#include "source/SqliteRows.h"
#include "workdb/SourceRowCount.h"

#include <QSqlError>
#include <QSqlRecord>

namespace zorbin {
namespace {

constexpr std::size_t RowsPerBatch = 256;
// The reading thread is faster than the writing one and gets this far ahead: when it has read
// a step's last row it counts the next step's rows before it reads them, and the rows it read
// ahead keep the writing thread busy meanwhile (a join of the items and a price list takes as
// long to count as 16,000 rows take to write). A few megabytes.
constexpr std::size_t BatchesAhead = 64;

QString describeReadError(const QString &engineText)
{
    const QString text = engineText.trimmed();
    return text.isEmpty() ? QStringLiteral("שגיאה לא ידועה בקריאה מבסיס הנתונים של הנהלת החשבונות.") : text;
}

} // namespace

SourceReadAhead::SourceReadAhead(QString connectionString, QString statement, QStringList columns,
                                 bool countRows, std::size_t width, Shaper shaper, Start when)
    : m_connectionString(std::move(connectionString)), m_statement(std::move(statement)),
      m_columns(std::move(columns)), m_countRows(countRows), m_width(width), m_shaper(std::move(shaper)),
      m_running(m_statementRun.get_future().share()), m_batches(BatchesAhead),
      m_spent(WorkQueue<Batch>::Unbounded)
{
    if (when == Start::Now)
        start();
}

SourceReadAhead::~SourceReadAhead()
{
    m_batches.cancel(); // the reading thread stops at its next batch
    // Started by the source before, whose thread has ended when this goes, or never.
    if (m_thread.joinable())
        m_thread.join();
}

void SourceReadAhead::start()
{
    std::call_once(m_started, [this] {
        m_thread = std::thread([this] {
            read(); // the connection is closed when it returns
            // A step that failed or was left ends the run: the next is not read then.
            if (m_next && m_readAll)
                m_next->start();
        });
    });
}

// The reading thread. The connection and its query live and die here.
void SourceReadAhead::read()
{
    Result<std::unique_ptr<SourceConnection>> source = SourceConnection::open(m_connectionString);
    if (!source)
        return refuse(source.status());
    const std::int64_t total = m_countRows ? countSourceRows(*source.value(), m_statement) : 0;
    const auto missing = [](const QString &column) {
        return Status::fault(
            QStringLiteral("בתוצאת השאילתה על בסיס הנתונים של הנהלת החשבונות חסר השדה %1.").arg(column));
    };
    std::vector<int> positions;
    if (auto engineRows = source.value()->selectRows(m_statement); !engineRows.wasDeclined()) {
        if (engineRows.failed())
            return refuse(engineRows.status());
        SqliteRows &rows = *engineRows.value();
        for (const QString &column : m_columns) {
            positions.push_back(rows.column(column));
            if (positions.back() < 0)
                return refuse(missing(column));
        }
        announceRunning(total);
        return readRows(rows, positions);
    }
    Result<QSqlQuery> rows = source.value()->select(m_statement);
    if (!rows)
        return refuse(rows.status());
    const QSqlRecord record = rows->record();
    for (const QString &column : m_columns) {
        positions.push_back(record.indexOf(column));
        if (positions.back() < 0)
            return refuse(missing(column));
    }
    announceRunning(total);
    readRows(rows.value(), positions);
}

// The statement runs: the step may take rows.
void SourceReadAhead::announceRunning(std::int64_t total)
{
    m_total = total;
    m_statementRun.set_value(Status::ok());
}

namespace {

// The values of the current row, where the rows hold them.
void takeRow(SqliteRows &rows, const std::vector<int> &positions, std::vector<QVariant> &,
             std::vector<SourceValue> &read)
{
    for (std::size_t i = 0; i < positions.size(); ++i)
        read[i] = SourceValue::of(rows, positions[i]);
}

void takeRow(QSqlQuery &rows, const std::vector<int> &positions, std::vector<QVariant> &values,
             std::vector<SourceValue> &read)
{
    for (std::size_t i = 0; i < positions.size(); ++i) {
        values[i] = rows.value(positions[i]);
        read[i] = SourceValue::of(values[i]);
    }
}

Status failureOf(const SqliteRows &rows)
{
    return rows.status() ? Status::ok() : Status::fault(describeReadError(rows.status().description()));
}

Status failureOf(const QSqlQuery &rows)
{
    const QSqlError error = rows.lastError();
    return error.isValid() ? Status::fault(describeReadError(error.text())) : Status::ok();
}

} // namespace

template <typename Rows> void SourceReadAhead::readRows(Rows &rows, const std::vector<int> &positions)
{
    Batch batch;
    batch.reserve(RowsPerBatch * m_width);
    std::vector<QVariant> values(positions.size());
    std::vector<SourceValue> read(positions.size());
    while (rows.next()) {
        takeRow(rows, positions, values, read);
        batch.resize(batch.size() + m_width);
        m_shaper(read, std::span<WorkValue>(batch).last(m_width));
        if (batch.size() == RowsPerBatch * m_width && !handOver(batch))
            return;
    }
    if (!batch.empty() && !handOver(batch))
        return;
    if (Status failure = failureOf(rows); failure.failed()) {
        m_batches.fail(std::move(failure));
    } else {
        m_readAll = true;
        m_batches.close();
    }
}

// The statement did not run: the connection, the statement or a column was refused.
void SourceReadAhead::refuse(Status refusal)
{
    m_statementRun.set_value(std::move(refusal));
    m_batches.close();
}

bool SourceReadAhead::handOver(Batch &batch)
{
    if (!m_batches.put(std::move(batch)))
        return false;
    // The spent batches' values are freed here; the last of them is filled anew.
    batch = Batch();
    while (std::optional<Batch> spent = m_spent.tryTake())
        batch = std::move(*spent);
    batch.clear();
    batch.reserve(RowsPerBatch * m_width);
    return true;
}

Status SourceReadAhead::waitUntilRunning()
{
    return m_running.get();
}

bool SourceReadAhead::next()
{
    if (m_begun)
        m_position += m_width;
    m_begun = true;
    if (m_position < m_current.size())
        return true;
    std::optional<Batch> batch = m_batches.take();
    if (!batch)
        return false;
    if (!m_previous.empty())
        (void)m_spent.put(std::move(m_previous)); // never waits: the queue has no bound
    m_previous = std::move(m_current);
    m_current = std::move(*batch);
    m_position = 0;
    return true;
}

std::span<WorkValue> SourceReadAhead::row()
{
    return std::span<WorkValue>(m_current).subspan(m_position, m_width);
}

Status SourceReadAhead::readStatus()
{
    return m_batches.status();
}

} // namespace zorbin
