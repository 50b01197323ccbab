// How the catalog files are written: the code page (the encoder against the system's ICU
// converter, and the writer's escaping, line ends, blocks and failures) and the number and date
// formats with the system's separators.
#include "platform/FileSystem.h"
#include "platform/ValueFormat.h"
#include "platform/Windows1255Encoder.h"
#include "platform/Windows1255Writer.h"
#include "platform/WriteBehind.h"
#include "testutil/EdgeOfMemory.h"
#include "testutil/FaultyFileSystem.h"
#include "testutil/Platform.h"
#include "testutil/TestFiles.h"
#include "testutil/TestMain.h"

#include <QDir>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <limits>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

using namespace zorbin;

namespace {

// The system's ICU converter with decimal references for what the code page lacks: what the
// table-driven encoder must give, byte for byte.
QByteArray icuEncoded(QStringView text)
{
    UErrorCode error = U_ZERO_ERROR;
    UConverter *converter = ucnv_open("windows-1255", &error);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_DEC, nullptr, nullptr,
                          &error);
    QByteArray bytes(text.size() * 10 + 16, Qt::Uninitialized);
    const int32_t length = ucnv_fromUChars(converter, bytes.data(), static_cast<int32_t>(bytes.size()),
                                           reinterpret_cast<const UChar *>(text.utf16()),
                                           static_cast<int32_t>(text.size()), &error);
    ucnv_close(converter);
    bytes.truncate(U_SUCCESS(error) ? length : 0);
    return bytes;
}

// Every text of up to `length` code units made of `units`.
QStringList allTexts(const QList<char16_t> &units, int length)
{
    QStringList texts{QString()};
    for (qsizetype from = 0; length-- > 0;) {
        const qsizetype to = texts.size();
        for (qsizetype i = from; i < to; ++i) {
            for (const char16_t unit : units)
                texts << texts.at(i) + QChar(unit);
        }
        from = to;
    }
    return texts;
}

} // namespace

class FileFormatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCharacterAsIcuHasIt()
    {
        QString text;
        for (char32_t code = 1; code <= QChar::LastValidCodePoint; ++code) {
            if (!QChar::isSurrogate(code))
                text += QString::fromUcs4(&code, 1);
        }
        const QByteArray expected = icuEncoded(text);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(Windows1255Encoder::encoded(text), expected);
    }

    // Pairs, lone halves and a half next to markup or Hebrew, whole and cut into two pieces
    // at every place.
    void surrogateHalvesAsIcuHasThem()
    {
        const QList<char16_t> units{u'a', u'&', 0x05E9, 0x05B8, 0x200B, 0x82B1, 0xD83D, 0xDE00, 0xDB40};
        for (const QString &text : allTexts(units, 4)) {
            const QByteArray expected = icuEncoded(text);
            QCOMPARE(Windows1255Encoder::encoded(text), expected);
            for (qsizetype cut = 0; cut <= text.size(); ++cut) {
                Windows1255Encoder encoder;
                QByteArray bytes;
                encoder.encode(QStringView(text).left(cut), bytes);
                encoder.encode(QStringView(text).mid(cut), bytes, true);
                QCOMPARE(bytes, expected);
            }
        }
    }

    // Values escaped, lines ending in CR LF, a page longer than the writer's block of 256 kB
    // replacing a longer file, written at once or behind.
    void writer_data()
    {
        QTest::addColumn<bool>("behind");
        QTest::newRow("at once") << false;
        QTest::newRow("behind") << true;
    }

    void writer()
    {
        QFETCH(bool, behind);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"page.htm"_qs);
        test::writeFile(path, QByteArray(1 << 20, 'x'));
        WriteBehind files(localFileSystem());
        auto created = behind ? Windows1255Writer::behind(files, path)
                              : Windows1255Writer::create(localFileSystem(), path);
        QVERIFY(created.isOk());
        Windows1255Writer &writer = *created.value();
        writer.write(u"<td>");
        writer.writeEscaped(u"\u05E9\"\u05D7\u20AA\u200E <b>&'x'"_qs);
        writer.writeEscaped(u"\U0001F600&\u82B1"_qs);
        // A lone first half of a pair ends before the reference of the markup after it.
        writer.writeEscaped(QString(QChar(0xD83D)) + u"<"_qs);
        writer.writeEscaped(QString(QChar(0xD83D)));
        for (const QString &edge : test::atEdgesOfMemory(u"a>"_qs)) // no read past either end
            writer.writeEscaped(edge);
        writer.writeLine(u"</td>");
        QByteArray expected(
            "<td>\xF9&quot;\xE7\xA4\xFD &lt;b&gt;&amp;&#39;x&#39;&#128512;&amp;&#33457;&#55357;&lt;"
            "&#55357;a&gt;a&gt;</td>\r\n");
        for (int i = 0; i < 20000; ++i) {
            writer.write(u"<p>");
            writer.writeLine(u"\u05D0\U0001F600%1"_qs.arg(i));
            expected += "<p>\xE0&#128512;" + QByteArray::number(i) + "\r\n";
        }
        writer.endLine();
        expected += "\r\n";
        QVERIFY(writer.close().isOk());
        QVERIFY(files.finish().isOk());
        QCOMPARE(writer.bytesWritten(), qint64(expected.size()));
        QCOMPARE(test::readFile(path), expected);
    }

    // Files written behind: in the order handed over (the later of two of one name stays), more
    // than are held at once, and none after the first that fails, which every later call tells.
    void filesWrittenBehind_data()
    {
        QTest::addColumn<int>("failing");
        QTest::newRow("none fails") << -1;
        QTest::newRow("the first fails") << 0;
        QTest::newRow("the twentieth fails") << 19;
    }

    void filesWrittenBehind()
    {
        QFETCH(int, failing);
        QTemporaryDir folder;
        test::FaultyFileSystem files;
        const auto path = [&folder](int i) { return folder.filePath(u"f%1"_qs.arg(i)); };
        const auto content = [](int i) {
            return QByteArray(1 << 20, char('a' + i % 26)) + QByteArray::number(i);
        };
        const int count = 30;
        if (failing >= 0)
            files.failingPaths << path(failing);
        QList<Status> handedOver;
        Status finished;
        {
            WriteBehind behind(files);
            QVERIFY(behind.put(path(0), "an older content").isOk() || failing == 0);
            for (int i = 0; i < count; ++i)
                handedOver << behind.put(path(i), content(i));
            finished = behind.finish();
        }
        for (int i = 0; i < count; ++i) {
            const bool written = failing < 0 || i < failing;
            QCOMPARE(QFileInfo::exists(path(i)), written);
            if (written)
                QCOMPARE(test::readFile(path(i)), content(i));
            if (failing < 0 || i <= failing)
                QVERIFY(handedOver[i].isOk() || (failing == 0 && i == 0));
        }
        QCOMPARE(finished.isOk(), failing < 0);
        if (failing >= 0) {
            QVERIFY(finished.description().contains(path(failing)));
            for (const Status &status : handedOver)
                QVERIFY(status.isOk() || status.description() == finished.description());
        }
    }

    // A file handed over is written also when its writer goes without being asked to finish.
    void fileWrittenBehindWhenTheWriterGoes()
    {
        QTemporaryDir folder;
        {
            WriteBehind behind(localFileSystem());
            QVERIFY(behind.put(folder.filePath(u"page.htm"_qs), "<p>").isOk());
        }
        QCOMPARE(test::readFile(folder.filePath(u"page.htm"_qs)), QByteArray("<p>"));
    }

    // Removing a file: one that is there goes, one that is not is no failure, a folder is not
    // removed and the failure names it.
    void removingFiles()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(u"page.htm"_qs);
        const QString subfolder = folder.filePath(u"images"_qs);
        test::writeFile(file, "<p>");
        QVERIFY(QDir().mkdir(subfolder));
        QVERIFY(localFileSystem().removeFile(file).isOk());
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(localFileSystem().removeFile(file).isOk());
        QVERIFY(localFileSystem().removeFile(QString()).isOk());
        const Status folderRemoved = localFileSystem().removeFile(subfolder);
        QVERIFY(!folderRemoved.isOk());
        QVERIFY(folderRemoved.description().contains(QDir::toNativeSeparators(subfolder)));
        QVERIFY(QFileInfo(subfolder).isDir());
    }

    // A copy: of a file of several blocks and of an empty one, each replacing a file of its name;
    // from a file that is not there and into a folder that is not, a fault that names both files
    // and the system's reason, and no file made.
    void copyingFiles()
    {
        QTemporaryDir folder;
        const QString large = folder.filePath(u"large.jpg"_qs), empty = folder.filePath(u"empty.png"_qs);
        QByteArray content;
        for (int i = 0; i < 40000; ++i)
            content += QByteArray::number(i) + ' ';
        test::writeFile(large, content);
        test::writeFile(empty, "");
        QVERIFY(QDir().mkdir(folder.filePath(u"images"_qs)));
        for (const QString &from : {large, empty}) {
            const QString to = folder.filePath(u"images/"_qs) + QFileInfo(from).fileName();
            test::writeFile(to, QByteArray(300000, 'o'));
            QVERIFY(localFileSystem().copyFile(from, to).isOk());
            QCOMPARE(test::readFile(to), test::readFile(from));
        }
        const std::pair<QString, QString> refused[] = {
            {folder.filePath(u"missing.jpg"_qs), folder.filePath(u"images/missing.jpg"_qs)},
            {large, folder.filePath(u"nowhere/large.jpg"_qs)},
        };
        for (const auto &[from, to] : refused) {
            const Status copied = localFileSystem().copyFile(from, to);
            QVERIFY(!copied.isOk());
            // The system's own words: errno's here, Windows' own there ("Path not found.").
            const QString why = test::OnWindows ? QString() : qt_error_string(ENOENT);
            for (const QString &named : {from, to, why})
                QVERIFY2(copied.description().contains(QDir::toNativeSeparators(named)),
                         qPrintable(copied.description()));
            QVERIFY(!QFileInfo::exists(to));
        }
    }

    // Files larger than the system lets this process write, as on a disk that fills up: the
    // system's reason is told, and a file replaced whole stays as it was, whether its new content
    // fails while it is written or when what is left of it goes out at the commit; a copy cut
    // short is removed.
    void writeFailureIsReported()
    {
#ifndef Q_OS_UNIX
        QSKIP("A file-size limit per process is a Unix system's.");
#else
        QTemporaryDir folder;
        const QString kept = folder.filePath(u"kept.txt"_qs), picture = folder.filePath(u"picture.jpg"_qs);
        test::writeFile(kept, "older");
        test::writeFile(picture, QByteArray(10000, 'p'));
        rlimit limit{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &limit) == 0);
        const auto restore = qScopeGuard([limit] { setrlimit(RLIMIT_FSIZE, &limit); });
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
        rlimit small = limit;
        small.rlim_cur = 4096;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        QList<Status> failures;
        for (const qsizetype size : {10000, 1000000}) {
            auto file = localFileSystem().replaceWhole(kept);
            QVERIFY(file);
            file.value()->device().write(QByteArray(size, 'x'));
            failures << file.value()->commit();
        }
        auto page = Windows1255Writer::create(localFileSystem(), folder.filePath(u"page.htm"_qs));
        page.value()->write(QString(1000000, u'x'));
        failures << page.value()->close();
        failures << localFileSystem().copyFile(picture, folder.filePath(u"copy.jpg"_qs));
        for (const Status &failure : failures)
            QVERIFY2(failure.description().endsWith(qt_error_string(EFBIG)),
                     qPrintable(failure.description()));
        QCOMPARE(test::readFile(kept), QByteArray("older"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u"kept.txt"_qs, u"page.htm"_qs, u"picture.jpg"_qs}));
