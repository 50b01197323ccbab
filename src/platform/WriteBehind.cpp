#include "platform/WriteBehind.h"

#include "platform/BlockFile.h"
#include "platform/FileSystem.h"

#include <utility>

namespace zorbin {
namespace {

// Enough for a few hundred pages: the caller rarely waits, and memory stays small.
constexpr std::size_t HeldLimit = 8 * 1024 * 1024;
// The files handed to the second thread at once: a few dozen pages.
constexpr std::size_t BatchBytes = 256 * 1024;

} // namespace

WriteBehind::WriteBehind(FileSystem &files) : m_files(files), m_waiting(HeldLimit) {}

WriteBehind::~WriteBehind()
{
    (void)finish();
}

Status WriteBehind::put(QString path, QByteArray content)
{
    m_usualSize = content.size();
    m_batchBytes += static_cast<std::size_t>(content.size());
    m_batch.push_back({std::move(path), std::move(content)});
    if (m_batchBytes < BatchBytes)
        return m_waiting.status();
    return handOver();
}

Status WriteBehind::handOver()
{
    if (m_batch.empty())
        return m_waiting.status();
    if (!m_thread.joinable())
        m_thread = std::thread([this] { work(); });
    const std::size_t weight = m_batchBytes;
    m_batchBytes = 0;
    if (!m_waiting.put(std::exchange(m_batch, {}), weight))
        return m_waiting.status();
    return Status::ok();
}

Status WriteBehind::finish()
{
    (void)handOver();
    m_waiting.close();
    if (m_thread.joinable())
        m_thread.join();
    return m_waiting.status();
}

void WriteBehind::work()
{
    while (const std::optional<Batch> batch = m_waiting.take()) {
        for (const File &file : *batch) {
            if (Status written = write(file); written.failed()) {
                // The first failure: nothing more is written after it.
                m_waiting.fail(std::move(written));
                return;
            }
        }
    }
}

Status WriteBehind::write(const File &file)
{
    if (const Status removed = m_files.removeFile(file.path); !removed)
        return removed;
    auto device = m_files.openForWriting(file.path);
    if (!device)
        return device.status();
    const Status written = writeWhole(*device.value(), file.path, file.content);
    device.value()->close();
    return written;
}

} // namespace zorbin
