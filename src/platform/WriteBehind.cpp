#include "platform/WriteBehind.h"

#include "platform/BlockFile.h"
#include "platform/FileSystem.h"

namespace zorbin {
namespace {

// Enough for a few hundred pages: the caller rarely waits, and memory stays small.
constexpr qsizetype HeldLimit = 8 * 1024 * 1024;

} // namespace

WriteBehind::WriteBehind(FileSystem &files) : m_files(files) {}

WriteBehind::~WriteBehind()
{
    (void)finish();
}

Status WriteBehind::put(QString path, QByteArray content)
{
    std::unique_lock lock(m_mutex);
    Q_ASSERT(!m_finishing);
    m_changed.wait(lock, [this] { return m_held < HeldLimit || !m_failure; });
    if (!m_failure)
        return m_failure;
    m_held += content.size();
    m_waiting.push_back({std::move(path), std::move(content)});
    if (!m_thread.joinable())
        m_thread = std::thread([this] { work(); });
    m_changed.notify_all();
    return Status::ok();
}

Status WriteBehind::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_finishing = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    return m_failure;
}

void WriteBehind::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_waiting.empty() || m_finishing; });
        if (m_waiting.empty())
            return;
        const File file = std::move(m_waiting.front());
        m_waiting.pop_front();
        Status written;
        if (m_failure) {
            lock.unlock();
            written = write(file);
            lock.lock();
        }
        m_held -= file.content.size();
        if (!written) // the first failure: nothing more is written after it
            m_failure = written;
        m_changed.notify_all();
    }
}

Status WriteBehind::write(const File &file)
{
    if (const Status removed = m_files.removeFile(file.path); !removed)
        return removed;
    auto device = m_files.openForWriting(file.path);
    if (!device)
        return device.status();
    BlockFile blocks(*device.value(), file.path);
    blocks.append(file.content);
    const Status finished = blocks.finish();
    device.value()->close();
    return finished;
}

} // namespace zorbin
