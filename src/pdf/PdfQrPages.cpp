#include "pdf/PdfQrPages.h"

#include "pdf/PdfQrCode.h"

#include <algorithm>

namespace zorbin {

PdfQrPages::PdfQrPages(int threads)
{
    // The encoder's tables are made on first use: once, before the threads share them.
    (void)qrCodeDrawing("zorbin", QRectF(0, 0, 1, 1));
    for (int n = 0; n < std::max(threads, 1); ++n)
        m_threads.emplace_back([this] { encode(); });
}

PdfQrPages::~PdfQrPages()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_waiting.clear();
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

int PdfQrPages::threadsForRun()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2U, 4U)) - 1;
}

void PdfQrPages::add(int page, std::vector<Code> codes)
{
    if (codes.empty())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.emplace_back(page, std::move(codes));
    }
    m_wake.notify_one();
}

std::vector<PdfQrPages::Page> PdfQrPages::take()
{
    std::unique_lock lock(m_mutex);
    m_settled.wait(lock, [this] { return m_waiting.empty() && m_busy == 0; });
    std::vector<Page> done = std::move(m_done);
    m_done.clear();
    std::sort(done.begin(), done.end(), [](const Page &a, const Page &b) { return a.page < b.page; });
    return done;
}

void PdfQrPages::encode()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
        if (m_stopping)
            return;
        auto [page, codes] = std::move(m_waiting.front());
        m_waiting.pop_front();
        ++m_busy;
        lock.unlock();
        QByteArray drawings = "Q\n";
        for (const auto &[text, square] : codes)
            drawings += qrCodeDrawing(text, square);
        // qCompress puts the length in four bytes before the zlib stream.
        QByteArray content = qCompress(drawings).mid(4);
        lock.lock();
        m_done.push_back({page, std::move(content)});
        --m_busy;
        m_settled.notify_all();
    }
}

} // namespace zorbin
