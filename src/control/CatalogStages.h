#pragma once

#include "common/Status.h"
#include "model/Finish.h"
#include "pdf/CatalogPdf.h"
#include "publish/CatalogPublishing.h"
#include "web/CatalogSite.h"
#include "workdb/CollectionRun.h"

#include <QString>

namespace zorbin {

struct RunContext;
class KeptCatalogRows;

// The stages that the control's start-up and runs call, in the order the runs need them. The
// control decides when each runs, with which arguments, and what a failure means for the run;
// the stages do the work on the run context they are given and return their failures.
class CatalogStages
{
public:
    virtual ~CatalogStages() = default;

    // Start-up: the connection parameters from the store, then the lists filled from the
    // accounting database. None of them fails: what cannot be read stays as it was.
    virtual void loadConnectionParams(RunContext &context) = 0;
    virtual void fillExtraNoteLists(RunContext &context) = 0;
    virtual void fillPriceLists(RunContext &context) = 0;

    // The collection run (CollectionRun.h).
    virtual Result<CollectionReport> runCollection(RunContext &context) = 0;
    // Takes the catalog's rows into `kept` ahead of the pictures and pages that read them
    // (CatalogRows::takeAhead).
    virtual Status readCatalogRows(RunContext &context, const QString &dbFile, KeptCatalogRows &kept) = 0;
    // Copies the logo and the catalog's pictures into the images folder (file-per-page mode),
    // reading the catalog's rows from `kept` where they are and leaving them there for the pages.
    virtual Result<Finish> copyPictures(RunContext &context, const QString &imagesFolder,
                                        const QString &dbFile, KeptCatalogRows &kept) = 0;
    // Writes the pages (CatalogPages.h): the first page, or none when there are no items.
    virtual Result<Written> writeCatalogPages(RunContext &context, const QString &pagePrefix,
                                              const QString &dbFile, const QString &imagesFolder,
                                              KeptCatalogRows &kept) = 0;
    virtual Status writeStylesheet(RunContext &context, const QString &outputFolder, bool replace) = 0;
    virtual Result<Finish> writeItemList(RunContext &context, const QString &fileName,
                                         const QString &dbFile) = 0;
    // Writes the catalog as a PDF (CatalogPdf.h).
    virtual Result<PdfWritten> writePdfCatalog(RunContext &context, const PdfRequest &request) = 0;
    // Writes the web catalog (CatalogSite.h): its first page, or none, and what the feed left out.
    virtual Result<SiteWritten> writeWebCatalog(RunContext &context, const SiteRequest &request) = 0;
    // Sends the web catalog and the PDF to the shop's host (CatalogPublishing.h).
    virtual PublishResult publishCatalog(RunContext &context, const PublishRequest &request) = 0;
};

} // namespace zorbin
