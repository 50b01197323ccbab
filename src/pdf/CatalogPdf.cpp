#include "pdf/CatalogPdf.h"

#include "model/CatalogField.h"
#include "model/ProgressMeter.h"
#include "model/RunContext.h"
#include "model/RunState.h"
#include "output/CatalogRows.h"
#include "output/CatalogSections.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfFinishing.h"
#include "pdf/PdfLayout.h"
#include "pdf/SectionFiles.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/WriteFailure.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <algorithm>
#include <memory>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zorbin {
namespace {

constexpr int ScreenJpegQuality = 75;

// Qt's PDF engine compresses each finished page through two buffers of 10 MB. With glibc's
// default thresholds these are mapped from and given back to the kernel on every page, which
// cost more than drawing a page. These thresholds, the highest glibc itself moves them to on
// its own (32 MB, trimming above 64 MB), keep such buffers in the heap for reuse.
void keepLargeBuffersInHeap()
{
#ifdef __GLIBC__
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)done;
#endif
}

// How many items show each picture reference, counted row by row in a first pass over the rows,
// so that each picture can be let go after its last item and memory does not grow with the
// number of pictures. None when no line shows the picture.
class PictureCounter
{
public:
    explicit PictureCounter(const PdfLayout &layout)
    {
        const auto line = std::find_if(layout.lines.cbegin(), layout.lines.cend(),
                                       [](const PdfLine &used) { return used.field.isPicture(); });
        if (line != layout.lines.cend())
            m_column = line->field.column;
    }

    void count(const CatalogRows &rows)
    {
        if (m_column.isEmpty())
            return;
        if (m_index < 0)
            m_index = rows.column(m_column);
        const QVariant value = rows.value(m_index);
        ++m_uses[value.isNull() ? QString() : value.toString()];
    }
    bool needsRows() const { return !m_column.isEmpty(); }
    QHash<QString, int> take() { return std::move(m_uses); }

private:
    QString m_column; // the picture's column; empty when no line shows it
    int m_index = -1;
    QHash<QString, int> m_uses;
};

using RowsOpener = std::function<Result<std::unique_ptr<CatalogRows>>()>;

// The picture counts of rows read for them alone.
Result<QHash<QString, int>> pictureUses(const RowsOpener &open, const PdfLayout &layout)
{
    PictureCounter counter(layout);
    if (!counter.needsRows())
        return counter.take();
    Result<std::unique_ptr<CatalogRows>> rows = open();
    if (!rows)
        return rows.status();
    while (rows.value()->next())
        counter.count(*rows.value());
    if (!rows.value()->status())
        return rows.value()->status();
    return counter.take();
}

// A file of the run: where it goes, what it holds, how its rows are read, and how many of its
// items show each picture (when counted already).
struct Job
{
    QString file;
    PdfDocumentPlan plan;
    RowsOpener open;
    std::optional<QHash<QString, int>> pictureUses;
    std::unique_ptr<CatalogRows> rows; // opened already
};

// The files of a run in sections: the whole catalog, then (per section) one per section.
std::vector<Job> sectionJobs(const PdfRequest &request, const PdfLayout &layout,
                             const CatalogSettings &settings, std::shared_ptr<const SectionedCatalog> catalog)
{
    // The web catalog is in sections too, or else in catalog order.
    const bool webSections = layout.sections;
    const auto placeOf = [catalog, webSections](long long first) {
        return [catalog, webSections, first](long long index) {
            return webSections ? first + index
                               : catalog->catalogPlaces[static_cast<std::size_t>(first + index)];
        };
    };
    const auto opener = [&request, &settings, catalog](long long first, long long count) -> RowsOpener {
        return [&request, &settings, catalog, first, count] {
            return CatalogRows::openInOrder(request.dbFile, settings, catalog->keys.mid(first, count));
        };
    };
    std::vector<Job> jobs;
    Job whole;
    whole.file = request.file;
    whole.plan.sections = catalog->sections;
    whole.plan.cover = layout.cover;
    whole.plan.contents = true;
    whole.plan.items = catalog->keys.size();
    whole.plan.webPlace = placeOf(0);
    whole.open = opener(0, whole.plan.items);
    jobs.push_back(std::move(whole));
    if (!request.choices.perSection)
        return jobs;
    const QString folder = QFileInfo(request.file).absolutePath();
    for (const Section &section : catalog->sections) {
        Job own;
        own.file = withTrailingSeparator(folder) + sectionFileName(section);
        Section alone = section;
        alone.first = 0;
        own.plan.sections = {alone};
        own.plan.cover = layout.cover;
        own.plan.section = section.title;
        own.plan.items = section.count;
        own.plan.webPlace = placeOf(section.first);
        own.open = opener(section.first, section.count);
        jobs.push_back(std::move(own));
    }
    return jobs;
}

} // namespace

