/*
 * Provides the CatalogStages of a real run. Each override forwards its arguments to the free
 * function of the same stage, or to CatalogRows::takeAhead for the catalog rows, and adds no logic
 * of its own. The only state is the settings store, which only loadConnectionParams uses; the
 * other stages work on the run context they are given. makeStandardStages hands the object out as
 * the abstract interface, so the control sees nothing beyond CatalogStages.
 */
#include "control/StandardStages.h"

#include "model/RunContext.h"
#include "output/CatalogPages.h"
#include "output/CatalogRows.h"
#include "output/ImageCollection.h"
#include "output/ListPage.h"
#include "output/Stylesheet.h"
#include "source/ChoiceLists.h"
#include "source/ConnectionStore.h"

namespace zorbin {
namespace {

class StandardStages final : public CatalogStages
{
public:
    explicit StandardStages(SettingsStore &store) : m_store(store) {}

    void loadConnectionParams(RunContext &context) override
    {
        // The zorbin:: qualifier is needed because the member of the same name hides the free
        // function inside the class.
        zorbin::loadConnectionParams(m_store, context.connection);
    }
    void fillExtraNoteLists(RunContext &context) override
    {
        zorbin::fillExtraNoteLists(context.connection, context.settings);
    }
    void fillPriceLists(RunContext &context) override
    {
        zorbin::fillPriceLists(context.connection, context.settings);
    }
    Result<CollectionReport> runCollection(RunContext &context) override
    {
        return zorbin::runCollection(context);
    }
    Status readCatalogRows(RunContext &context, const QString &dbFile, KeptCatalogRows &kept) override
    {
        return CatalogRows::takeAhead(dbFile, context.settings, kept);
    }
    Result<Finish> copyPictures(RunContext &context, const QString &imagesFolder, const QString &dbFile,
                                KeptCatalogRows &kept) override
    {
        // The free functions take the kept rows by address, so the reference is passed as a
        // pointer to the same object.
        return zorbin::copyPictures(context, imagesFolder, dbFile, &kept);
    }
    Result<Written> writeCatalogPages(RunContext &context, const QString &pagePrefix, const QString &dbFile,
                                      const QString &imagesFolder, KeptCatalogRows &kept) override
    {
        return zorbin::writeCatalogPages(context, pagePrefix, dbFile, imagesFolder, &kept);
    }
    Status writeStylesheet(RunContext &context, const QString &outputFolder, bool replace) override
    {
        return zorbin::writeStylesheet(context, outputFolder, replace);
    }
    Result<Finish> writeItemList(RunContext &context, const QString &fileName, const QString &dbFile) override
    {
        return zorbin::writeItemList(context, fileName, dbFile);
    }
    Result<PdfWritten> writePdfCatalog(RunContext &context, const PdfRequest &request) override
    {
        return zorbin::writePdfCatalog(context, request);
    }
    Result<SiteWritten> writeWebCatalog(RunContext &context, const SiteRequest &request) override
    {
        return zorbin::writeWebCatalog(context, request);
    }
    PublishResult publishCatalog(RunContext &context, const PublishRequest &request) override
    {
        return zorbin::publishCatalog(context, request);
    }

private:
    SettingsStore &m_store;
};

} // namespace

// The store must outlive the returned stages, which keep only a reference to it.
std::unique_ptr<CatalogStages> makeStandardStages(SettingsStore &store)
{
    return std::make_unique<StandardStages>(store);
}

} // namespace zorbin
