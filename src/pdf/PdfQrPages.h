#pragma once

#include <QByteArray>
#include <QRectF>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace zorbin {

// The QR codes of a PDF's pages, encoded on threads of their own while the pages are drawn:
// encoding (libqrencode tries all eight masks of every code) costs as much as drawing the pages.
// Each page's codes become one content stream, compressed (see qrCodeDrawing for one code).
class PdfQrPages
{
public:
    // One code: its text and its square (see qrCodeDrawing).
    using Code = std::pair<QByteArray, QRectF>;
    // A page's drawing of its codes: "Q", then the codes, as a zlib stream, for a content stream
    // that follows the page's own (which finishPdf wraps in q/Q).
    struct Page
    {
        int page = 0;
        QByteArray content;
    };

    // `threads` encoders (at least one).
    explicit PdfQrPages(int threads);
    // Stops the encoders; codes not yet encoded are dropped.
    ~PdfQrPages();
    PdfQrPages(const PdfQrPages &) = delete;
    PdfQrPages &operator=(const PdfQrPages &) = delete;

    // The codes of page `page` (from 0), to be encoded.
    void add(int page, std::vector<Code> codes);
    // Waits for every page added and gives their drawings, in page order.
    std::vector<Page> take();

    // The encoders for a run: the processor's threads but one, which draws the pages.
    static int threadsForRun();

private:
    void encode();

    std::mutex m_mutex;
    std::condition_variable m_wake;    // a page waits, or the encoders stop
    std::condition_variable m_settled; // a page is done
    std::deque<std::pair<int, std::vector<Code>>> m_waiting;
    std::vector<Page> m_done;
    int m_busy = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace zorbin
