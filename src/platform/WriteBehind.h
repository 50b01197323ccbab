#pragma once

#include "common/Status.h"
#include "platform/WorkQueue.h"

#include <QByteArray>
#include <QString>
#include <thread>
#include <vector>

namespace zorbin {

class FileSystem;

// Whole files written on a second thread, in the order they are handed over, while the caller
// makes the next: the thousands of small pages of a catalog cost the caller no system calls.
// Each file replaces one of its name, as Windows1255Writer::create does.
//
// The first failure is kept: no file after it is written, and every later put() and finish()
// reports it. The file system's calls that the second thread makes are removeFile() and
// openForWriting() (see FileSystem). Used from one thread.
class WriteBehind
{
public:
    explicit WriteBehind(FileSystem &files);
    // Writes what was handed over before it goes, ignoring failures; finish() reports them.
    ~WriteBehind();
    WriteBehind(const WriteBehind &) = delete;
    WriteBehind &operator=(const WriteBehind &) = delete;

    // Hands over the whole content of `path`: the first failure so far, if any. Files go to the
    // second thread a few hundred kilobytes at a time (waking it for every small file cost more
    // than writing it). Waits while the files waiting to be written hold more than a few
    // megabytes, so that memory stays small when the disk is slower than the caller.
    Status put(QString path, QByteArray content);
    // Waits until every file handed over is written: the first failure, if any. No file may
    // be handed over after.
    Status finish();

    // The size of the last file handed over: what the next of a run of alike files may need.
    qsizetype usualSize() const { return m_usualSize; }

private:
    struct File
    {
        QString path;
        QByteArray content;
    };
    using Batch = std::vector<File>;

    Status handOver();
    void work();
    Status write(const File &file);

    FileSystem &m_files;
    WorkQueue<Batch> m_waiting; // weighed in bytes; its failure is the first write's that failed
    Batch m_batch;              // the files not yet handed over
    std::size_t m_batchBytes = 0;
    qsizetype m_usualSize = 0;
    std::thread m_thread; // started by the first batch
};

} // namespace zorbin
