// The options and their store, the grid they make, and the progress bar's width.
#include "model/CatalogSettings.h"
#include "model/GridSize.h"
#include "model/OrderContact.h"
#include "model/ProgressMeter.h"
#include "model/PublishAddress.h"
#include "model/RunState.h"
#include "model/SettingsPersistence.h"
#include "model/UpdateSchedule.h"
#include "model/VatRate.h"
#include "platform/SettingsStore.h"
#include "testutil/CaseTable.h"
#include "testutil/MemorySettingsStore.h"
#include "testutil/Platform.h"
#include "testutil/RecordingUserPort.h"
#include "testutil/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zorbin;
using namespace zorbin::test;

namespace {

// The options loaded from `store` as the start-up loads them, after the lists that the
// accounting database fills were filled (unless it was unreachable).
struct Loaded
{
    explicit Loaded(SettingsStore &store, bool reachable = true) : persistence(store, settings)
    {
        if (reachable) {
            for (ChoiceList *list : {&settings.pictureNote, &settings.extraNote1, &settings.extraNote2}) {
                list->addEntry(u"צבע"_qs, 1);
                list->addEntry(u"תמונה"_qs, 4);
            }
            for (ChoiceList *list : {&settings.priceList1, &settings.priceList2}) {
                list->addEntry(u"מחיר מכירה"_qs, 0);
                list->addEntry(u"סיטונאי"_qs, 3);
                list->addEntry(u"קמעונאי"_qs, 7);
            }
        }
        persistence.load();
    }

