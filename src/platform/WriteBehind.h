#pragma once

#include "common/Status.h"

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace zorbin {

class FileSystem;

// Whole files written on a second thread, in the order they are handed over, while the caller
// makes the next: the thousands of small pages of a catalog cost the caller no system calls.
// Each file replaces one of its name, as Windows1255Writer::create does.
//
// The first failure is kept: no file after it is written, and every later put() and finish()
// reports it. The file system must take calls from this thread beside its other users.
class WriteBehind
{
public:
    explicit WriteBehind(FileSystem &files);
    // Writes what was handed over before it goes, ignoring failures; finish() reports them.
    ~WriteBehind();
    WriteBehind(const WriteBehind &) = delete;
    WriteBehind &operator=(const WriteBehind &) = delete;

    // Hands over the whole content of `path`: the first failure so far, if any. Waits while
    // the files not yet written hold more than a few megabytes, so that memory stays small
    // when the disk is slower than the caller.
    Status put(QString path, QByteArray content);
    // Waits until every file handed over is written: the first failure, if any. No file may
    // be handed over after.
    Status finish();

private:
    struct File
    {
        QString path;
        QByteArray content;
    };

    void work();
    Status write(const File &file);

    FileSystem &m_files;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<File> m_waiting;
    qsizetype m_held = 0; // bytes waiting, and being written
    bool m_finishing = false;
    Status m_failure;
    std::thread m_thread; // started by the first file
};

} // namespace zorbin
