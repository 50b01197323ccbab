#pragma once

#include "model/CellLine.h"
#include "model/ChoiceList.h"
#include "model/UpdateSchedule.h"

#include <QString>
#include <array>
#include <optional>

namespace zorbin {

// The catalog order (`CmbSortBy`).
enum class SortKey { ItemKey = 0, ItemName = 1, SortCode = 2 };
// The direction of the catalog order (`CmbSortDir`).
enum class SortDirection { Ascending = 0, Descending = 1 };
// Which name of an item the catalog shows (`CmbItemNameType`).
enum class ItemNameSource { Standard = 0, Foreign = 1 };
// Where the picture file name of an item comes from (`OptPicSource`).
enum class PictureSource { FileField = 0, ItemKey = 1, ExtraNote = 2 };
// Where the picture stands in an item's cell (`cmbPicLocation`).
enum class PictureLocation { AsLine = 0, BesideLines = 1 };
// How a price line rounds the price it shows (`cmbPriceRound1`, `cmbPriceRound2`).
enum class PriceRounding { None = 0, Whole = 1, UpToNinety = 2 };
// Which files the pages go into (`cmbPageSplit`).
enum class PageSplit { OneFile = 0, FilePerPage = 1 };

inline constexpr int CutOffPositions = 10;
inline constexpr int StoredCutOffPositions = 5;

// Every catalog option, typed as the runs read it. The settings page shows and edits it, the
// settings store keeps it (catalogOptionTable(), in OptionTable.h, says under which key and in
// which text form), and the runs read it at the moment they need a value.
//
// A list choice is empty when the page's list has no entry selected; its comment says how the
// runs read that. A number is empty when its box is empty or holds no number.
//
// A new record holds the defaults, as a first start with an empty store shows them: the options
// table gives every stored option its default (the "Default:" below says which), so that the
// record and the store never disagree on one. It is owned by the control; the settings page
// binds its widgets to it.
struct CatalogSettings
{
    CatalogSettings();
    CatalogSettings(const CatalogSettings &) = delete;
    CatalogSettings &operator=(const CatalogSettings &) = delete;

    // The items: ranges, pattern and order ("טווח הפריטים").

    // Only the items whose sort code lies from sortCodeFrom to sortCodeTo.
    // Default: false
    bool sortCodeRange;
    // The sort-code bounds as typed: a whole number, or empty for no bound.
    // Default: empty
    QString sortCodeFrom;
    QString sortCodeTo;
    // Only the items whose filter field fits cutOff.
    // Default: false
    bool cutOffFilter;
    // One character a position; "*" or empty for any. Only the first StoredCutOffPositions are
    // stored.
    // Default: "*" in every position
    std::array<QString, CutOffPositions> cutOff;
    // Only the items whose key lies from itemKeyFrom to itemKeyTo.
    // Default: false
    bool itemKeyRange;
    // The item-key bounds as typed; empty for no bound.
    // Default: empty
    QString itemKeyFrom;
    QString itemKeyTo;
    // The catalog order; empty: by item key.
    // Default: SortKey::ItemKey
    std::optional<SortKey> sortKey;
    // Empty: the engine's own order, ascending.
    // Default: SortDirection::Ascending
    std::optional<SortDirection> sortDirection;
    // The items marked by hand in the last working database; not stored.
    // Default: false
    bool useMarkedItems = false;

    // The data of each item ("הגדרות נתונים").

    // Which name the catalog shows; empty: the standard name.
    // Default: ItemNameSource::Standard
    std::optional<ItemNameSource> itemName;
    // Whether the two price lists are collected.
    // Default: false
    bool collectPrice1;
    bool collectPrice2;
    // The price lists of the accounting database; entry 0 the item's own price.
    // Default: the first entry, once the list has entries
    ChoiceList priceList1;
    ChoiceList priceList2;
    // The list of a price line (CatalogField::priceLine): priceList1 for 1, priceList2 for 2.
    const ChoiceList &priceList(int priceLine) const { return priceLine == 2 ? priceList2 : priceList1; }
    // Whether each price line shows its price with VAT added at vatRate.
    // Default: false
    bool priceVat1;
    bool priceVat2;
    bool priceWithVat(int priceLine) const { return priceLine == 2 ? priceVat2 : priceVat1; }
    // How each price line rounds the price it shows; empty: as None, to cents.
    // Default: PriceRounding::None
    std::optional<PriceRounding> priceRounding1;
    std::optional<PriceRounding> priceRounding2;
    const std::optional<PriceRounding> &priceRounding(int priceLine) const
    {
        return priceLine == 2 ? priceRounding2 : priceRounding1;
    }
    // The VAT rate in percent as typed: a number from 0 to 100 with up to two decimals
    // (model/VatRate.h); saving refuses any other text, and a run reads it as 18.
    // Default: "18"
    QString vatRate;
    // What a price line shows for a missing or zero price, in place of the amount and currency;
    // empty: the amount 0.00 and the currency.
    // Default: empty
    QString missingPriceText;
    // Whether the two extra notes are collected.
    // Default: false
    bool collectNote1;
    bool collectNote2;
    // The extra-note kinds of the accounting database.
    // Default: the first entry, once the list has entries
    ChoiceList extraNote1;
    ChoiceList extraNote2;
    // Where an item's picture file name comes from; empty: the item's file field.
    // Default: PictureSource::FileField
    std::optional<PictureSource> pictureSource;
    // The extra note that names the picture.
    // Default: the first entry, once the list has entries
    ChoiceList pictureNote;
    // The folder of the pictures named by item key, as typed.
    // Default: defaultPictureFolder(), ~/photos/ (c:\photos\ on Windows)
    QString pictureFolder;
    // Appended to the item key, as typed.
    // Default: ".JPG"
    QString pictureExtension;

