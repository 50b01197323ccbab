/*
 * Builds a PageLayout from the settings in one pass. It fails only when the grid size cannot be
 * read, and picture sizes or band percents that are not set become 0.
 */
#include "output/PageLayout.h"

#include "model/CatalogSettings.h"
#include "output/CatalogQuery.h"
#include "output/FileNaming.h"

namespace zorbin {

Result<PageLayout> PageLayout::read(const CatalogSettings &settings, const QString &imagesFolder)
{
    PageLayout layout;
    const auto grid = readGridSize(settings);
    if (!grid)
        return grid.status();
    layout.grid = grid.value();
    layout.imageHeight = settings.pictureHeight.value_or(0);
    layout.imageWidth = settings.pictureWidth.value_or(0);
    layout.filePerPage = settings.pageSplit == PageSplit::FilePerPage;
    layout.pictureBeside = settings.pictureLocation == PictureLocation::BesideLines;
    // With one file per page, the pages refer to the logo's copy in the images folder; otherwise
    // the logo reference from the settings is kept as it is.
    layout.logoReference = layout.filePerPage && !settings.logo.isEmpty()
                               ? copiedPictureFile(imagesFolder, settings.logo)
                               : settings.logo;
    layout.topPercent = settings.topPercent.value_or(0);
    layout.bottomPercent = settings.bottomPercent.value_or(0);
    layout.topTitle = settings.topTitle;
    layout.topTitle2 = settings.topTitle2;
    layout.bottomTitle = settings.bottomTitle;
    layout.prices = PriceRules(settings);
    for (const LineField &line : usedLineFields(settings)) {
        // Each used line keeps its index, its field and the caption of the settings line at that
        // same index.
        const auto index = static_cast<std::size_t>(line.index);
        layout.lines.push_back({line.index, catalogField(line.field), settings.lines[index].caption});
    }
    return layout;
}

} // namespace zorbin
