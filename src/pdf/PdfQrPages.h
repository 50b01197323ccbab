#pragma once

#include "platform/WorkQueue.h"

#include <QByteArray>
#include <QRectF>
#include <thread>
#include <utility>
#include <vector>

namespace zorbin {

// The QR codes of a PDF's pages, encoded on threads of their own while the pages are drawn:
// encoding (every code tries eight masks) costs a part of what drawing the pages does.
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

    // The codes of page `page` (from 0), to be encoded. Waits while many pages wait already.
    void add(int page, std::vector<Code> codes);
    // Waits for every page added and gives their drawings, in page order. Once, after the last
    // add().
    std::vector<Page> take();

    // The encoders for a run: the processor's threads but one, which draws the pages.
    static int threadsForRun();

private:
    void encode(std::vector<Page> &done);

    WorkQueue<std::pair<int, std::vector<Code>>> m_waiting; // pages whose codes no encoder took yet
    std::vector<std::vector<Page>> m_done;                  // each encoder's pages, its own
    std::vector<std::thread> m_threads;
};

} // namespace zorbin