    CatalogSettings settings;
    SettingsPersistence persistence;
};

// Each kind of stored text as a load reads it and a save writes it back (the settings file
// below holds the plain cases). A value that cannot be applied is skipped (the rest still
// load), and a save keeps it in the store as long as the user did not change that option.
const struct
{
    const char *name, *key, *stored;
    bool applied;
    const char *saved;
} StoredTexts[] = {
    {"no entry selected", "SortBy", "-1", true, "-1"},
    {"fixed list, last entry", "SortBy", "2", true, "2"},
    {"fixed list, beyond", "SortBy", "3", false, "3"},
    {"fixed list, below none", "SortDir", "-2", false, "-2"},
    {"database list, beyond", "PriceField", "3", false, "3"},
    {"database list, not a number", "ExtraNote1", "x", false, "x"},
    {"grey check box counts as not ticked", "Rules", "2", true, "0"},
    {"check box, no such state", "Rules", "3", false, "3"},
    {"check box, below", "UseFilter", "-1", false, "-1"},
    {"option in lower case", "PicSource1", "true", true, "True"},
    {"option as -1", "PicSource1", "-1", true, "True"},
    {"option as 0", "PicSource0", "0", true, "False"},
    {"option as text", "PicSource2", "maybe", false, "maybe"},
    {"format byte", "Size4", "14", true, "14"},
    {"format byte, too large", "Size2", "300", false, "300"},
    {"line tag, last field", "LineTag3", "8", true, "8"},
    {"line tag, no field", "LineTag0", "9", false, "9"},
    {"line tag, empty", "LineTag0", "", true, ""},
    {"rows beyond the box's three digits", "Rows", "1000", true, "1000"},
    {"rows as a fraction", "Rows", "12.5", true, "12"},
    {"rows not a number", "Rows", "abc", true, ""},
    {"band below zero", "TopPercent", "-1", true, "-1"},
    {"picture box zero", "ImageH", "0", true, "0"},
    {"price with VAT", "PriceVat2", "1", true, "1"},
    {"rounding, last choice", "PriceRound1", "2", true, "2"},
    {"rounding, beyond", "PriceRound2", "3", false, "3"},
};

// The VAT rate as typed: hundredths of a percent, or -1 for a text that is no rate.
const struct
{
    const char *name, *typed;
    int hundredths;
} VatRates[] = {
    {"whole", "18", 1800},           {"one decimal", "17.5", 1750},
    {"two decimals", "18.25", 1825}, {"none", "0", 0},
    {"all", "100", 10000},           {"blanks around", " 17 ", 1700},
    {"above all", "100.01", -1},     {"three decimals", "18.125", -1},
    {"comma", "18,5", -1},           {"sign", "-1", -1},
    {"exponent", "1e2", -1},         {"empty", "", -1},
    {"percent sign", "18%", -1},
};

// Rows and columns are the only numbers a catalog cannot be made without; `problem` is a part of
// the message, empty when the grid is fine.
const struct
{
    const char *name, *rows, *columns, *problem;
} Grids[] = {
    {"one by one", "1", "1", ""},
    {"rows not a number", "abc", "3", "\"שורות\""},
    {"no rows", "0", "3", "\"שורות\""},
    {"no columns", "8", "0", "\"עמודות\""},
    {"columns empty", "8", "", "\"עמודות\""},
    {"just within the bound", "1000", "100", ""},
    {"beyond the bound", "1000", "101", "100,000"},
};

// Publishing addresses: taken apart ("protocol host port folder"), or refused (none) when the
// settings are saved and when a run starts.
const struct
{
    const char *name, *url, *taken;
} PublishUrls[] = {
    {"sftp with a port", "sftp://shop.example:2222/var/www/catalog/",
     "sftp shop.example 2222 /var/www/catalog"},
    {"sftp below the home folder", "sftp://shop.example/~/public_html",
     "sftp shop.example 22 /~/public_html"},
    {"ftp, the login's folder", "ftp://shop.example", "ftp shop.example 21 "},
    {"ftps, a space", "ftps://shop.example:990/my%20site", "ftps shop.example 990 /my site"},
    {"another protocol", "https://shop.example/catalog", nullptr},
    {"sftp without a folder", "sftp://shop.example/", nullptr},
    {"a password in it", "sftp://shop:secret@shop.example/x", nullptr},
    {"no host", "ftp:///catalog", nullptr},
    {"a query", "ftp://shop.example/catalog?x=1", nullptr},
};

// The progress bar's width: the share of the frame done, rounded half to even.
const struct
{
    const char *name;
    int frame, done, total, width;
} Widths[] = {
    {"5 of 12", 1000, 5, 12, 417},
    {"half down to even", 100, 5, 8, 62},
    {"half up to even", 100, 15, 40, 38},
    {"all", 777, 20, 20, 777},
    {"a total of 0 counts as 1", 100, 1, 0, 100},
};

// The order phone as a WhatsApp link takes it (null: refused), and the order e-mail.
const struct
{
    const char *name, *typed, *digits;
} Phones[] = {
    {"none", "", ""},
    {"local mobile with a dash", "050-1234567", "972501234567"},
    {"local landline with spaces", " 03 612 3456 ", "97236123456"},
    {"with +972", "+972-50-123-4567", "972501234567"},
    {"with 00972", "00972 50 1234567", "972501234567"},
    {"another country", "+1 (212) 555-0100", "12125550100"},
    {"letters", "050-CALL-NOW", nullptr},
    {"no leading 0, + or 00", "972501234567", nullptr},
    {"too short", "050-123", nullptr},
    {"six digits", "+123456", nullptr},
    {"seven digits, the fewest", "+1234567", "1234567"},
    {"fifteen digits, the most", "+123456789012345", "123456789012345"},
    {"country code 0", "+0501234567", nullptr},
    {"too long", "+1234567890123456", nullptr},
};

// The automatic update's stored texts as a save checks them: only the field the schedule uses
// counts; `refused` names the field the refusal quotes (null: saved).
const struct
{
    const char *name, *schedule, *time, *hours, *refused;
} Schedules[] = {
    {"off, the fields aside", "0", "nonsense", "99", nullptr},
    {"no entry counts as off", "-1", "", "", nullptr},
    {"daily at a time of one digit", "1", "6:30", "", nullptr},
    {"daily at the day's last minute, blanks around", "1", " 23:59 ", "0", nullptr},
    {"daily at 24:00", "1", "24:00", "6", "\"בשעה\""},
    {"daily at 6:60", "1", "6:60", "6", "\"בשעה\""},
    {"daily with a full stop", "1", "6.30", "6", "\"בשעה\""},
    {"daily without a time", "1", "", "6", "\"בשעה\""},
    {"every hour", "2", "", "1", nullptr},
    {"every 23 hours", "2", "x", "23", nullptr},
    {"every 24 hours", "2", "06:00", "24", "\"כל כמה שעות\""},
    {"every 0 hours", "2", "06:00", "0", "\"כל כמה שעות\""},
    {"every so many hours, none typed", "2", "06:00", "", "\"כל כמה שעות\""},
};

} // namespace