#endif
    }

    // The golden catalogs show the common amounts, the date and the C locale's separators.
    void amounts()
    {
        const std::pair<double, QString> cases[] = {
            {-98765.432, u"-98,765.43"_qs},
            {0.125, u"0.13"_qs}, // a half cent away from zero
            // Typed half cents whose doubles lie a hair below the half (2.67499999999999982...).
            {2.675, u"2.68"_qs},
            {0.285, u"0.29"_qs},
            {1.005, u"1.01"_qs},
            {-2.675, u"-2.68"_qs},
            {1.0049, u"1.00"_qs},
            {9999999999999.99, u"9,999,999,999,999.99"_qs},
            {999.999, u"1,000.00"_qs},
            {-0.001, u"0.00"_qs}, // no sign when it rounds to zero
            // A corrupt price far beyond any amount of money is printed, not overrun.
            {-1e40, u"-10,000,000,000,000,000,000,000,000,000,000,000,000,000.00"_qs},
            {std::numeric_limits<double>::max(),
             u"179,769,313,486,232"_qs + u",000"_qs.repeated(98) + u".00"_qs},
        };
        for (const auto &[value, expected] : cases)
            QCOMPARE(formatAmount(value, Separators()), expected);
    }

    // The system's separators, and amounts and dates written with them.
    void systemSeparators()
    {
        const std::pair<QLocale, QString> cases[] = {
            {QLocale(QLocale::German, QLocale::Germany), u"1.234.567,89 31.12.0999"_qs},
            {QLocale(QLocale::Hebrew, QLocale::Israel), u"1,234,567.89 31.12.0999"_qs},
        };
        const QLocale saved;
        for (const auto &[locale, expected] : cases) {
            QLocale::setDefault(locale);
            const Separators separators = Separators::ofSystem();
            QLocale::setDefault(saved);
            QCOMPARE(formatAmount(1234567.891, separators) + u' ' +
                         formatDate(QDate(999, 12, 31), separators),
                     expected);
        }
    }

    // The stylesheet's percentages beyond those of the golden catalogs.
    void oneDecimal()
    {
        QCOMPARE(formatOneDecimal(100.0 / 16), u"06.3"_qs); // a half away from zero
        QCOMPARE(formatOneDecimal(100.0 / 1.5), u"66.7"_qs);
        QCOMPARE(formatOneDecimal(100.0 / 999), u"00.1"_qs);
        QCOMPARE(formatOneDecimal(0.0), u"00.0"_qs);
    }
};

ZORBIN_TEST_CLASS(FileFormatTest)
#include "FileFormatTest.moc"
