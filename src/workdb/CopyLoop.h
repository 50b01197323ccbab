#pragma once

#include "common/Status.h"
#include "model/Finish.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace zorbin {

struct RunContext;

// One column of a collection step's target row: its name in the working table, the source
// column it is made from (read by name; empty for none) and how. A conversion runs on the
// thread that reads the source, unless it reads the settings, which belong to the step's thread.
struct CopiedColumn
{
    using Convert = std::function<QVariant(const QVariant &sourceValue, const QString &keyText)>;
    enum class Making {
        AsRead,    // the value as read
        TextOr,    // the value's text, or `text` for a Null
        KeyText,   // the item's key as a text
        Converted, // what `convert` makes of the value (as Qt's driver gives it) and the key
    };

    QString target;
    QString source;
    Making making = Making::AsRead;
    QString text = {};
    Convert convert = {};
    bool readsSettings = false;
};

// What a collection step copies: one statement on the accounting database into one table of
// the working database, a target row per source row.
struct CopyPlan
{
    QString statement;
    QString table;
    std::vector<CopiedColumn> columns; // in the order the step writes them
    // The item steps: a row count for the progress protocol (a point every fifth row, the stop
    // request tested there), and rows whose ItemKey reads as the empty text passed over. The
    // sort-group step has neither and adds every row.
    bool itemLoop = true;
};

class SourceReadAhead;

// A collection step's rows, read ahead from the accounting database on a thread of their own
// (SourceReadAhead) through a connection made from the stored connection parameters, each row
// shaped for the step's table. Made before the step, reading when start()ed, or when the source
// before it (thenStart) has read its last row: the next step's rows are read while this step's
// last are written. Used by the step's thread; the plan is the source's own.
class StepSource
{
public:
    StepSource(const RunContext &context, CopyPlan plan);
    ~StepSource();
    StepSource(const StepSource &) = delete;
    StepSource &operator=(const StepSource &) = delete;

    const CopyPlan &plan() const { return m_plan; }
    // Starts reading, unless it started already.
    void start();
    // `next` starts reading when this has read its rows. Before this starts; `next` must go after
    // this.
    void thenStart(StepSource &next);
    SourceReadAhead &rows() { return *m_rows; }

private:
    // The source columns the plan reads, ItemKey first in the item loop, and for each target
    // column the position of its source among them (-1 for none).
    struct Columns
    {
        QStringList names;
        std::vector<int> positions;
    };
    static Columns columnsOf(const CopyPlan &plan);

    const CopyPlan m_plan;
    const Columns m_columns;
    std::unique_ptr<SourceReadAhead> m_rows; // shapes rows with m_plan and m_columns
};

// The copy loop that the four collection steps share. Takes the statement's rows from
// `source`, and when there are any opens the working database at `workDatabase` and adds them. A row the
// table already holds by its key is dropped without a word; the first of several rows with one key stays. Any
// other failure (connection, statement, a value the table refuses, the working database, a read that fails
// after the last row) ends the step with the bar where it was and is returned. A stop request ends it at a
// progress point (Finish::Stopped). Whatever was written before a stop or a failure stays: rows are written
// in one transaction that is committed before the step returns, whichever way it returns.
Result<Finish> runCopyLoop(RunContext &context, const QString &workDatabase, StepSource &source);

} // namespace zorbin