    // The page ("הגדרת עמוד בקטלוג").

    // The nine cell lines.
    // Default: no caption, no field, and a new CellFormat (font 0 Arial, size 9, the rest 0)
    CellLines lines;
    // Cells per page, down and across; a run refuses empty or below 1.
    // Default: 8 rows, 3 columns
    std::optional<int> rows;
    std::optional<int> columns;
    // Empty: as a line.
    // Default: PictureLocation::AsLine
    std::optional<PictureLocation> pictureLocation;
    // Empty: one file.
    // Default: PageSplit::OneFile
    std::optional<PageSplit> pageSplit;
    // A frame around every item.
    // Default: false
    bool frameItems;
    // The largest picture in pixels; pictures get sizes only when both are above 0, an empty one
    // counts as 0.
    // Default: empty
    std::optional<int> pictureHeight;
    std::optional<int> pictureWidth;
    // Only the items that have a picture; not stored.
    // Default: false
    bool onlyWithPicture = false;

    // The titles ("כותרות לעמוד").

    // As typed: they may hold markup on purpose.
    // Default: "קטלוג פריטים", "טרניק מערכות מידע" and "טלפון: " (the shop completes its number)
    QString topTitle;
    QString topTitle2;
    QString bottomTitle;
    // The logo picture's path; empty for none.
    // Default: empty
    QString logo;
    // Band heights in percent of the page; 0 or less, or empty, leaves the band out.
    // Default: 10 each
    std::optional<int> topPercent;
    std::optional<int> bottomPercent;
    // The web catalog and the PDF group their items by sort group.
    // Default: true
    bool webSections;
    // The PDF in sections starts with a cover.
    // Default: true
    bool pdfCover;
    // The PDF run also writes a file per section beside the whole catalog: the check box
    // "קובץ לכל קבוצה" beside "הצג PDF", which the update follows as it was saved.
    // Default: false
    bool pdfPerSection;

    // The web catalog's orders and sharing ("אתר והזמנות"); each empty for none.
    // The order phone as typed; the order list sends to it by WhatsApp (see OrderContact.h).
    // Default: empty
    QString orderPhone;
    // The order e-mail address as typed; the order list sends to it by e-mail.
    // Default: empty
    QString orderEmail;
    // The https address the web catalog's folder will live at: the site's absolute addresses and
    // product feed, the PDF's QR codes and item links; empty for none.
    // Default: empty
    QString siteAddress;
    // One line for link previews and search engines; empty: the titles.
    // Default: empty
    QString siteDescription;

    // General ("כללי").

    // Empty: the temporary folder.
    // Default: defaultOutputFolder(), ~/output (c:\output on Windows)
    QString outputFolder;

    // Publishing ("פרסום", on the titles tab): the host the web catalog and the PDF are sent to.
    QString publishUrl;      // PublishAddress's form; empty: publishing is not set up
    QString publishUser;     // the login at the host
    QString publishPassword; // the login's password, or the key's passphrase; stored as the
                             // connection password is, in the store readable by its owner only
    QString publishKey;      // SFTP: the login's private key file; empty: the password

    // The update that runs by itself ("עדכון אוטומטי", on the titles tab): saving the settings
    // installs, changes or removes it (UpdateSchedule.h).
    // Empty: off.
    // Default: UpdateSchedule::Off
    std::optional<UpdateSchedule> updateSchedule;
    // The time of day of the daily update, as typed ("06:30").
    // Default: "06:00"
    QString updateTime;
    // The hours from one update to the next, from 1 to 23.
    // Default: 6
    std::optional<int> updateHours;

    // The lists filled from the accounting database, in the order the start-up fills them.
    std::array<ChoiceList *, 5> sourceLists();
};

} // namespace zorbin