// The lines of a text file in sorted order.
QByteArray sortedLines(const QByteArray &text)
{
    QByteArrayList lines = text.split('\n');
    std::sort(lines.begin(), lines.end());
    return lines.join('\n');
}

class ModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A settings file that version 1.0 saved, every key in it, loads into the options and saves
    // back byte for byte, with the keys added since: no stored value changes its text by
    // passing through the options.
    void earlierSettingsFileSavesBackUnchanged()
    {
        QTemporaryDir folder;
        const QString original = QStringLiteral(ZORBIN_SOURCE_DIR "/tests/model/data/saved-settings.ini");
        const QString path = folder.filePath(u"settings.ini"_qs);
        QVERIFY(QFile::copy(original, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        {
            auto store = openIniSettingsStore(path);
            Loaded loaded(*store);
            QVERIFY(loaded.persistence.unappliedKeys().isEmpty());
            QCOMPARE(loaded.settings.rows, 6);
            QCOMPARE(loaded.settings.pageSplit, PageSplit::FilePerPage);
            QCOMPARE(loaded.settings.pictureSource, PictureSource::ExtraNote);
            QCOMPARE(loaded.settings.lines[5].field, 4);
            QVERIFY(loaded.persistence.save().isOk());
        }
        QByteArray saved = readFile(path);
        QByteArray expected =
            readFile(original)
                .replace("PageSplit=", "MissingPriceText=\nOrderEmail=\nOrderPhone=\nPageSplit=")
                .replace("PicExtension=", "PdfCover=1\nPdfPerSection=0\nPicExtension=")
                .replace("Rows=", "PriceRound1=0\nPriceRound2=0\nPriceVat1=0\nPriceVat2=0\nPublishKey=\n"
                                  "PublishPassword=\nPublishUrl=\nPublishUser=\nRows=")
                .replace("Size0=", "SiteAddress=\nSiteDescription=\nSize0=")
                .replace("UseCatCode=", "UpdateHours=6\nUpdateSchedule=0\nUpdateTime=06:00\nUseCatCode=")
                .replace("Weight0=", "VatRate=18\nWebSections=1\nWeight0=");
        // On Windows QSettings writes Windows' line ends, and the keys it adds after those it read.
        if (OnWindows) {
            saved = sortedLines(saved.replace("\r\n", "\n"));
            expected = sortedLines(expected);
        }
        QCOMPARE(saved, expected);
    }

    void orderPhone_data() { addCaseRows(Phones); }
    void orderPhone()
    {
        const auto &c = fetchCase(Phones);
        const auto digits = orderPhoneDigits(QString::fromUtf8(c.typed));
        QCOMPARE(digits.has_value(), c.digits != nullptr);
        if (c.digits)
            QCOMPARE(*digits, QLatin1String(c.digits));
        // A save refuses the number the link cannot take, naming the field.
        CatalogSettings settings;
        settings.orderPhone = QString::fromUtf8(c.typed);
        const auto refusal = findStoredOption(u"OrderPhone"_qs)->check(settings);
        QCOMPARE(refusal.has_value(), c.digits == nullptr);
        if (refusal)
            QVERIFY(refusal->startsWith(u"השדה \"טלפון להזמנות\" בלשונית \"כותרות לעמוד\""_qs));
    }

    void orderEmail()
    {
        const auto refused = [](const char *typed) {
            CatalogSettings settings;
            settings.orderEmail = QString::fromUtf8(typed);
            return findStoredOption(u"OrderEmail"_qs)->check(settings).has_value();
        };
        for (const char *good : {"", "orders@shop.co.il", " a.b+c@x.io "})
            QVERIFY2(isOrderEmail(QString::fromUtf8(good)) && !refused(good), good);
        for (const char *bad :
             {"shop.co.il", "a@b", "a@@b.c", "a@b.c@d.e", "a b@c.d", "@b.c", "a@.c", "a@b."})
            QVERIFY2(!isOrderEmail(QString::fromUtf8(bad)) && refused(bad), bad);
    }

    void updateScheduleIsCheckedWhenSaved_data() { addCaseRows(Schedules); }
    void updateScheduleIsCheckedWhenSaved()
    {
        const auto &c = fetchCase(Schedules);
        MemorySettingsStore store;
        store.set(u"UpdateSchedule"_qs, QLatin1String(c.schedule));
        store.set(u"UpdateTime"_qs, QLatin1String(c.time));
        store.set(u"UpdateHours"_qs, QLatin1String(c.hours));
        Loaded loaded(store);
        const Status saved = loaded.persistence.save();
        QCOMPARE(saved.isOk(), c.refused == nullptr);
        if (c.refused)
            QVERIFY2(saved.description().startsWith(u"השדה "_qs + QString::fromUtf8(c.refused) +
                                                    u" בקבוצה \"עדכון אוטומטי\" בלשונית \"כותרות לעמוד\""_qs),
                     qPrintable(saved.description()));
        else
            QCOMPARE(store.get(u"UpdateTime"_qs), QLatin1String(c.time));
    }

    void storedTextForms_data() { addCaseRows(StoredTexts); }
    void storedTextForms()
    {
        const auto &c = fetchCase(StoredTexts);
        const QString key = QLatin1String(c.key);
        MemorySettingsStore store;
        store.set(key, QLatin1String(c.stored));
        Loaded loaded(store);
        QCOMPARE(loaded.persistence.unappliedKeys(), c.applied ? QStringList() : QStringList{key});
        QVERIFY(loaded.persistence.save().isOk());
        QCOMPARE(store.get(key), QLatin1String(c.saved));
    }

    // The user changes an option whose stored value was refused: the next save writes the
    // change, and leaves the other refused values as they were.
    void aChangedOptionReplacesItsRefusedValue()
    {
        MemorySettingsStore store;
        store.set(u"PriceField"_qs, u"7"_qs);
        store.set(u"Size2"_qs, u"300"_qs);
        store.set(u"LineTag0"_qs, u"9"_qs);
        store.set(u"Italic2"_qs, u"1"_qs);
        Loaded loaded(store);
        QCOMPARE(loaded.settings.lines[2].format.italic, 1);
        loaded.settings.priceList1.setCurrentIndex(1);
        loaded.settings.lines[2].format.size = 11;
        QVERIFY(loaded.persistence.save().isOk());
        QCOMPARE(store.get(u"PriceField"_qs), u"1"_qs);
        QCOMPARE(store.get(u"Size2"_qs), u"11"_qs);
        QCOMPARE(store.get(u"LineTag0"_qs), u"9"_qs);
        QCOMPARE(loaded.persistence.unappliedKeys(), QStringList{u"LineTag0"_qs});
    }

    // The accounting database was unreachable at start-up: its lists are empty, so none of their
    // stored choices can be shown, yet every other option loads and saving loses nothing.
    void unreachableDatabaseLosesNothing()
    {
        MemorySettingsStore store;
        store.set(u"PicExtraNote"_qs, u"1"_qs);
        store.set(u"PagingPath"_qs, u"/srv/catalog"_qs);
        Loaded loaded(store, false);
        QCOMPARE(loaded.settings.outputFolder, u"/srv/catalog"_qs);
        QCOMPARE(loaded.settings.pictureNote.currentIndex(), -1);
        QVERIFY(loaded.persistence.save().isOk());
        QCOMPARE(store.get(u"PicExtraNote"_qs), u"1"_qs);
        QVERIFY(!store.has(u"ExtraNote1"_qs)); // its default could not be shown either
    }

    // An option's check that refuses stops the save before anything is written, in its words;
    // once the value may be saved, all is.
    void aRefusedCheckSavesNothing()
    {
        MemorySettingsStore store;
        CatalogSettings settings;
        StoredOptionTable options = catalogOptionTable();
        options.back().check = [](const CatalogSettings &s) {
            return s.rows < 2 ? std::optional(u"\"שורות\" קטן מדי"_qs) : std::nullopt;
        };
        SettingsPersistence persistence(store, settings, {&options, &cellFormatTable()});
        settings.rows = 1;
        QCOMPARE(persistence.save().description(), u"\"שורות\" קטן מדי"_qs);
        QCOMPARE(store.writes, 0);
        settings.rows = 2;
        QVERIFY(persistence.save().isOk());
        QCOMPARE(store.writes, int(options.size() + cellFormatTable().size()));
    }

    // A rate is refused on save in words that name the field, and nothing is written; a run that
    // reads such a rate anyway adds 18 %.
    void vatRateAsTyped_data() { addCaseRows(VatRates); }
    void vatRateAsTyped()
    {
        const auto &c = fetchCase(VatRates);
        const QString typed = QLatin1String(c.typed);
        QCOMPARE(vatHundredthsOf(typed).value_or(-1), c.hundredths);
        MemorySettingsStore store;
        Loaded loaded(store);
        loaded.settings.vatRate = typed;
        const Status saved = loaded.persistence.save();
        QCOMPARE(saved.isOk(), c.hundredths >= 0);
        if (!saved) {
            QVERIFY2(saved.description().contains(u"\"שיעור מע\"מ (%)\""_qs),
                     qPrintable(saved.description()));
            QCOMPARE(store.writes, 0);
        }
    }

    void publishAddresses_data() { addCaseRows(PublishUrls); }
    void publishAddresses()
    {
        const auto &c = fetchCase(PublishUrls);
        const QString url = QLatin1String(c.url);
        const auto address = PublishAddress::parse(url);
        QCOMPARE(address.isOk(), c.taken != nullptr);
        QCOMPARE(publishUrlProblem(url).has_value(), c.taken == nullptr);
        if (address) {
            const char *protocols[] = {"sftp", "ftp", "ftps"};
            QCOMPARE(u"%1 %2 %3 %4"_qs.arg(QLatin1String(protocols[int(address->protocol)]), address->host)
                         .arg(address->port)
                         .arg(address->folder),
                     QString::fromUtf8(c.taken));
            return;
        }
        // The settings page's check names the field; neither says the password.
        MemorySettingsStore store;
        Loaded loaded(store);
        loaded.settings.publishUrl = url;
        const QString refusal = loaded.persistence.save().description();
        QVERIFY2(refusal.startsWith(u"השדה \"כתובת לפרסום\" בלשונית \"כותרות לעמוד\""_qs),
                 qPrintable(refusal));
        QCOMPARE(store.writes, 0);
        QVERIFY(!refusal.contains(u"secret"_qs) && !address.status().description().contains(u"secret"_qs));
    }

    void gridOfTheOptions_data() { addCaseRows(Grids); }
    void gridOfTheOptions()
    {
        const auto &c = fetchCase(Grids);
        MemorySettingsStore store;
        store.set(u"Rows"_qs, QLatin1String(c.rows));
        store.set(u"Cols"_qs, QLatin1String(c.columns));
        const Result<GridSize> grid = readGridSize(Loaded(store).settings);
        const QString problem = QString::fromUtf8(c.problem);
        QCOMPARE(grid.isOk(), problem.isEmpty());
        if (!grid)
            QVERIFY2(grid.status().description().contains(problem), qPrintable(grid.status().description()));
    }

    void progressWidthIsTheShareOfTheFrame_data() { addCaseRows(Widths); }
    void progressWidthIsTheShareOfTheFrame()
    {
        const auto &c = fetchCase(Widths);
        RecordingUserPort user;
        user.frameWidth = c.frame;
        RunState state;
        ProgressMeter(user, state).point(c.done, c.total);
        QCOMPARE(user.fillWidth, c.width);
        QCOMPARE(user.yields, 1);
    }
};

QTEST_GUILESS_MAIN(ModelTest)
#include "ModelTest.moc"
