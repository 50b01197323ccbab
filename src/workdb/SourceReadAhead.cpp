#include "workdb/SourceReadAhead.h"

#include "source/SourceConnection.h"
#include "source/SqliteRows.h"
#include "workdb/SourceRowCount.h"

#include <QSqlError>
#include <QSqlRecord>

namespace zorbin {
namespace {

constexpr std::size_t RowsPerBatch = 256;
constexpr std::size_t BatchesAhead = 16;

QString describeReadError(const QString &engineText)
{
    const QString text = engineText.trimmed();
    return text.isEmpty() ? QStringLiteral("שגיאה לא ידועה בקריאה מבסיס הנתונים של הנהלת החשבונות.") : text;
}

} // namespace

SourceReadAhead::SourceReadAhead(QString connectionString, QString statement, QStringList columns,
                                 bool countRows, std::size_t width, const Shaper &shaper)
    : m_connectionString(std::move(connectionString)), m_statement(std::move(statement)),
      m_columns(std::move(columns)), m_countRows(countRows), m_width(width), m_shaper(shaper)
{
    m_thread = std::thread([this] { read(); });
}

SourceReadAhead::~SourceReadAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_changed.notify_all();
    m_thread.join();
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
    if (auto engineRows = source.value()->selectRows(m_statement)) {
        if (!*engineRows)
            return refuse(engineRows->status());
        SqliteRows &rows = *engineRows->value();
        for (const QString &column : m_columns) {
            positions.push_back(rows.column(column));
            if (positions.back() < 0)
                return refuse(missing(column));
        }
        start(total);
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
    start(total);
    readRows(rows.value(), positions);
}

// The statement runs: the step may take rows.
void SourceReadAhead::start(std::int64_t total)
{
    {
        std::lock_guard lock(m_mutex);
        m_total = total;
        m_running = true;
    }
    m_changed.notify_all();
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
    std::vector<WorkValue> batch;
    batch.reserve(RowsPerBatch * m_width);
    std::vector<QVariant> values(positions.size());
    std::vector<SourceValue> read(positions.size());
    while (rows.next()) {
        takeRow(rows, positions, values, read);
        batch.resize(batch.size() + m_width);
        m_shaper(read, std::span<WorkValue>(batch).last(m_width));
        if (batch.size() < RowsPerBatch * m_width)
            continue;
        publish(batch, false, Status::ok());
        std::lock_guard lock(m_mutex);
        if (m_cancelled)
            return;
    }
    publish(batch, true, failureOf(rows));
}

// The statement did not run: the connection, the statement or a column was refused.
void SourceReadAhead::refuse(Status failure)
{
    {
        std::lock_guard lock(m_mutex);
        m_refusal = std::move(failure);
        m_running = true;
        m_finished = true;
    }
    m_changed.notify_all();
}

// Hands a batch to the step (waiting while enough are ahead), and with `last` the end.
void SourceReadAhead::publish(std::vector<WorkValue> &batch, bool last, Status failure)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_cancelled || m_batches.size() < BatchesAhead; });
    if (!batch.empty() && !m_cancelled)
        m_batches.push_back(std::move(batch));
    std::vector<std::vector<WorkValue>> spent;
    spent.swap(m_spent);
    if (last) {
        m_finished = true;
        m_failure = std::move(failure);
    }
    lock.unlock();
    m_changed.notify_all();
    // The spent batches' values are freed here; one of them is filled anew.
    batch = spent.empty() ? std::vector<WorkValue>() : std::move(spent.back());
    batch.clear();
    batch.reserve(RowsPerBatch * m_width);
}

Status SourceReadAhead::waitUntilRunning()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_running; });
    return m_refusal;
}

bool SourceReadAhead::next()
{
    if (m_started)
        m_position += m_width;
    m_started = true;
    if (m_position < m_current.size())
        return true;
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_batches.empty() || m_finished; });
    if (m_batches.empty())
        return false;
    if (!m_previous.empty())
        m_spent.push_back(std::move(m_previous));
    m_previous = std::move(m_current);
    m_current = std::move(m_batches.front());
    m_batches.pop_front();
    m_position = 0;
    lock.unlock();
    m_changed.notify_all();
    return true;
}

std::span<WorkValue> SourceReadAhead::row()
{
    return std::span<WorkValue>(m_current).subspan(m_position, m_width);
}

Status SourceReadAhead::readFailure()
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

} // namespace zorbin