Result<PdfWritten> writePdfCatalog(RunContext &context, const PdfRequest &request)
{
    ProgressMeter meter(context.user, context.state);
    meter.reset();
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return Status::fault(
            QStringLiteral("לא ניתן לכתוב את קובץ ה-PDF: רכיב הגופנים והתמונות של התוכנה אינו פעיל."));
    const Result<PdfLayout> layout = readPdfLayout(context.settings);
    if (!layout)
        return layout.status();
    const QDateTime runTime = QDateTime::currentDateTime();

    std::vector<Job> jobs;
    if (layout->sections || request.choices.perSection) {
        // The whole catalog's pictures are counted in the pass that plans the sections.
        PictureCounter counter(layout.value());
        Result<SectionedCatalog> catalog = readSectionedCatalog(
            request.dbFile, context.settings, [&counter](const CatalogRows &rows) { counter.count(rows); });
        if (!catalog)
            return catalog.status();
        if (catalog->keys.isEmpty())
            return PdfWritten{};
        jobs = sectionJobs(request, layout.value(), context.settings,
                           std::make_shared<const SectionedCatalog>(std::move(catalog).value()));
        jobs.front().pictureUses = counter.take();
    } else {
        Job whole;
        whole.file = request.file;
        whole.open = [&request, &context] { return openPdfRows(request.dbFile, context.settings); };
        Result<std::unique_ptr<CatalogRows>> rows = whole.open();
        if (!rows)
            return rows.status();
        if (rows.value()->count() == 0)
            return PdfWritten{};
        whole.plan.items = rows.value()->count();
        whole.plan.webPlace = [](long long index) { return index; };
        whole.rows = std::move(rows).value();
        jobs.push_back(std::move(whole));
    }
    keepLargeBuffersInHeap();

    const long long cellsPerPage = layout->cellsPerPage();
    long long total = 0;
    for (const Job &job : jobs)
        total += PdfProgress::unitsOf(job.plan.gridPages(cellsPerPage) * cellsPerPage);
    PdfProgress progress(meter, total);

    PdfWritten written;
    written.file = request.file;
    // The finished files, each waiting to replace its older one; any left uncommitted is cancelled.
    std::vector<std::unique_ptr<FileReplacement>> outputs;
    const auto stopped = [&] {
        written.finish = Finish::Stopped;
        written.file.clear();
        written.sectionFiles.clear();
        return written;
    };
    for (Job &job : jobs) {
        Result<QHash<QString, int>> uses =
            job.pictureUses ? std::move(*job.pictureUses) : pictureUses(job.open, layout.value());
        if (!uses)
            return uses.status();
        Result<std::unique_ptr<CatalogRows>> rows = job.rows ? std::move(job.rows) : job.open();
        if (!rows)
            return rows.status();
        // Qt's file, read back by the finishing step.
        QTemporaryFile drawnFile(withTrailingSeparator(temporaryFolder()) +
                                 QStringLiteral("zorbin-XXXXXX.pdf"));
        if (!drawnFile.open())
            return writeFailure(drawnFile.fileTemplate(), drawnFile.errorString());
        const Result<DrawnDocument> drawn =
            drawPdfDocument(layout.value(), job.plan, *rows.value(), context.files, request,
                            std::move(uses).value(), runTime, progress, drawnFile, job.file);
        if (!drawn)
            return drawn.status();
        if (job.file == request.file) {
            written.pages = drawn->pages;
            written.picturesDecoded = drawn->picturesDecoded;
            written.picturesHeldAtMost = drawn->picturesHeldAtMost;
        }
        if (drawn->finish == Finish::Stopped)
            return stopped();
        if (!drawnFile.flush())
            return writeFailure(drawnFile.fileName(), drawnFile.errorString());
        rows.value().reset();

        auto output = context.files.replaceWhole(job.file);
        if (!output)
            return output.status();
        const long long cells = job.plan.gridPages(cellsPerPage) * cellsPerPage;
        outputs.push_back(std::move(output).value());
        const Result<Finish> finished =
            finishPdf(drawnFile.fileName(), drawn->marks,
                      request.choices.pictures == PdfPictureQuality::Screen ? ScreenJpegQuality : 0,
                      outputs.back()->device(), job.file,
                      [&progress, cells](int percent) { return progress.finishing(cells, percent); });
        if (!finished)
            return finished.status();
        if (finished.value() == Finish::Stopped)
            return stopped();
        progress.finished(cells);
        if (job.file != request.file)
            written.sectionFiles << job.file;
    }

    // Every file is whole: each replaces its older one now, the whole catalog last, so that a
    // section's file that cannot take its place leaves the catalog and its record as they were.
    std::rotate(outputs.begin(), outputs.begin() + 1, outputs.end());
    for (const auto &output : outputs) {
        if (const Status committed = output->commit(); !committed)
            return committed;
    }
    if (request.choices.perSection) {
        QStringList names;
        for (const QString &file : std::as_const(written.sectionFiles))
            names << QFileInfo(file).fileName();
        if (const Status recorded =
                replaceSectionRecord(context.files, QFileInfo(request.file).absolutePath(), names);
            !recorded)
            return recorded;
    }
    meter.reset();
    return written;
}

} // namespace zorbin
