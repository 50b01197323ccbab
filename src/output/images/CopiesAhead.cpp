#include "output/images/CopiesAhead.h"

#include "platform/FileSystem.h"

namespace zorbin::images {
namespace {

// Copies the second thread may be ahead of the run's thread, at most: what a stop removes again.
constexpr std::size_t CopiesWaiting = 64;

} // namespace

CopiesAhead::CopiesAhead(FileSystem &files, std::vector<Copy> copies)
    : m_files(files), m_copies(std::move(copies)), m_outcomes(CopiesWaiting)
{
    if (!m_copies.empty())
        m_thread = std::thread([this] { makeAhead(); });
}

CopiesAhead::~CopiesAhead()
{
    stop();
}

void CopiesAhead::stop()
{
    m_outcomes.cancel();
    if (m_thread.joinable())
        m_thread.join();
}

// The second thread: each copy in turn, up to the first that fails.
void CopiesAhead::makeAhead()
{
    for (std::size_t i = 0; i < m_copies.size(); ++i) {
        const Copy &copy = m_copies[i];
        Outcome outcome{Made::Left, Status::ok()};
        if (copy.ahead && !m_files.fileExists(copy.target)) {
            Status copied = m_files.copyFile(copy.source, copy.target);
            if (copied)
                m_made.push_back(i);
            outcome = {copied ? Made::Copied : Made::Failed, std::move(copied)};
        }
        const bool failed = outcome.first == Made::Failed;
        if (!m_outcomes.put(std::move(outcome)) || failed)
            break;
    }
    m_outcomes.close();
}

CopiesAhead::Outcome CopiesAhead::take()
{
    std::optional<Outcome> outcome = m_outcomes.take();
    ++m_taken;
    // Nothing only after a failure, which the run's thread took and ended with.
    return outcome ? std::move(*outcome) : Outcome{Made::Left, Status::ok()};
}

Status CopiesAhead::finish()
{
    stop();
    Status removed = Status::ok();
    for (const std::size_t i : m_made) {
        if (i < m_taken)
            continue;
        if (const Status status = m_files.removeFile(m_copies[i].target); !status && removed)
            removed = status;
    }
    m_made.clear();
    return removed;
}

} // namespace zorbin::images
