#pragma once

#include "common/Status.h"
#include "output/CatalogSections.h"
#include "pdf/CatalogPdf.h"
#include "pdf/PdfFinishing.h"
#include "pdf/PdfMarks.h"

#include <QDateTime>
#include <QHash>
#include <functional>
#include <vector>

class QIODevice;

namespace zorbin {

class CatalogRows;
class FileSystem;
class ProgressMeter;
struct PdfLayout;

// The progress of a PDF run over all its files: cells drawn, then each file's finishing.
class PdfProgress
{
public:
    PdfProgress(ProgressMeter &meter, long long total) : m_meter(meter), m_total(total) {}
    // One more cell drawn; true when the run must stop.
    bool cell();
    // The finishing of a file of `cells` cells at `percent`: a tenth of its cells more, from
    // where its drawing ended. True when the run must stop.
    bool finishing(long long cells, int percent);
    // The finishing of a file of `cells` cells is done.
    void finished(long long cells);
    // The progress units of a file of `cells` cells: its cells and a tenth more.
    static long long unitsOf(long long cells) { return cells + cells / 10; }

private:
    ProgressMeter &m_meter;
    long long m_total = 0;
    long long m_done = 0;
};

// One file of a PDF run: the whole catalog or one section's own file.
struct PdfDocumentPlan
{
    // The sections, `first` counted from the document's first item; empty for a catalog
    // without sections, which is then drawn as one run of pages.
    std::vector<Section> sections;
    bool cover = false;    // a cover first
    bool contents = false; // contents pages (after the cover)
    QString section;       // a section's own file: the section's title (for the cover and subject)
    long long items = 0;   // the rows of the document
    // The place on the web catalog of the document's item `index` (from 0).
    std::function<long long(long long index)> webPlace;

    long long gridPages(long long cellsPerPage) const;
};

// What drawing a document gave: its marks for finishPdf and its figures.
struct DrawnDocument
{
    Finish finish = Finish::Done;
    PdfMarks marks;
    long long pages = 0;
    int picturesDecoded = 0;
    int picturesHeldAtMost = 0;
};

// Draws one document with Qt's PDF engine into `out` (which must be open for writing): the
// cover, the contents, the sections' pages (or the pages of a catalog without sections), each
// page's bands and cells, and gathers the marks that finishPdf adds. The rows are read from
// their start, `plan.items` of them. Fails as writePdfCatalog does; `shownName` is the file the
// user will look for, in failures.
Result<DrawnDocument> drawPdfDocument(const PdfLayout &layout, const PdfDocumentPlan &plan, CatalogRows &rows,
                                      const FileSystem &files, const PdfRequest &request,
                                      QHash<QString, int> pictureUses, const QDateTime &runTime,
                                      PdfProgress &progress, QIODevice &out, const QString &shownName);

} // namespace zorbin
