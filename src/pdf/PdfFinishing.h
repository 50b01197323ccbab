#pragma once

#include "common/Status.h"
#include "model/Finish.h"

#include <QString>
#include <functional>

class QIODevice;

namespace zorbin {

struct PdfMarks;

// Finishes a PDF that Qt wrote at `drawn`: adds the outline of `marks` (shown when the file
// opens), its links (to pages, and to addresses over the items' names), its overlays (the
// items' QR codes), its document information (title, author, subject, creation date) and language, and, when
// `jpegQuality` is above 0, stores again at that quality each picture stored as JPEG, where
// that is smaller. The pages are otherwise copied as they are, and the result is written to
// `out`, which the caller commits or discards.
//
// The work is done by qpdf's library. `progress` is called with the percent written so far and
// returns true to stop (then Finish::Stopped, `out` holding part of a file). Fails when
// `drawn` cannot be read as a PDF or `out` cannot be written; the fault's text names
// `shownName`, the file the user will look for.
Result<Finish> finishPdf(const QString &drawn, const PdfMarks &marks, int jpegQuality, QIODevice &out,
                         const QString &shownName, const std::function<bool(int percent)> &progress);

} // namespace zorbin
