/*
 * Builds the SQL text that the collection steps send to the accounting database, from the catalog
 * settings as they are at the call. The item, price and note statements end with the item-range
 * criteria from buildSourceCriteria and pass on its fault unchanged. The criteria text is appended
 * after a complete condition, so it must be empty or go on with the WHERE clause. The sort-group
 * statement reads no settings and cannot fail.
 */
#include "workdb/SourceStatements.h"

#include "model/CatalogSettings.h"
#include "source/SourceCriteria.h"

namespace zorbin {

Result<QString> buildItemStatement(const CatalogSettings &settings)
{
    // An unset picture source counts as FileField, so the statement then selects ExFile as
    // PicFile.
    const PictureSource pictureSource = settings.pictureSource.value_or(PictureSource::FileField);
    std::int32_t noteNumber = 0;
    // The note number is looked up only for ExtraNote; otherwise it stays 0 and is not used.
    if (pictureSource == PictureSource::ExtraNote) {
        const std::optional<std::int32_t> chosen = settings.pictureNote.currentItemData();
        if (!chosen)
            return Status::fault(QStringLiteral("התמונות נלקחות מתוך נתון נוסף, אך לא נבחר איזה נתון נוסף. "
                                                "יש לבחור אותו בלשונית \"הגדרות נתונים\"."));
        noteNumber = *chosen;
    }
    // The criteria are built after the note check, so a missing note kind is reported before any
    // fault in the criteria.
    Result<QString> criteria = buildSourceCriteria(settings);
    if (!criteria)
        return criteria.status();

    QString sql = QStringLiteral("SELECT Items.ItemKey, Items.SortGroup, Items.Filter, Items.SalesUnit");
    sql += QStringLiteral(", Items.Price, Items.Currency");
    // Both choices are aliased to ItemDesc, so the reading side takes a single column name
    // whichever name was chosen.
    sql += settings.itemName == ItemNameSource::Foreign ? QStringLiteral(", Items.ForignName As ItemDesc")
                                                        : QStringLiteral(", Items.ItemName As ItemDesc");
    // A picture source other than these two adds no PicFile column.
    if (pictureSource == PictureSource::FileField)
        sql += QStringLiteral(", Items.ExFile As PicFile");
    else if (pictureSource == PictureSource::ExtraNote)
        sql += QStringLiteral(", ExtraNotes.Note As PicFile");
    sql += QStringLiteral(" FROM Items");
    // ExtraNotes is joined by a comma and tied to Items in the WHERE clause, so items without a
    // note of the chosen kind are left out entirely.
    if (pictureSource == PictureSource::ExtraNote)
        sql += QStringLiteral(", ExtraNotes");
    sql += QStringLiteral(" WHERE Not (ItemKey Is Null)");
    if (pictureSource == PictureSource::ExtraNote) {
        sql += QStringLiteral(" And ExtraNotes.ItemFlag = 1");
        sql += QStringLiteral(" And ExtraNotes.KeF = Items.ItemKey");
        // The note number is written in decimal: for example, note 3 gives " And ExtraNotes.NoteID
        // = 3".
        sql += QStringLiteral(" And ExtraNotes.NoteID = ") + QString::number(noteNumber);
    }
    return sql + criteria.value();
}

Result<QString> buildPriceStatement(const CatalogSettings &settings, std::int32_t priceListId)
{
    Result<QString> criteria = buildSourceCriteria(settings);
    if (!criteria)
        return criteria.status();
    // For price list 2 the condition ends with "PriceListNumber = 2", and the criteria follow it.
    return QStringLiteral("SELECT Items.ItemKey, PriceListsLastDateWithSub.Price") +
           QStringLiteral(", PriceListsLastDateWithSub.CurrencyCode") +
           QStringLiteral(" FROM Items, PriceListsLastDateWithSub") +
           QStringLiteral(" Where PriceListsLastDateWithSub.ItemKey = Items.ItemKey") +
           QStringLiteral(" And PriceListsLastDateWithSub.PriceListNumber = ") +
           QString::number(priceListId) + criteria.value();
}

Result<QString> buildExtraNoteStatement(const CatalogSettings &settings, std::int32_t extraNoteId)
{
    Result<QString> criteria = buildSourceCriteria(settings);
    if (!criteria)
        return criteria.status();
    return QStringLiteral("SELECT Items.ItemKey, ExtraNotes.Note") +
           QStringLiteral(" FROM Items, ExtraNotes") + QStringLiteral(" Where ExtraNotes.ItemFlag = 1") +
           QStringLiteral(" And ExtraNotes.KeF = Items.ItemKey") +
           QStringLiteral(" And ExtraNotes.NoteID = ") + QString::number(extraNoteId) + criteria.value();
}

QString buildSortGroupStatement()
{
    // No item-range criteria are applied here.
    return QStringLiteral("SELECT ItemSortCode, SortCodeName") + QStringLiteral(" FROM ItemSortNames") +
           QStringLiteral(" WHERE Not (ItemSortCode Is Null)");
}

} // namespace zorbin
