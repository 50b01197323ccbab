#include "output/ImageCollection.h"

#include "model/CatalogSettings.h"
#include "model/ProgressMeter.h"
#include "model/RunContext.h"
#include "output/CatalogRows.h"
#include "output/FileNaming.h"
#include "output/PictureReference.h"
#include "output/images/PictureCopier.h"
#include "platform/FileSystem.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace zorbin {
namespace {

// The picture references of the catalog items in catalog order; an empty list when no cell
// line shows the picture (the statement then has no ItemPic column).
Result<QStringList> pictureReferences(const CatalogSettings &settings, const QString &dbFile,
                                      KeptCatalogRows *kept)
{
    auto rows = CatalogRows::open(dbFile, settings, kept);
    if (!rows)
        return rows.status();
    QStringList references;
    const int column = rows.value()->column(QStringLiteral("ItemPic"));
    if (column < 0)
        return references;
    // Items share pictures: the list holds each reference once, shared by its items.
    QString previous;
    QSet<QString> distinct;
    while (rows.value()->next()) {
        const QStringView reference =
            rows.value()->isNull(column) ? QStringView() : rows.value()->text(column);
        if (reference != previous)
            previous = *distinct.insert(reference.toString());
        references << previous;
    }
    // A read that fails ends the rows as their end does.
    if (!rows.value()->status())
        return rows.value()->status();
    return references;
}

} // namespace

Result<Finish> copyPictures(RunContext &context, const QString &imagesFolder, const QString &dbFile,
                            KeptCatalogRows *kept)
{
    ProgressMeter progress(context.user, context.state);
    progress.reset();
    images::PictureCopier copier(context.files, imagesFolder);

    const QString &logo = context.settings.logo;
    if (const std::optional<QString> source = logoSourceFile(context.files, logo)) {
        if (const Status copied = copier.copy(*source, copiedPictureFile(imagesFolder, logo)); !copied)
            return copied;
    }

    const Result<QStringList> references = pictureReferences(context.settings, dbFile, kept);
    if (!references)
        return references.status();
    const auto total = static_cast<std::int64_t>(references->size());
    std::int64_t done = 0;
    QHash<QString, std::optional<QString>> sources;
    for (const QString &reference : references.value()) {
        ++done;
        // References are looked up literally: "?" marks an item without a picture, and no
        // reference is a pattern that could match some other file.
        if (namesPicture(reference)) {
            // Items share pictures: each reference is looked up once.
            auto known = sources.constFind(reference);
            if (known == sources.cend())
                known = sources.insert(reference, pictureSourceFile(context.files, reference));
            if (const std::optional<QString> &source = known.value()) {
                // The copy takes the name the pages give it, so that they find it wherever
                // file names are case-sensitive.
                if (const Status copied = copier.copy(*source, copiedPictureFile(imagesFolder, reference));
                    !copied)
                    return copied;
            }
        }
        if (progress.tick(done, total))
            return Finish::Stopped;
    }
    progress.reset();
    return Finish::Done;
}

} // namespace zorbin
