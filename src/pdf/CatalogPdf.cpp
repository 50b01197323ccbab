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

// The files of a run: the whole catalog and, per section, one per section; none when the
// catalog has no items. The whole catalog's pictures are counted in the pass that plans the
// sections; without sections its rows are opened once for the count and the drawing.
Result<std::vector<Job>> planJobs(RunContext &context, const PdfRequest &request, const PdfLayout &layout)
{
    if (layout.sections || request.choices.perSection) {
        PictureCounter counter(layout);
        Result<SectionedCatalog> catalog = readSectionedCatalog(
            request.dbFile, context.settings, [&counter](const CatalogRows &rows) { counter.count(rows); });
        if (!catalog)
            return catalog.status();
        if (catalog->keys.isEmpty())
            return std::vector<Job>();
        std::vector<Job> jobs =
            sectionJobs(request, layout, context.settings,
                        std::make_shared<const SectionedCatalog>(std::move(catalog).value()));
        jobs.front().pictureUses = counter.take();
        return jobs;
    }
    Job whole;
    whole.file = request.file;
    whole.open = [&request, &context] { return openPdfRows(request.dbFile, context.settings); };
    Result<std::unique_ptr<CatalogRows>> rows = whole.open();
    if (!rows)
        return rows.status();
    if (rows.value()->count() == 0)
        return std::vector<Job>();
    whole.plan.items = rows.value()->count();
    whole.plan.webPlace = [](long long index) { return index; };
    whole.rows = std::move(rows).value();
    std::vector<Job> jobs;
    jobs.push_back(std::move(whole));
    return jobs;
}

// Draws and finishes the files of a run, each into a replacement of its file, and at the end
// puts them all in place.
class PdfRun
{
public:
    PdfRun(RunContext &context, const PdfRequest &request, const PdfLayout &layout, PdfProgress &progress)
        : m_context(context), m_request(request), m_layout(layout), m_progress(progress),
          m_runTime(QDateTime::currentDateTime())
    {
        m_written.file = request.file;
    }

    // One file, drawn into a temporary file (Qt's, read back by the finishing step) and
    // finished into the replacement of its file.
    Result<Finish> write(Job &job)
    {
        Result<QHash<QString, int>> uses =
            job.pictureUses ? std::move(*job.pictureUses) : pictureUses(job.open, m_layout);
        if (!uses)
            return uses.status();
        Result<std::unique_ptr<CatalogRows>> rows = job.rows ? std::move(job.rows) : job.open();
        if (!rows)
            return rows.status();
        QTemporaryFile drawnFile(withTrailingSeparator(temporaryFolder()) +
                                 QStringLiteral("zorbin-XXXXXX.pdf"));
        if (!drawnFile.open())
            return writeFailure(drawnFile.fileTemplate(), drawnFile.errorString());
        const Result<DrawnDocument> drawn =
            drawPdfDocument(m_layout, job.plan, *rows.value(), m_context.files, m_request,
                            std::move(uses).value(), m_runTime, m_progress, drawnFile, job.file);
        if (!drawn)
            return drawn.status();
        if (job.file == m_request.file) {
            m_written.pages = drawn->pages;
            m_written.picturesDecoded = drawn->picturesDecoded;
            m_written.picturesHeldAtMost = drawn->picturesHeldAtMost;
        }
        if (drawn->finish == Finish::Stopped)
            return Finish::Stopped;
        if (!drawnFile.flush())
            return writeFailure(drawnFile.fileName(), drawnFile.errorString());
        rows.value().reset();
        return finish(job, drawnFile.fileName(), drawn->marks);
    }

    // Every file is whole: each replaces its older one now, the whole catalog last, so that a
    // section's file that cannot take its place leaves the catalog and its record as they were.
    Status commit()
    {
        std::rotate(m_outputs.begin(), m_outputs.begin() + 1, m_outputs.end());
        for (const auto &output : m_outputs) {
            if (const Status committed = output->commit(); !committed)
                return committed;
        }
        if (!m_request.choices.perSection)
            return Status::ok();
        QStringList names;
        for (const QString &file : std::as_const(m_written.sectionFiles))
            names << QFileInfo(file).fileName();
        return replaceSectionRecord(m_context.files, QFileInfo(m_request.file).absolutePath(), names);
    }

    const PdfWritten &written() const { return m_written; }

private:
    Result<Finish> finish(const Job &job, const QString &drawnFile, const PdfMarks &marks)
    {
        auto output = m_context.files.replaceWhole(job.file);
        if (!output)
            return output.status();
        const long long cells = job.plan.gridPages(m_layout.cellsPerPage()) * m_layout.cellsPerPage();
        m_outputs.push_back(std::move(output).value());
        const Result<Finish> finished = finishPdf(
            drawnFile, marks, m_request.choices.pictures == PdfPictureQuality::Screen ? ScreenJpegQuality : 0,
            m_outputs.back()->device(), job.file,
            [this, cells](int percent) { return m_progress.finishing(cells, percent); });
        if (!finished || finished.value() == Finish::Stopped)
            return finished;
        m_progress.finished(cells);
        if (job.file != m_request.file)
            m_written.sectionFiles << job.file;
        return Finish::Done;
    }

    RunContext &m_context;
    const PdfRequest &m_request;
    const PdfLayout &m_layout;
    PdfProgress &m_progress;
    const QDateTime m_runTime;
    PdfWritten m_written;
    // The finished files, each waiting to replace its older one; any left uncommitted is cancelled.
    std::vector<std::unique_ptr<FileReplacement>> m_outputs;
};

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
    Result<std::vector<Job>> jobs = planJobs(context, request, layout.value());
    if (!jobs)
        return jobs.status();
    if (jobs->empty())
        return PdfWritten{};
    keepLargeBuffersInHeap();

    const long long cellsPerPage = layout->cellsPerPage();
    long long total = 0;
    for (const Job &job : jobs.value())
        total += PdfProgress::unitsOf(job.plan.gridPages(cellsPerPage) * cellsPerPage);
    PdfProgress progress(meter, total);
    PdfRun run(context, request, layout.value(), progress);
    for (Job &job : jobs.value()) {
        const Result<Finish> written = run.write(job);
        if (!written)
            return written.status();
        if (written.value() == Finish::Stopped) {
            PdfWritten stopped = run.written();
            stopped.finish = Finish::Stopped;
            stopped.file.clear();
            stopped.sectionFiles.clear();
            return stopped;
        }
    }
    if (const Status committed = run.commit(); !committed)
        return committed;
    meter.reset();
    return run.written();
}

} // namespace zorbin
