#pragma once

#include "control/CatalogStages.h"
#include "model/RunContext.h"

#include <QRegularExpression>
#include <QStringList>
#include <functional>

namespace zorbin::test {

// Stages that record each call with its arguments ("writeStylesheet(/out/,true)") and return what the
// test set. `during` runs inside a named stage, where a test can press stop or start a second run.
// With `inner` (the program's own stages) a stage runs there unless the test set its failure.
class RecordingStages final : public CatalogStages
{
public:
    void loadConnectionParams(RunContext &context) override
    {
        // Recording comes before delegation, so `calls` keeps the order of stages even when the
        // program's own stage fails.
        record(context, u"loadConnectionParams()");
        if (inner)
            inner->loadConnectionParams(context);
    }
    void fillExtraNoteLists(RunContext &context) override
    {
        record(context, u"fillExtraNoteLists()");
        if (inner)
            inner->fillExtraNoteLists(context);
    }
    void fillPriceLists(RunContext &context) override
    {
        record(context, u"fillPriceLists()");
        if (inner)
            inner->fillPriceLists(context);
    }
    Result<CollectionReport> runCollection(RunContext &context) override
    {
        // Without `inner`, the work database path is put on the context before record runs, so a
        // `during` hook in runCollection already sees it; with `inner`, setting it is left to that
        // stage.
        if (!inner)
            context.state.workDatabase = workDatabase;
        record(context, QStringLiteral("runCollection()"));
        // A set collectResult failure returns before `inner` runs, so the program's collection
        // never starts; `steps` is used only in the report made up without `inner`.
        if (!collectResult)
            return collectResult;
        if (inner)
            return inner->runCollection(context);
        return CollectionReport{steps, finishOf(context)};
    }
    Status readCatalogRows(RunContext &context, const QString &dbFile, KeptCatalogRows &kept) override
    {
        record(context, QStringLiteral("readCatalogRows(%1)").arg(dbFile));
        // Since && binds before ?:, `inner` runs only when rowsResult is ok and `inner` is set;
        // otherwise rowsResult itself is returned, which is ok when no failure was set.
        return rowsResult && inner ? inner->readCatalogRows(context, dbFile, kept) : rowsResult;
    }
    Result<Finish> copyPictures(RunContext &context, const QString &imagesFolder, const QString &dbFile,
                                KeptCatalogRows &kept) override
    {
        record(context, QStringLiteral("copyPictures(%1,%2)").arg(imagesFolder, dbFile));
        if (imagesResult && inner)
            return inner->copyPictures(context, imagesFolder, dbFile, kept);
        // finished turns an ok status into Done or Stopped by the stop flag as it stands now,
        // after the hook ran; a set failure passes through unchanged.
        return finished(context, imagesResult);
    }
    Result<Written> writeCatalogPages(RunContext &context, const QString &pagePrefix, const QString &dbFile,
                                      const QString &imagesFolder, KeptCatalogRows &kept) override
    {
        record(context, QStringLiteral("writeCatalogPages(%1,%2,%3)").arg(pagePrefix, dbFile, imagesFolder));
        if (!pagesResult)
            return pagesResult;
        if (inner)
            return inner->writeCatalogPages(context, pagePrefix, dbFile, imagesFolder, kept);
        // The made-up result names firstPage as the written first page, "/out/zoindex.htm" unless
        // the test changed it.
        return Written{finishOf(context), firstPage};
    }
    Status writeStylesheet(RunContext &context, const QString &outputFolder, bool replace) override
    {
        record(context, QStringLiteral("writeStylesheet(%1,%2)")
                            .arg(outputFolder, replace ? QStringLiteral("true") : QStringLiteral("false")));
        return cssResult && inner ? inner->writeStylesheet(context, outputFolder, replace) : cssResult;
    }
    Result<Finish> writeItemList(RunContext &context, const QString &fileName, const QString &dbFile) override
    {
        record(context, QStringLiteral("writeItemList(%1,%2)").arg(fileName, dbFile));
        if (listResult && inner)
            return inner->writeItemList(context, fileName, dbFile);
        return finished(context, listResult);
    }

