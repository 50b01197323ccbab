#include "workdb/CopyLoop.h"

#include "model/ConnectionParams.h"
#include "model/ProgressMeter.h"
#include "model/RunContext.h"
#include "model/RunState.h"
#include "model/UserPort.h"
#include "source/ConnectionString.h"
#include "workdb/RowWriter.h"
#include "workdb/SourceReadAhead.h"
#include "workdb/WorkDatabase.h"

#include <algorithm>

namespace zorbin {
namespace {

// A refusal of the row's values names the row, so that the user knows which item to mend.
QString describeRefusal(const WriteOutcome &refused, const CopyPlan &plan, const WorkValue &key)
{
    if (refused.refusal() != Refusal::TooLong && refused.refusal() != Refusal::WrongKind)
        return refused.description();
    const QString row = plan.itemLoop ? QStringLiteral("פריט %1") : QStringLiteral("קוד מיון %1");
    return row.arg(key.toText()) + QStringLiteral(": ") + refused.description();
}

} // namespace

StepSource::Columns StepSource::columnsOf(const CopyPlan &plan)
{
    Columns columns;
    if (plan.itemLoop)
        columns.names << QStringLiteral("ItemKey");
    for (const CopiedColumn &column : plan.columns) {
        if (column.source.isEmpty()) {
            columns.positions.push_back(-1);
        } else {
            columns.positions.push_back(static_cast<int>(columns.names.size()));
            columns.names << column.source;
        }
    }
    return columns;
}

namespace {

// Makes a target row from a source row on the reading thread. In the item loop a row whose key
// reads as the empty text is passed over: it is marked by a Null first value (ItemKey).
// `encode`: whether the texts are encoded here or when they are written (WorkValue::from).
SourceReadAhead::Shaper shaperFor(const CopyPlan &plan, const std::vector<int> &positions, bool encode)
{
    return [&plan, &positions, encode](std::span<const SourceValue> read, std::span<WorkValue> row) {
        if (plan.itemLoop && read[0].isEmptyText())
            return;
        QString key; // made when a conversion needs it
        bool keyMade = !plan.itemLoop;
        for (std::size_t i = 0; i < plan.columns.size(); ++i) {
            const CopiedColumn &column = plan.columns[i];
            if (column.readsSettings)
                continue;
            const int position = positions[i];
            const SourceValue value =
                position >= 0 ? read[static_cast<std::size_t>(position)] : SourceValue();
            switch (column.making) {
            case CopiedColumn::Making::AsRead:
                row[i] = value.toWorkValue(encode);
                break;
            case CopiedColumn::Making::TextOr:
                row[i] = value.isNull() ? WorkValue::from(column.text, encode) : value.textValue(encode);
                break;
            case CopiedColumn::Making::KeyText:
                row[i] = read[0].textValue(encode);
                break;
            case CopiedColumn::Making::Converted:
                if (!keyMade)
                    key = read[0].toText();
                keyMade = true;
                row[i] = WorkValue::from(column.convert(value.toVariant(), key), encode);
                break;
            }
        }
    };
}

// The columns whose conversion reads the settings, made on the step's thread.
void completeOnStepThread(const CopyPlan &plan, std::span<WorkValue> row)
{
    const QString key = row[0].toText();
    for (std::size_t i = 0; i < plan.columns.size(); ++i) {
        if (plan.columns[i].readsSettings)
            row[i] = WorkValue::from(plan.columns[i].convert(QVariant(), key));
    }
}

QStringList targetColumns(const CopyPlan &plan)
{
    QStringList names;
    for (const CopiedColumn &column : plan.columns)
        names << column.target;
    return names;
}

// Writes the rows the source reads, from its current one, a few at a time and always before the
// next progress point, so that a stop or a refusal leaves the working database as writing them
// one by one would. The rows stay where the reader put them until they are written. Stopped
// when a stop request came at a progress point of the item loop; a refusal is the failure.
Result<Finish> copyRows(SourceReadAhead &source, RowWriter &writer, const CopyPlan &plan,
                        ProgressMeter &meter)
{
    const bool readsSettings = std::any_of(plan.columns.begin(), plan.columns.end(),
                                           [](const CopiedColumn &c) { return c.readsSettings; });
    static_assert(RowWriter::MaxRowsAtOnce >= ProgressMeter::Cadence);
    std::vector<RowWriter::Row> pending;
    pending.reserve(RowWriter::MaxRowsAtOnce);
    auto writePending = [&]() -> Status {
        std::size_t failedRow = 0;
        const WriteOutcome written = writer.writeSkippingDuplicates(pending, &failedRow);
        if (!written)
            return Status::fault(describeRefusal(written, plan, pending[failedRow][0]));
        pending.clear();
        return Status::ok();
    };
    const std::int64_t total = source.total();
    std::int64_t counter = 0;
    do {
        const std::span<WorkValue> row = source.row();
        if (!plan.itemLoop || !row[0].isNull()) {
            if (readsSettings)
                completeOnStepThread(plan, row);
            pending.push_back(row);
        }
        ++counter;
        if (counter % ProgressMeter::Cadence != 0)
            continue;
        if (Status written = writePending(); written.failed())
            return written;
        if (plan.itemLoop && meter.tick(counter, total))
            return Finish::Stopped;
    } while (source.next());
    if (Status written = writePending(); written.failed())
        return written;
    return Finish::Done;
}

} // namespace

StepSource::StepSource(const RunContext &context, CopyPlan plan)
    : m_plan(std::move(plan)), m_columns(columnsOf(m_plan))
{
    // Encoding the texts is the costly part of shaping a row. A database file is read faster
    // than the working database is written, so the reading thread has time for it; an ODBC
    // driver reads slower, and there the step's thread encodes while it writes.
    const bool encodeWhileReading = context.connection.kind == ConnectionKind::File;
    m_rows = std::make_unique<SourceReadAhead>(buildConnectionString(context.connection), m_plan.statement,
                                               m_columns.names, m_plan.itemLoop, m_plan.columns.size(),
                                               shaperFor(m_plan, m_columns.positions, encodeWhileReading),
                                               SourceReadAhead::Start::Later);
}

StepSource::~StepSource() = default;

void StepSource::start()
{
    m_rows->start();
}

void StepSource::thenStart(StepSource &next)
{
    m_rows->thenStart(*next.m_rows);
}

Result<Finish> runCopyLoop(RunContext &context, const QString &workDatabase, StepSource &steps)
{
    const CopyPlan &plan = steps.plan();
    steps.start();
    SourceReadAhead &source = steps.rows();
    if (Status running = source.waitUntilRunning(); running.failed())
        return running;
    if (!source.next()) {
        // No rows: the working database is not opened.
        if (Status read = source.readStatus(); read.failed())
            return read;
        return Finish::Done;
    }

    ProgressMeter meter(context.user, context.state);
    if (plan.itemLoop)
        meter.reset();
    Result<std::unique_ptr<WorkDatabase>> work = WorkDatabase::open(workDatabase);
    if (!work)
        return work.status();
    WorkDatabase &target = *work.value();
    // The step's pages stay in memory until its commit.
    target.setCacheSize(64);
    // One transaction for the step, committed however the step ends: what was written stays.
    if (Status begun = target.begin(); begun.failed())
        return begun;
    auto writer = RowWriter::prepare(target, plan.table, targetColumns(plan));
    if (!writer)
        return writer.status();
    const Result<Finish> copied = copyRows(source, *writer.value(), plan, meter);
    if (!copied) {
        (void)target.commit();
        return copied;
    }
    if (Status committed = target.commit(); committed.failed())
        return committed;
    if (Status read = source.readStatus(); copied.value() != Finish::Stopped && read.failed())
        return read;
    if (plan.itemLoop)
        meter.reset();
    return copied;
}

} // namespace zorbin
