#include "platform/WriteBehind.h"

#include "platform/BlockFile.h"
#include "platform/FileSystem.h"

namespace zorbin {
namespace {

// Enough for a few hundred pages: the caller rarely waits, and memory stays small.
constexpr std::size_t HeldLimit = 8 * 1024 * 1024;

} // namespace

WriteBehind::WriteBehind(FileSystem &files) : m_files(files), m_waiting(HeldLimit) {}

WriteBehind::~WriteBehind()
{
    (void)finish();
}

Status WriteBehind::put(QString path, QByteArray content)
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { work(); });
    const auto size = static_cast<std::size_t>(content.size());
    if (!m_waiting.put({std::move(path), std::move(content)}, size))
        return m_waiting.status();
    return Status::ok();
}

Status WriteBehind::finish()
{
    m_waiting.close();
    if (m_thread.joinable())
        m_thread.join();
    return m_waiting.status();
}

void WriteBehind::work()
{
    while (const std::optional<File> file = m_waiting.take()) {
        if (Status written = write(*file); written.failed()) {
            // The first failure: nothing more is written after it.
            m_waiting.fail(std::move(written));
            return;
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
    BlockFile blocks(*device.value(), file.path);
    blocks.append(file.content);
    const Status finished = blocks.finish();
    device.value()->close();
    return finished;
}

} // namespace zorbin