    Result<PdfWritten> writePdfCatalog(RunContext &context, const PdfRequest &request) override
    {
        // The first arg call fills %1 and %2, then each following call fills the next lowest
        // marker, %3 and then %4.
        record(
            context,
            QStringLiteral("writePdfCatalog(%1,%2,%3,%4)")
                .arg(request.file, request.dbFile)
                .arg(request.choices.pictures == PdfPictureQuality::Screen ? QStringLiteral("screen")
                                                                           : QStringLiteral("print"))
                .arg(request.choices.perSection ? QStringLiteral("per section") : QStringLiteral("whole")));
        if (!pdfResult)
            return pdfResult;
        if (inner)
            return inner->writePdfCatalog(context, request);
        // After a stop, whole leaves the file name empty; the other fields are fixed values.
        return PdfWritten{whole(context, request.file), 1, 0, 0, {}};
    }
    Result<SiteWritten> writeWebCatalog(RunContext &context, const SiteRequest &request) override
    {
        record(context, QStringLiteral("writeWebCatalog(%1,%2,%3)")
                            .arg(request.folder, request.dbFile)
                            .arg(request.sections));
        if (!siteResult)
            return siteResult;
        if (inner)
            return inner->writeWebCatalog(context, request);
        // The made-up site names index.html inside the requested folder, or nothing after a stop.
        return SiteWritten{whole(context, request.folder + QStringLiteral("/index.html"))};
    }

    PublishResult publishCatalog(RunContext &context, const PublishRequest &request) override
    {
        record(context, QStringLiteral("publishCatalog(%1,%2,%3)")
                            .arg(request.siteFolder, request.pdf, request.trustedHostKey));
        // Each publishing call takes the next queued result; once the queue is empty, calls go to
        // `inner` or succeed.
        if (!publishResults.isEmpty())
            return publishResults.takeFirst();
        if (inner)
            return inner->publishCatalog(context, request);
        return {Status::ok(), {{}, {}, 0, finishOf(context)}, {}};
    }

    // The calls without their arguments, e.g. "writeStylesheet".
    QStringList names() const
    {
        QStringList result = calls;
        // The copy is needed because replaceInStrings changes the list in place. The pattern drops
        // everything from the first "(", so "writeStylesheet(/out/,true)" becomes
        // "writeStylesheet".
        return result.replaceInStrings(QRegularExpression(QStringLiteral("\\(.*")), QString());
    }

    CatalogStages *inner = nullptr;
    QStringList calls;
    QString workDatabase = QStringLiteral("/tmp/zorbindb.tmp");
    QString firstPage = QStringLiteral("/out/zoindex.htm");
    Status collectResult; // a failure the collection cannot start with
    Status steps;         // how the steps of a collection that started end
    Status rowsResult;
    Status imagesResult;
    Status pagesResult;
    Status cssResult;
    Status listResult;
    Status pdfResult;
    Status siteResult;
    QList<PublishResult> publishResults; // the publishing runs' results, in turn; then success
    // Stage name (e.g. "runCollection") -> what happens inside it.
    std::function<void(const QString &stage)> during;
    // What a stop request looked like when each stage began.
    QList<bool> stopSeen;

private:
    // A stage finishes as the stop request stands when it returns; a writer of a file written
    // whole or not at all leaves none after a stop.
    static Finish finishOf(const RunContext &c)
    {
        return c.state.stopRequested ? Finish::Stopped : Finish::Done;
    }
    static Result<Finish> finished(const RunContext &c, const Status &s)
    {
        return s ? Result<Finish>(finishOf(c)) : Result<Finish>(s);
    }
    static Written whole(const RunContext &c, const QString &file)
    {
        // A file written whole or not at all leaves no name after a stop, so callers see an empty
        // path.
        return {finishOf(c), c.state.stopRequested ? QString() : file};
    }
    void record(const RunContext &context, QStringView call)
    {
        calls << call.toString();
        // The flag is stored before `during` runs, so stopSeen shows the request as the stage
        // began, not what the hook sets.
        stopSeen << context.state.stopRequested;
        // The hook gets the text before the first "(", e.g. "copyPictures"; a stop set here is
        // seen by the result that follows.
        if (during)
            during(call.left(call.indexOf(u'(')).toString());
    }
};

} // namespace zorbin::test
