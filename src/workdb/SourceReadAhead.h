#pragma once

#include "common/Status.h"
#include "platform/WorkQueue.h"
#include "workdb/SourceValue.h"
#include "workdb/WorkValue.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace zorbin {

// Reads one statement's rows from the accounting database on a thread of its own, ahead of the
// collection step that writes them, so that reading the source and writing the working
// database overlap on two processor cores. Each row is shaped into the values of a target row
// on the reading thread as well (see Shaper). The step still sees the rows one by one, in the
// source's order, and everything it does with them (writing, progress, stop, messages) stays
// on its own thread. The connection is opened, used and closed on the reading thread.
//
// At most a few thousand rows are held ahead; the reading thread is stopped and joined when the
// object is destroyed, whether or not every row was taken.
//
// Reading starts with the object, or later (Start::Later): at start(), or when the source made
// to go before it (thenStart) has read its last row and let go of its connection, so that the
// next collection step's rows are on their way while this step's last rows are written.
class SourceReadAhead
{
public:
    enum class Start { Now, Later };
    // Makes the `width` values of a target row from the values read, in the order of `columns`.
    // Runs on the reading thread: it must not touch anything the step's thread changes.
    using Shaper = std::function<void(std::span<const SourceValue> read, std::span<WorkValue> row)>;

    // Starts reading: opens a connection from `connectionString`, counts the statement's rows
    // first when `countRows` is set (see countSourceRows), runs the statement, reads the
    // `columns` (by name, letter case aside) of every row and shapes them. A database file's
    // rows are read straight from its engine (SourceConnection::selectRows), an ODBC
    // connection's through Qt's SQL layer. The reading thread calls the object's own copy of the
    // shaper.
    SourceReadAhead(QString connectionString, QString statement, QStringList columns, bool countRows,
                    std::size_t width, Shaper shaper, Start when = Start::Now);
    ~SourceReadAhead();

    // Starts reading, unless it started already; from any thread.
    void start();
    // `next` starts reading when this has read its last row and closed its connection (not
    // when reading failed or was left). Before this starts; `next` must go after this.
    void thenStart(SourceReadAhead &next) { m_next = &next; }

    SourceReadAhead(const SourceReadAhead &) = delete;
    SourceReadAhead &operator=(const SourceReadAhead &) = delete;

    // Waits until the statement has run: a fault when the connection or the statement was
    // refused or a column is missing from its result.
    Status waitUntilRunning();
    // The number of rows counted (0 when not asked or not countable). After waitUntilRunning().
    std::int64_t total() const { return m_total; }

    // Moves to the next row; false at the end of the rows or when reading failed.
    bool next();
    // The current row, as the shaper made it; the step may change it. It stays where it is
    // until the row after next has been taken.
    std::span<WorkValue> row();
    // How reading ended: ok when it reached the last row, else why it ended before.
    Status readStatus();

private:
    using Batch = std::vector<WorkValue>; // rows of `width` values one after the other

    void read();
    void announceRunning(std::int64_t total); // the statement runs: the step may take rows
    // Reads and shapes the rows of the statement, SqliteRows or a QSqlQuery, and hands them over
    // in batches until the last or until the step no longer wants them.
    template <typename Rows> void readRows(Rows &rows, const std::vector<int> &positions);
    void refuse(Status refusal);
    // Hands `batch` to the step (waiting while enough are ahead) and makes it a fresh one: false
    // when the step wants no more rows.
    bool handOver(Batch &batch);

    const QString m_connectionString;
    const QString m_statement;
    const QStringList m_columns;
    const bool m_countRows;
    const std::size_t m_width;
    const Shaper m_shaper;

    std::promise<Status> m_statementRun; // set when the statement has run, or why it did not
    std::shared_future<Status> m_running;
    std::int64_t m_total = 0;   // set before m_started
    WorkQueue<Batch> m_batches; // its failure: why reading ended early
    // Batches the step has read, handed back so that the thread that made their values frees
    // them: freeing memory of another thread's heap makes the two threads wait for each other.
    WorkQueue<Batch> m_spent;

    SourceReadAhead *m_next = nullptr; // started when this has read its rows
    bool m_readAll = false;            // the reading thread's: every row was read
    std::once_flag m_started;          // the reading thread started

    Batch m_current;            // the batch the step is reading
    Batch m_previous;           // the batch before it, whose rows may still be in use
    std::size_t m_position = 0; // of the current row in m_current, in values
    bool m_begun = false;       // the step has taken its first row

    std::thread m_thread;
};

} // namespace zorbin
