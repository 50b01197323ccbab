#include "pdf/PdfQrPages.h"

#include "pdf/PdfQrCode.h"

#include <algorithm>

namespace zorbin {

namespace {

// Far more than the encoders fall behind the drawing of the pages in a run; a bound all the same.
constexpr std::size_t PagesWaiting = 512;

} // namespace

PdfQrPages::PdfQrPages(int threads)
    : m_waiting(PagesWaiting), m_done(static_cast<std::size_t>(std::max(threads, 1)))
{
    // The encoder's tables are made on first use: once, before the threads share them.
    (void)qrCodeDrawing("zorbin", QRectF(0, 0, 1, 1));
    for (std::vector<Page> &done : m_done)
        m_threads.emplace_back([this, &done] { encode(done); });
}

PdfQrPages::~PdfQrPages()
{
    m_waiting.cancel();
    for (std::thread &thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

int PdfQrPages::threadsForRun()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2U, 4U)) - 1;
}

void PdfQrPages::add(int page, std::vector<Code> codes)
{
    if (!codes.empty())
        (void)m_waiting.put({page, std::move(codes)}); // refused only after take()
}

std::vector<PdfQrPages::Page> PdfQrPages::take()
{
    m_waiting.close();
    for (std::thread &thread : m_threads)
        thread.join();
    std::vector<Page> pages;
    for (std::vector<Page> &done : m_done)
        pages.insert(pages.end(), std::make_move_iterator(done.begin()), std::make_move_iterator(done.end()));
    std::sort(pages.begin(), pages.end(), [](const Page &a, const Page &b) { return a.page < b.page; });
    return pages;
}

void PdfQrPages::encode(std::vector<Page> &done)
{
    while (auto waiting = m_waiting.take()) {
        QByteArray drawings = "Q\n";
        for (const auto &[text, square] : waiting->second)
            drawings += qrCodeDrawing(text, square);
        // qCompress puts the length in four bytes before the zlib stream.
        done.push_back({waiting->first, qCompress(drawings).mid(4)});
    }
}

} // namespace zorbin
