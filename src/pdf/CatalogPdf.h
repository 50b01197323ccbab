#pragma once

#include "common/Status.h"
#include "model/Finish.h"

#include <QString>
#include <QStringList>

namespace zorbin {

struct RunContext;

enum class PdfPageSize { A4, Letter };

// How pictures are stored: for print, decoded for 300 dpi and stored as Qt's PDF engine stores
// them (JPEG); for the screen, decoded for 150 dpi and stored as JPEG at quality 75, a file
// small enough to send.
enum class PdfPictureQuality { Print, Screen };

// What the user chooses for a PDF run beside the settings.
struct PdfChoices
{
    PdfPageSize pageSize = PdfPageSize::A4;
    PdfPictureQuality pictures = PdfPictureQuality::Print;
    // Also one file per section (sort group) beside the whole catalog, named by sectionFileName();
    // the whole catalog is then in sections too.
    bool perSection = false;
};

// What a PDF run writes.
struct PdfRequest
{
    QString file;   // the PDF file; an existing file is replaced only when the new one is whole
    QString dbFile; // the working database the catalog rows come from
    PdfChoices choices;
};

// How a PDF run ended, when it did not fail. `file` is the PDF when it was written; empty when
// the catalog query has no rows or a stop ended the run: then nothing was written and older
// files are untouched.
struct PdfWritten : Written
{
    long long pages = 0;        // pages of `file` (only when it was written)
    int picturesDecoded = 0;    // distinct picture files decoded for `file` (each at most once)
    int picturesHeldAtMost = 0; // the most pictures kept decoded at once (each until its last item)
    QStringList sectionFiles;   // with perSection, the section files written (full paths)
};

// Writes the catalog of `request.dbFile` under `context.settings` as a PDF into `request.file`:
// pages of rows x columns cells (first column at the right) with the cell lines, pictures, frames,
// top and bottom bands of the settings, A4 or Letter portrait with 10 mm margins, every font
// embedded; the document information (title, author, subject, date, language he-IL).
//
// With sections (the web catalog's option, or `request.choices.perSection`), the pages follow the web
// catalog's sections: a cover (when its option is on), contents pages whose lines link to the
// sections, and each section from a new page under its heading, named in the top band; the
// outline holds the sections. With the web catalog's address, each item's cell carries a QR
// code of its address on the site, and its name links there.
//
// Needs a QGuiApplication (fonts); without one it fails before anything is written.
//
// Each file is drawn into a temporary file, finished (see finishPdf) into a file beside its
// target, and every file of the run replaces its target only when all are whole, so that
// neither a stop nor a failure leaves a half-written PDF, and older files are kept until the new
// ones are whole. Per section, the run then removes the section files an earlier run wrote for
// groups that are gone (see SectionFiles.h); nothing else in the folder is touched.
//
// Progress: the bar starts at 0 and shows the cells drawn out of all cells of all pages of all
// files (empty cells after the last item included) at every fifth cell, and the finishing of each
// file as a tenth more of its cells; the host's events are handled there and
// `context.state.stopRequested` ends the run with Finish::Stopped, the bar left where it stopped.
// A run that ends normally puts the bar back to 0; a failure leaves it where it was.
//
// Fails (nothing written, older files kept) when the settings' grid or lines are not valid,
// the working database cannot be read, a price is not a number (as the pages do), or a file
// cannot be written; the fault's text names the cause. A picture that is missing or cannot be
// decoded is not a failure: its box stays empty.
Result<PdfWritten> writePdfCatalog(RunContext &context, const PdfRequest &request);

} // namespace zorbin
