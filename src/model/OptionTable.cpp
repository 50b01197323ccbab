/*
 * Builds the two tables that tie each catalog option to its store key, its default text and the
 * member of CatalogSettings that holds it, and answers key lookups over them. Small factories make
 * one StoredOption for each kind of widget. Each captures a pointer to member or an index, so that
 * storeText reads the member and apply writes it; apply returns false for a text its kind cannot
 * take. Both tables are built once, on first use, in the order that saving and loading follow. The
 * closing helpers turn option-button states and number boxes into store text and back.
 */
#include "model/OptionTable.h"

#include "common/Numbers.h"
#include "model/CatalogSettings.h"
#include "model/OrderContact.h"
#include "model/PublishAddress.h"
#include "model/UpdateSchedule.h"
#include "model/VatRate.h"
#include "platform/Paths.h"

#include <limits>

namespace zorbin {
namespace {

// Number boxes default to the int16 range; the int range serves the picture's height and width.
constexpr int Int16Lowest = std::numeric_limits<std::int16_t>::min();
constexpr int Int16Highest = std::numeric_limits<std::int16_t>::max();
constexpr int IntLowest = std::numeric_limits<int>::min();
constexpr int IntHighest = std::numeric_limits<int>::max();

QString number(int value)
{
    return QString::number(value);
}

// Each option is reached through the record's member that holds it.

// A check of a text option's value: what is wrong with it, nothing when it may be saved.
using TextProblem = std::optional<QString> (*)(const QString &);

// Free text: storeText hands back the member as it is and apply copies any text in, so apply never
// refuses. A problem function becomes the option's check, which judges the record's current value
// when saving, not the text being applied.
StoredOption textOption(QString key, QString defaultText, QString CatalogSettings::*member,
                        TextProblem problem = nullptr)
{
    StoredOption option{std::move(key), std::move(defaultText),
                        [member](const CatalogSettings &s) { return s.*member; },
                        [member](CatalogSettings &s, const QString &text) {
                            s.*member = text;
                            return true;
                        }};
    // Without a problem the check stays an empty function, which marks an option that has no
    // check.
    if (problem)
        option.check = [member, problem](const CatalogSettings &s) { return problem(s.*member); };
    return option;
}

// A check box: "1" ticked, "0" not; a grey box ("2") counts as not ticked.
StoredOption flagOption(QString key, bool CatalogSettings::*member, QString defaultText = QStringLiteral("0"))
{
    // The store text is always "1" or "0". Apply reads the text as an int16 and takes 0 to 2: "1"
    // ticks the box, while "0" and the grey "2" clear it. A word, "-1" or "3" is refused and the
    // member keeps its value.
    return {
        std::move(key), std::move(defaultText),
        [member](const CatalogSettings &s) { return s.*member ? QStringLiteral("1") : QStringLiteral("0"); },
        [member](CatalogSettings &s, const QString &text) {
            const auto value = toInt16(text);
            if (!value || *value < 0 || *value > 2)
                return false;
            s.*member = *value == 1;
            return true;
        }};
}

// A list of fixed entries: the entry's index, "-1" for none.
template <typename Enum>
StoredOption choiceOption(QString key, int entries, std::optional<Enum> CatalogSettings::*member)
{
    // The default "0" picks the first entry. For SortBy, with 3 entries, "2" sets
    // SortKey::SortCode, "-1" empties the choice, and "3" or "x" is refused; an empty choice
    // stores back as "-1".
    return {std::move(key), QStringLiteral("0"),
            [member](const CatalogSettings &s) {
                const std::optional<Enum> &choice = s.*member;
                return choice ? number(static_cast<int>(*choice)) : QStringLiteral("-1");
            },
            [member, entries](CatalogSettings &s, const QString &text) {
                const auto index = toInt16(text);
                if (!index || *index < -1 || *index >= entries)
                    return false;
                // The index is cast straight to the enum, so the enum's values must run 0, 1, 2 in
                // the list's order.
                s.*member = *index == -1 ? std::nullopt : std::optional<Enum>(static_cast<Enum>(*index));
                return true;
            }};
}

// A list filled from the accounting database: the selected entry's index, "-1" for none.
StoredOption listOption(QString key, ChoiceList CatalogSettings::*member)
{
    // Whether an index exists is the list's own answer: a text that is no int16 is refused before
    // the list is asked, and otherwise apply reports what setCurrentIndex returns.
    return {std::move(key), QStringLiteral("0"),
            [member](const CatalogSettings &s) { return number((s.*member).currentIndex()); },
            [member](CatalogSettings &s, const QString &text) {
                const auto index = toInt16(text);
                return index && (s.*member).setCurrentIndex(*index);
            }};
}

// A number box; any text applies, one that is no whole number of the range as an empty option.
StoredOption numberOption(QString key, QString defaultText, std::optional<int> CatalogSettings::*member,
                          int lowest = Int16Lowest, int highest = Int16Highest)
{
    // Apply never refuses. A text that toWholeNumber cannot take inside the range leaves the
    // option empty, so "abc" or "40000" under the default int16 range both store back as the empty
    // text.
    return {std::move(key), std::move(defaultText),
            [member](const CatalogSettings &s) { return numberStoreText(s.*member); },
            [member, lowest, highest](CatalogSettings &s, const QString &text) {
                s.*member = numberFromText(text, lowest, highest);
                return true;
            }};
}

// One of the three option buttons of the picture source, each stored under a key of its own.
StoredOption pictureSourceButton(int index)
{
    // All three buttons share the one member pictureSource, and each key records whether its own
    // button is the chosen one. Button 0 defaults to "-1", which optionFromStoreText reads as
    // true, and the others default to "0", so a new record picks PictureSource::FileField.
    const auto source = static_cast<PictureSource>(index);
    return {QStringLiteral("PicSource") + number(index),
            index == 0 ? QStringLiteral("-1") : QStringLiteral("0"),
            [source](const CatalogSettings &s) { return optionStoreText(s.pictureSource == source); },
            [source](CatalogSettings &s, const QString &text) {
                const auto set = optionFromStoreText(text);
                if (!set)
                    return false;
                // True selects this button's source; false clears the member only if this button
                // held it. So loading PicSource0 "True" and then PicSource1 "False" keeps
                // FileField. When several keys say true, the one applied last wins, which is the
                // highest button in table order.
                if (*set)
                    s.pictureSource = source;
                else if (s.pictureSource == source)
                    s.pictureSource.reset();
                return true;
            }};
}

// The filter field's cut-off at `position` (from 1).
StoredOption cutOffOption(int position)
{
    // Keys count positions from 1 (CutOff1 to CutOff5), while the array counts from 0; apply takes
    // any text as the position's value.
    const auto i = static_cast<std::size_t>(position - 1);
    return {QStringLiteral("CutOff") + number(position), QStringLiteral("*"),
            [i](const CatalogSettings &s) { return s.cutOff[i]; },
            [i](CatalogSettings &s, const QString &text) {
                s.cutOff[i] = text;
                return true;
            }};
}

StoredOption lineCaptionOption(int line)
{
    const auto i = static_cast<std::size_t>(line);
    // Keys run LineCaption0 to LineCaption8, with lines counted from 0; any text is taken, and the
    // default is empty.
    return {QStringLiteral("LineCaption") + number(line), QString(),
            [i](const CatalogSettings &s) { return s.lines[i].caption; },
            [i](CatalogSettings &s, const QString &text) {
                s.lines[i].caption = text;
                return true;
            }};
}

StoredOption lineTagOption(int line)
{
    const auto i = static_cast<std::size_t>(line);
    // Keys run LineTag0 to LineTag8. A line without a field stores as the empty text, and the
    // empty text loads back as no field, which is also the default.
    return {QStringLiteral("LineTag") + number(line), QString(),
            [i](const CatalogSettings &s) {
                const std::optional<int> &field = s.lines[i].field;
                return field ? number(*field) : QString();
            },
            [i](CatalogSettings &s, const QString &text) {
                // A tag that names no field would break every run: refused like any other
                // value that its widget cannot take.
                if (text.isEmpty()) {
                    s.lines[i].field.reset();
                    return true;
                }
                // fieldOfTag takes only a whole number that names a CatalogField, so "3" sets
                // field 3, while "x" or "12" returns false and leaves the line's field unchanged.
                const auto field = fieldOfTag(text);
                if (field)
                    s.lines[i].field = field;
                return field.has_value();
            }};
}

// One format byte of a line; its default is a new CellFormat's.
StoredOption formatByte(const char *name, int line, std::uint8_t CellFormat::*byte)
{
    const auto i = static_cast<std::size_t>(line);
    // The key joins the byte's name and the line, and the default is that byte of a new
    // CellFormat: "Size3" defaults to "9" and "Font3" to "0". A text that toByte refuses leaves
    // the byte unchanged.
    return {QLatin1String(name) + number(line), number(CellFormat().*byte),
            [i, byte](const CatalogSettings &s) { return number(s.lines[i].format.*byte); },
            [i, byte](CatalogSettings &s, const QString &text) {
                const auto value = toByte(text);
                if (value)
                    s.lines[i].format.*byte = *value;
                return value.has_value();
            }};
}

using S = CatalogSettings;

// The item range tab: sort codes, the filter field's cut-offs, item keys, the order.
void addRangeOptions(StoredOptionTable &t)
{
    t.push_back(flagOption(QStringLiteral("UseCatCode"), &S::sortCodeRange));
    t.push_back(textOption(QStringLiteral("FromSort"), QString(), &S::sortCodeFrom));
    t.push_back(textOption(QStringLiteral("ToSort"), QString(), &S::sortCodeTo));
    t.push_back(flagOption(QStringLiteral("UseFilter"), &S::cutOffFilter));
    // Only the first StoredCutOffPositions positions get a key; the rest keep what the record's
    // constructor gave them.
    for (int position = 1; position <= StoredCutOffPositions; ++position)
        t.push_back(cutOffOption(position));
    t.push_back(flagOption(QStringLiteral("UseItemKey"), &S::itemKeyRange));
    t.push_back(textOption(QStringLiteral("FromItem"), QString(), &S::itemKeyFrom));
    t.push_back(textOption(QStringLiteral("ToItem"), QString(), &S::itemKeyTo));
    // 3 and 2 are the entry counts of the two lists; an index at or above them is refused.
    t.push_back(choiceOption(QStringLiteral("SortBy"), 3, &S::sortKey));
    t.push_back(choiceOption(QStringLiteral("SortDir"), 2, &S::sortDirection));
}

// The data tab: the pictures, the item's name, the price lists and VAT, the extra notes.
void addDataOptions(StoredOptionTable &t)
{
    // The buttons are added as 0, 1, 2, which is the order in which loading applies them.
    for (int button = 0; button < 3; ++button)
        t.push_back(pictureSourceButton(button));
    t.push_back(listOption(QStringLiteral("PicExtraNote"), &S::pictureNote));
    t.push_back(textOption(QStringLiteral("PicExtension"), QStringLiteral(".JPG"), &S::pictureExtension));
    t.push_back(textOption(QStringLiteral("PicPath"), defaultPictureFolder(), &S::pictureFolder));
    t.push_back(choiceOption(QStringLiteral("ItemNameType"), 2, &S::itemName));
    t.push_back(flagOption(QStringLiteral("UsePriceField"), &S::collectPrice1));
    t.push_back(flagOption(QStringLiteral("UsePriceField2"), &S::collectPrice2));
    t.push_back(listOption(QStringLiteral("PriceField"), &S::priceList1));
    t.push_back(listOption(QStringLiteral("PriceField2"), &S::priceList2));
    t.push_back(flagOption(QStringLiteral("PriceVat1"), &S::priceVat1));
    t.push_back(flagOption(QStringLiteral("PriceVat2"), &S::priceVat2));
    t.push_back(choiceOption(QStringLiteral("PriceRound1"), 3, &S::priceRounding1));
    t.push_back(choiceOption(QStringLiteral("PriceRound2"), 3, &S::priceRounding2));
    // Apply takes any VAT text; vatRateProblem judges it only when the settings are saved.
    t.push_back(textOption(QStringLiteral("VatRate"), QStringLiteral("18"), &S::vatRate, vatRateProblem));
    t.push_back(textOption(QStringLiteral("MissingPriceText"), QString(), &S::missingPriceText));
    t.push_back(flagOption(QStringLiteral("UseExtraNote1"), &S::collectNote1));
    t.push_back(flagOption(QStringLiteral("UseExtraNote2"), &S::collectNote2));
    t.push_back(listOption(QStringLiteral("ExtraNote1"), &S::extraNote1));
    t.push_back(listOption(QStringLiteral("ExtraNote2"), &S::extraNote2));
}

// The page tab and the titles tab: the cell lines, the grid, the bands, the output folder, the
// picture's box, the sections and cover.
void addPageOptions(StoredOptionTable &t)
{
    // Caption and tag alternate for each line: LineCaption0, LineTag0, LineCaption1 and so on.
    for (int line = 0; line < CellLineCount; ++line) {
        t.push_back(lineCaptionOption(line));
        t.push_back(lineTagOption(line));
    }
    t.push_back(numberOption(QStringLiteral("Rows"), QStringLiteral("8"), &S::rows));
    t.push_back(numberOption(QStringLiteral("Cols"), QStringLiteral("3"), &S::columns));
    t.push_back(choiceOption(QStringLiteral("PicLocation"), 2, &S::pictureLocation));
    t.push_back(choiceOption(QStringLiteral("PageSplit"), 2, &S::pageSplit));
    t.push_back(flagOption(QStringLiteral("Rules"), &S::frameItems));
    t.push_back(textOption(QStringLiteral("TopTitle"), QStringLiteral("קטלוג פריטים"), &S::topTitle));
    t.push_back(textOption(QStringLiteral("TopTitle2"), QStringLiteral("טרניק מערכות מידע"), &S::topTitle2));
    // The shop completes its own telephone number.
    t.push_back(textOption(QStringLiteral("BottomTitle"), QStringLiteral("טלפון: "), &S::bottomTitle));
    t.push_back(textOption(QStringLiteral("Logo"), QString(), &S::logo));
    t.push_back(textOption(QStringLiteral("PagingPath"), defaultOutputFolder(), &S::outputFolder));
    t.push_back(numberOption(QStringLiteral("TopPercent"), QStringLiteral("10"), &S::topPercent));
    t.push_back(numberOption(QStringLiteral("BottomPercent"), QStringLiteral("10"), &S::bottomPercent));
    t.push_back(numberOption(QStringLiteral("ImageH"), QString(), &S::pictureHeight, IntLowest, IntHighest));
    t.push_back(numberOption(QStringLiteral("ImageW"), QString(), &S::pictureWidth, IntLowest, IntHighest));
    // These two check boxes default to ticked; every other check box in the table defaults to "0".
    t.push_back(flagOption(QStringLiteral("WebSections"), &S::webSections, QStringLiteral("1")));
    t.push_back(flagOption(QStringLiteral("PdfCover"), &S::pdfCover, QStringLiteral("1")));
    t.push_back(flagOption(QStringLiteral("PdfPerSection"), &S::pdfPerSection));
}

// The web catalog's orders and sharing; empty (none) when an older settings file lacks them.
void addSiteOptions(StoredOptionTable &t)
{
    // The order phone and e-mail have checks that run when saving; the site address and
    // description take any text.
    t.push_back(textOption(QStringLiteral("OrderPhone"), QString(), &S::orderPhone, orderPhoneProblem));
    t.push_back(textOption(QStringLiteral("OrderEmail"), QString(), &S::orderEmail, orderEmailProblem));
    t.push_back(textOption(QStringLiteral("SiteAddress"), QString(), &S::siteAddress));
    t.push_back(textOption(QStringLiteral("SiteDescription"), QString(), &S::siteDescription));
}

// The group "פרסום" of the titles tab: where the web catalog and the PDF are published. An
// address that publishing cannot use is refused when the settings are saved.
void addPublishingOptions(StoredOptionTable &t)
{
    // Only the address has a check; the user, password and key file are kept as typed, each empty
    // by default.
    t.push_back(textOption(QStringLiteral("PublishUrl"), QString(), &S::publishUrl, publishUrlProblem));
    t.push_back(textOption(QStringLiteral("PublishUser"), QString(), &S::publishUser));
    t.push_back(textOption(QStringLiteral("PublishPassword"), QString(), &S::publishPassword));
    t.push_back(textOption(QStringLiteral("PublishKey"), QString(), &S::publishKey));
}

// The group "עדכון אוטומטי" of the titles tab: when the catalog is brought up to date by itself.
// A schedule that cannot be installed as typed is refused when the settings are saved.
void addUpdateOptions(StoredOptionTable &t)
{
    // choiceOption builds no check, so the schedule's check is attached here;
    // updateScheduleProblem receives the whole record, not just the schedule.
    StoredOption schedule = choiceOption(QStringLiteral("UpdateSchedule"), 3, &S::updateSchedule);
    schedule.check = updateScheduleProblem;
    t.push_back(std::move(schedule));
    t.push_back(textOption(QStringLiteral("UpdateTime"), QStringLiteral("06:00"), &S::updateTime));
    t.push_back(numberOption(QStringLiteral("UpdateHours"), QStringLiteral("6"), &S::updateHours));
}

StoredOptionTable makeCatalogOptionTable()
{
    // The tab groups are appended in this order, which fixes the order in which options are saved
    // and loaded.
    StoredOptionTable t;
    addRangeOptions(t);
    addDataOptions(t);
    addPageOptions(t);
    addSiteOptions(t);
    addPublishingOptions(t);
    addUpdateOptions(t);
    return t;
}

StoredOptionTable makeCellFormatTable()
{
    StoredOptionTable t;
    for (int line = 0; line < CellLineCount; ++line) {
        // Six bytes for each of the nine lines, in the order Font, Size, Weight, UL, Italic,
        // Align: 54 options, keyed Font0 to Align8.
        for (const auto &[name, byte] : {std::pair{"Font", &CellFormat::font},
                                         {"Size", &CellFormat::size},
                                         {"Weight", &CellFormat::weight},
                                         {"UL", &CellFormat::underline},
                                         {"Italic", &CellFormat::italic},
                                         {"Align", &CellFormat::align}})
            t.push_back(formatByte(name, line, byte));
    }
    return t;
}

} // namespace

const StoredOptionTable &catalogOptionTable()
{
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so the pointers that storedOptionTables and findStoredOption hand out stay valid.
    static const StoredOptionTable table = makeCatalogOptionTable();
    return table;
}

const StoredOptionTable &cellFormatTable()
{
    static const StoredOptionTable table = makeCellFormatTable();
    return table;
}

std::vector<const StoredOptionTable *> storedOptionTables()
{
    // Catalog options come first, then the format bytes; loops over both, such as the one in the
    // settings constructor, follow this order.
    return {&catalogOptionTable(), &cellFormatTable()};
}

const StoredOption *findStoredOption(const QString &key)
{
    // A straight search through both tables, in order, that returns the first option whose key is
    // equal, letter case included.
    for (const StoredOptionTable *table : storedOptionTables()) {
        for (const StoredOption &option : *table) {
            if (option.key == key)
                return &option;
        }
    }
    return nullptr;
}

QString optionStoreText(bool value)
{
    // Writes words, where check boxes write "1" and "0".
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<bool> optionFromStoreText(const QString &text)
{
    // The text is trimmed first, so " true " reads as true. After the two words, any number is
    // taken as its truth: "-1" is true and "0" false, and any other text gives nothing.
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto value = parseNumber(trimmed))
        return *value != 0.0;
    return std::nullopt;
}

QString numberStoreText(const std::optional<int> &value)
{
    return value ? number(*value) : QString();
}

std::optional<int> numberFromText(const QString &text, int lowest, int highest)
{
    // toWholeNumber does the parsing, the range and the rounding; its result lies within the int
    // bounds given, so the narrowing cast keeps the value.
    const auto whole = toWholeNumber(text, lowest, highest);
    if (!whole)
        return std::nullopt;
    return static_cast<int>(*whole);
}

} // namespace zorbin
