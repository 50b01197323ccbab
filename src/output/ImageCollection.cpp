#include "output/ImageCollection.h"

#include "model/CatalogSettings.h"
#include "model/ProgressMeter.h"
#include "model/RunContext.h"
#include "output/CatalogRows.h"
#include "output/FileNaming.h"
#include "output/PictureReference.h"
#include "output/images/CopiesAhead.h"
#include "output/images/PictureCopier.h"
#include "platform/FileSystem.h"

#include <QStringList>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zorbin {
namespace {

// Texts found by a view of them, so that a row's text is looked up without a copy.
struct TextHash
{
    using is_transparent = void;
    std::size_t operator()(QStringView text) const { return qHash(text); }
};
using TextPlaces = std::unordered_map<QString, int, TextHash, std::equal_to<>>;

// The place of `text` among the texts of `places`, given the next place when it is new.
int placeOf(TextPlaces &places, QStringView text)
{
    if (const auto known = places.find(text); known != places.end())
        return known->second;
    const auto place = static_cast<int>(places.size());
    places.emplace(text.toString(), place);
    return place;
}

// The picture references of the catalog items: each distinct one once, and for each item in
// catalog order the place of its own among them. None when no cell line shows the picture (the
// statement then has no ItemPic column).
struct References
{
    QStringList distinct;
    std::vector<int> ofItems;
};

Result<References> pictureReferences(const CatalogSettings &settings, const QString &dbFile,
                                     KeptCatalogRows *kept)
{
    auto rows = CatalogRows::open(dbFile, settings, kept);
    if (!rows)
        return rows.status();
    References references;
    const int column = rows.value()->column(QStringLiteral("ItemPic"));
    if (column < 0)
        return references;
    TextPlaces places;
    int place = -1;
    while (rows.value()->next()) {
        const QStringView reference =
            rows.value()->isNull(column) ? QStringView() : rows.value()->text(column);
        if (place < 0 || reference != references.distinct.at(place)) {
            place = placeOf(places, reference);
            if (place == references.distinct.size())
                references.distinct << reference.toString();
        }
        references.ofItems.push_back(place);
    }
    // A read that fails ends the rows as their end does.
    if (!rows.value()->status())
        return rows.value()->status();
    return references;
}

// Where a distinct reference's picture comes from and goes to (made once for all its items).
struct Copy
{
    std::optional<QString> source; // none for no picture, or none found
    QString target;
    int targetPlace = -1; // the target's place among the distinct targets
};

std::vector<Copy> copiesOf(const FileSystem &files, const QString &imagesFolder,
                           const QStringList &references)
{
    std::vector<Copy> copies;
    TextPlaces targets;
    for (const QString &reference : references) {
        Copy copy;
        // References are looked up literally: "?" marks an item without a picture, and no
        // reference is a pattern that could match some other file.
        if (namesPicture(reference))
            copy.source = pictureSourceFile(files, reference);
        if (copy.source) {
            // The copy takes the name the pages give it, so that they find it wherever file
            // names are case-sensitive.
            copy.target = copiedPictureFile(imagesFolder, reference);
            copy.targetPlace = placeOf(targets, copy.target);
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

// The copies the items make in catalog order, each with the item that makes it: a target is
// copied again only when its last copy was of another reference (items share pictures, and two
// references may share a name). A copy may be made ahead on a second thread when no other copy
// of the run goes to its name, so that the two threads never write one file.
struct ItemCopies
{
    std::vector<images::CopiesAhead::Copy> copies;
    std::vector<std::size_t> itemOf;
};

ItemCopies itemCopies(const References &references, const std::vector<Copy> &copies)
{
    ItemCopies planned;
    std::vector<int> lastCopied(copies.size(), -1); // per target: the reference copied there last
    std::vector<int> copiesTo(copies.size(), 0);    // per target: how many copies go there
    std::vector<int> targetOf;
    for (std::size_t item = 0; item < references.ofItems.size(); ++item) {
        const int place = references.ofItems[item];
        const Copy &copy = copies[static_cast<std::size_t>(place)];
        if (!copy.source)
            continue;
        int &last = lastCopied[static_cast<std::size_t>(copy.targetPlace)];
        if (last == place)
            continue;
        last = place;
        planned.copies.push_back({*copy.source, copy.target});
        planned.itemOf.push_back(item);
        targetOf.push_back(copy.targetPlace);
        ++copiesTo[static_cast<std::size_t>(copy.targetPlace)];
    }
    // Every other copy, so that this thread makes the rest meanwhile.
    for (std::size_t i = 0; i < planned.copies.size(); i += 2)
        planned.copies[i].ahead = copiesTo[static_cast<std::size_t>(targetOf[i])] == 1;
    return planned;
}

// The next copy, as the second thread made it, or made now when it was left to this thread.
Status takeCopy(images::CopiesAhead &ahead, images::PictureCopier &copier)
{
    const images::CopiesAhead::Copy &copy = ahead.next();
    const auto [made, status] = ahead.take();
    switch (made) {
    case images::CopiesAhead::Made::Copied:
        return copier.keep(copy.source, copy.target);
    case images::CopiesAhead::Made::Failed:
        return status;
    case images::CopiesAhead::Made::Left:
        break;
    }
    return copier.copy(copy.source, copy.target);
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

    const Result<References> references = pictureReferences(context.settings, dbFile, kept);
    if (!references)
        return references.status();
    ItemCopies planned =
        itemCopies(references.value(), copiesOf(context.files, imagesFolder, references->distinct));
    // The items are taken in turn, their copies made ahead on a second thread where it may.
    images::CopiesAhead ahead(context.files, std::move(planned.copies));
    const auto total = static_cast<std::int64_t>(references->ofItems.size());
    std::size_t next = 0; // the next copy
    for (std::size_t item = 0; item < references->ofItems.size(); ++item) {
        if (next < planned.itemOf.size() && planned.itemOf[next] == item) {
            ++next;
            if (const Status copied = takeCopy(ahead, copier); !copied) {
                (void)ahead.finish(); // the failed copy is what the user hears of
                return copied;
            }
        }
        if (progress.tick(static_cast<std::int64_t>(item) + 1, total)) {
            if (const Status removed = ahead.finish(); !removed)
                return removed;
            return Finish::Stopped;
        }
    }
    if (const Status removed = ahead.finish(); !removed)
        return removed;
    progress.reset();
    return Finish::Done;
}

} // namespace zorbin
