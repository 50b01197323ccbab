#pragma once

#include "common/Status.h"
#include "platform/WorkQueue.h"

#include <QString>
#include <thread>
#include <utility>
#include <vector>

namespace zorbin {
class FileSystem;
}

namespace zorbin::images {

// The copies of a catalog's pictures, made ahead on a second thread while the run's thread takes
// them one after the other, in the items' order: that thread ticks, stops and fails where copying
// them in turn would, and what the second thread copied past that point is removed again. The
// second thread makes only the copies it is allowed to, and only to a name that no file has yet:
// a copy to a name where a file is (the user's own, say) waits for its turn on the run's thread,
// which makes the copies that were left to it.
//
// The file system must outlive the object; the second thread calls its fileExists() and
// copyFile().
class CopiesAhead
{
public:
    struct Copy
    {
        QString source;
        QString target;
        bool ahead = false; // whether the second thread may make it
    };
    // How a copy went on the second thread.
    enum class Made { Copied, Left, Failed };
    using Outcome = std::pair<Made, Status>;

    CopiesAhead(FileSystem &files, std::vector<Copy> copies);
    ~CopiesAhead(); // ends the second thread; removes nothing (see finish())
    CopiesAhead(const CopiesAhead &) = delete;
    CopiesAhead &operator=(const CopiesAhead &) = delete;

    // The copy that take() gives next.
    const Copy &next() const { return m_copies[m_taken]; }
    // How the next copy went, waiting for it.
    Outcome take();
    // Ends the second thread and removes the copies it made that were not taken; the first
    // removal that failed is the status.
    Status finish();

private:
    void makeAhead();
    void stop(); // the second thread, at its next copy

    FileSystem &m_files;
    const std::vector<Copy> m_copies;
    WorkQueue<Outcome> m_outcomes;
    std::vector<std::size_t> m_made; // by the second thread; read once it has ended
    std::size_t m_taken = 0;
    std::thread m_thread;
};

} // namespace zorbin::images
