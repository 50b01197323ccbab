// Publishing the demo web catalog to a real host on 127.0.0.1, which host-fixture.sh starts:
// ctest runs this program once against an OpenSSH server (SFTP) and once against vsftpd (FTP
// over TLS), naming the host's fixture.ini in ZORBIN_PUBLISH_HOST. The cases build on each
// other, in order, on one site and one host.
#include "model/RunState.h"
#include "publish/CatalogPublishing.h"
#include "publish/LocalSite.h"
#include "publish/PublishPlan.h"
#include "publish/PublishRecord.h"
#include "publish/PublishTarget.h"
#include "publish/Publisher.h"
#include "publish/Transport.h"
#include "testutil/CaseTable.h"
#include "testutil/DemoScratch.h"
#include "testutil/RecordingUserPort.h"
#include "testutil/TestFiles.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

using namespace zorbin;
using namespace Qt::Literals::StringLiterals;

namespace {

// A folder's files by path, each as its hash; the publishing's own files left out.
QMap<QString, QByteArray> filesIn(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator found(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = QDir(folder).relativeFilePath(found.next());
        if (!isPublishingFile(path))
            files[path] =
                QCryptographicHash::hash(test::readFile(found.filePath()), QCryptographicHash::Sha256);
    }
    return files;
}

// Whether the files took their places on the host in the order of sending: each stage (the rest,
// the pages, each folder's index.html) after every file of the stages before it, by the time
// their renaming into place last changed them.
bool placedInOrder(const QString &folder, const QStringList &paths)
{
    QDateTime latest[3], earliest[3];
    for (const QString &path : paths) {
        const QDateTime changed = QFileInfo(folder + u'/' + path).metadataChangeTime();
        const int stage = sendingStage(path);
        latest[stage] = latest[stage].isValid() ? std::max(latest[stage], changed) : changed;
        earliest[stage] = earliest[stage].isValid() ? std::min(earliest[stage], changed) : changed;
    }
    for (int stage = 1; stage < 3; ++stage) {
        for (int before = 0; before < stage; ++before) {
            if (latest[before].isValid() && earliest[stage].isValid() && latest[before] > earliest[stage])
                return false;
        }
    }
    return true;
}

// Records on the host that are no record, each naming a file there that the run must keep.
const struct
{
    const char *name;
    QByteArray record;
    const char *file;
} DamagedRecords[] = {
    {"a path outside the target folder", "zorbin published files 1\n- 17 ../outside.html\nend 1\n",
     "../outside.html"},
    {"a size that is not a number", "zorbin published files 1\n- x7 kept.html\nend 1\n", "kept.html"},
    {"a count that does not match", "zorbin published files 1\n- 17 kept.html\nend 2\n", "kept.html"},
    {"cut before its end", "zorbin published files 1\n- 17 kept.html\n", "kept.html"},
    {"a line without its hash", "zorbin published files 1\n 17 kept.html\nend 1\n", "kept.html"},
    {"a size below zero", "zorbin published files 1\n- -17 kept.html\nend 1\n", "kept.html"},
    {"a line without its name", "zorbin published files 1\n- 17 kept.html\n- 17 \nend 2\n", "kept.html"},
    {"a time that is no number", "zorbin published files 2\n- 17 x kept.html\nend 1\n", "kept.html"},
    {"a line without its time", "zorbin published files 2\n- 17 kept.html\nend 1\n", "kept.html"},
    {"a path through \".\"", "zorbin published files 1\n- 17 pictures/./kept.html\nend 1\n",
     "pictures/kept.html"},
    {"a path out and back in", "zorbin published files 1\n- 17 pictures/../kept.html\nend 1\n", "kept.html"},
    {"a folder without a name", "zorbin published files 1\n- 17 pictures//kept.html\nend 1\n",
     "pictures/kept.html"},
    {"no end of line after the end", "zorbin published files 1\n- 17 kept.html\nend 1", "kept.html"},
    {"a heading of no form", "zorbin published files 3\n- 17 kept.html\nend 1\n", "kept.html"},
};

// A local file changed after it was published, and how it is then compared with the record.
const struct
{
    const char *name;
    QByteArray bytes; // the file's bytes after the change (before it: Published)
    int laterBy;      // seconds added to its modification time
    Comparison comparison;
    bool sent;
} Changes[] = {
    {"other bytes of the same size and time: taken as unchanged", "body { color: white }", 0,
     Comparison::QuickCheck, false},
    {"the same with --checksum: read, and sent", "body { color: white }", 0, Comparison::Checksum, true},
    {"other bytes of the same size, a later time: read, and sent", "body { color: white }", 60,
     Comparison::QuickCheck, true},
    {"the same bytes, a later time: read, not sent", "body { color: black }", 60, Comparison::QuickCheck,
     false},
    {"other bytes of another size", "body { color: blue }", 0, Comparison::QuickCheck, true},
};
const QByteArray Published = "body { color: black }";

} // namespace

class PublishTest : public QObject
{
    Q_OBJECT

    QSettings m_host{qEnvironmentVariable("ZORBIN_PUBLISH_HOST"), QSettings::IniFormat};
    bool m_sftp = false;
    test::DemoScratch m_demo;
    QString m_site = m_demo.out(u"site"_s);
    QString m_pdf = m_demo.out(u"zorbin.pdf"_s);
    QString m_hostSite; // the target folder, as the test reads it directly
    QString m_knownHosts = m_demo.folder.filePath(u"known_hosts"_s);
    PublishTarget m_target;

    QString host(const char *key) const { return m_host.value("host/"_L1 + QLatin1String(key)).toString(); }

    // The demo's pages, stylesheet, scripts and pictures, and the PDF, as a run publishes them.
    QMap<QString, QByteArray> local() const
    {
        auto files = filesIn(m_site);
        files.remove(u"pictures/thumbnails.txt"_s);
        files[u"zorbin.pdf"_s] = QCryptographicHash::hash(test::readFile(m_pdf), QCryptographicHash::Sha256);
        return files;
    }

    // A run; `onYield` is told how far the bar is at each progress point, and asks for a stop
    // by answering true.
    Result<PublishReport> publish(const PublishTarget &target, const PublishOptions &options = {},
                                  const std::function<bool(int)> &onYield = {})
    {
        auto files = listLocalFiles({m_site, m_pdf, {u"pictures/thumbnails.txt"_s, u".zorbin-staging"_s}});
        if (!files)
            return files.status();
        const auto transport = transportTo(target);
        test::RecordingUserPort user;
        RunState state;
        user.onYield = [&] { state.stopRequested = onYield && onYield(user.fillWidth); };
        return publishFiles(*transport, std::move(files).value(), user, state, options);
    }

    PublishReport published(const PublishTarget &target)
    {
        auto report = publish(target);
        if (!report)
            qWarning("%s", qPrintable(report.status().description()));
        return report ? report.value() : PublishReport{{u"failed"_s}, {}, 0, Finish::Done};
    }

    void fixture(const QString &command) const
    {
        QCOMPARE(QProcess::execute(u"bash"_s, {QStringLiteral(ZORBIN_HOST_FIXTURE), command, host("kind"),
                                               QFileInfo(m_host.fileName()).absolutePath()}),
                 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(m_host.fileName()), "no host: ctest starts it (host-fixture.sh)");
        m_sftp = host("kind") == "sftp"_L1;
        m_hostSite = host("home") + u"/site"_s;
        const QString url = m_sftp ? u"sftp://127.0.0.1:%1%2"_s.arg(host("port"), m_hostSite)
                                   : u"ftps://127.0.0.1:%1/site"_s.arg(host("port"));
        auto address = PublishAddress::parse(url);
        QVERIFY2(address, qPrintable(address.status().description()));
        m_target = {address.value(), host("user"),        host("password"),   host("keyFile"),
                    m_knownHosts,    host("fingerprint"), host("certificate")};
        QProcess cli;
        cli.start(QStringLiteral(ZORBIN_CLI), {u"web"_s, u"--settings"_s, m_demo.settingsFile});
        QVERIFY(cli.waitForFinished(120000) && cli.exitCode() == 0);
        test::writeFile(m_pdf, QByteArray(1536 * 1024, 'p')); // long enough to be cut in the middle
        test::writeFile(m_site + u"/empty.txt"_s, {});
        // A known_hosts of other hosts, which the trusted key joins.
        test::writeFile(m_knownHosts, "other.example " + host("hostKey").toLatin1() + '\n');
    }

    // The first run sends everything, pictures and scripts before the pages, the first page last;
    // on SFTP it also trusts the server's key, whose fingerprint it was given.
    void publishesTheSite()
    {
        const PublishReport report = published(m_target);
        QCOMPARE(filesIn(m_hostSite), local());
        QCOMPARE(report.sent.size(), local().size());
        QCOMPARE(report.sent.constLast(), u"index.html"_s);
        QVERIFY(std::all_of(std::find_if(report.sent.begin(), report.sent.end(), isPage), report.sent.end(),
                            isPage));
        QVERIFY(placedInOrder(m_hostSite, report.sent));
        if (m_sftp)
            QCOMPARE(test::readFile(m_knownHosts), "other.example " + host("hostKey").toLatin1() +
                                                       "\n[127.0.0.1]:" + host("port").toLatin1() + ' ' +
                                                       host("hostKey").toLatin1() + '\n');
        m_target.trustedFingerprint.clear();
    }

    // Nothing changed: nothing is sent or removed; by password on SFTP too. The record, which a
    // cut left under its temporary name, is put back in its place.
    void sendsNothingTheSecondTime()
    {
        PublishTarget byPassword = m_target;
        byPassword.keyFile.clear();
        const QString record = m_hostSite + u'/' + RecordName;
        const QByteArray recorded = test::readFile(record);
        QVERIFY(QFile::rename(record, m_hostSite + u'/' + temporaryName(RecordName)));
        const PublishReport report = published(byPassword);
        QCOMPARE(report.sent, QStringList());
        QCOMPARE(report.removed, QStringList());
        QCOMPARE(test::readFile(record), recorded);
    }

    // A record of the first form, without the times, as earlier versions wrote it: read, nothing
    // sent or removed, and written again with the times.
    void readsARecordWithoutTimes()
    {
        const QString recordFile = m_hostSite + u'/' + RecordName;
        const auto record = parseRecord(test::readFile(recordFile));
        QVERIFY(record && !record->empty());
        QByteArray first = "zorbin published files 1\n";
        for (const auto &[path, file] : *record)
            first += file.hash + ' ' + QByteArray::number(file.size) + ' ' + path.toUtf8() + '\n';
        test::writeFile(recordFile, first + "end " + QByteArray::number(qsizetype(record->size())) + '\n');
        const PublishReport report = published(m_target);
        QCOMPARE(report.sent, QStringList());
        QCOMPARE(report.removed, QStringList());
        QCOMPARE(test::readFile(recordFile), formatRecord(*record));
    }

    // A record far longer than one read (640 KB, of files the host no longer has): read whole,
    // so nothing is sent; the names it holds of files that are not there are dropped.
    void readsALongRecord()
    {
        const QString recordFile = m_hostSite + u'/' + RecordName;
        auto record = parseRecord(test::readFile(recordFile));
        QVERIFY(record);
        const PublishRecord before = *record;
        for (int i = 0; i < 12000; ++i)
            (*record)[u"gone/a-page-of-a-section-that-went-long-ago-%1.html"_s.arg(i)] = {17, "x", 0};
        const QByteArray longRecord = formatRecord(*record);
        QVERIFY(longRecord.size() > 640 * 1024);
        test::writeFile(recordFile, longRecord);
        const PublishReport report = published(m_target);
        QCOMPARE(report.sent, QStringList());
        QCOMPARE(report.removed, QStringList());
        QCOMPARE(test::readFile(recordFile), formatRecord(before));
    }

    // A file whose size and modification time are those of the record is not read (the quick
    // check); --checksum reads it. Either way the record tells what the host holds and the time.
    void comparesBySizeAndTime_data() { test::addCaseRows(Changes); }
    void comparesBySizeAndTime()
    {
        const auto &change = test::fetchCase(Changes);
        const QString css = m_site + u"/site.css"_s;
        test::writeFile(css, Published);
        QVERIFY(QFile::remove(m_hostSite + u"/site.css"_s)); // sent again whatever the record says
        QVERIFY(published(m_target).sent.contains(u"site.css"_s));
        const QDateTime time = QFileInfo(css).lastModified().addSecs(change.laterBy);
        test::writeFile(css, change.bytes);
        QFile file(css);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
        file.close();
        const auto report = publish(m_target, {false, change.comparison});
        QVERIFY(report);
        QCOMPARE(report->sent, change.sent ? QStringList{u"site.css"_s} : QStringList());
        const QByteArray held = test::readFile(m_hostSite + u"/site.css"_s);
        QCOMPARE(held, change.sent ? change.bytes : Published);
        const auto record = parseRecord(test::readFile(m_hostSite + u'/' + RecordName));
        QVERIFY(record);
        const PublishedFile recorded = record->at(u"site.css"_s);
        QCOMPARE(recorded.hash, recordHash(QCryptographicHash::hash(held, QCryptographicHash::Sha256)));
        QCOMPARE(recorded.modified, time.toMSecsSinceEpoch());
    }

    // One page and one picture changed: a dry run tells what the run then does, only those two
    // are sent, and the picture's old thumbnail is removed.
    void sendsWhatChanged()
    {
        const QString page = m_site + u"/page-2.html"_s;
        QByteArray html = test::readFile(page);
        const QString picture =
            QRegularExpression(u"pictures/([0-9a-f]+\\.jpg)"_s).match(QString::fromUtf8(html)).captured(1);
        QVERIFY(!picture.isEmpty());
        test::writeFile(page, html.replace(picture.toLatin1(), "changed.jpg").replace("₪", "NIS"));
        QVERIFY(QFile::rename(m_site + u"/pictures/"_s + picture, m_site + u"/pictures/changed.jpg"_s));
        test::writeFile(m_site + u"/pictures/changed.jpg"_s, "another picture");

        const auto before = filesIn(m_hostSite);
        auto dry = publish(m_target, {true});
        QVERIFY(dry);
        QCOMPARE(filesIn(m_hostSite), before);
        const PublishReport report = published(m_target);
        QCOMPARE(report.sent, QStringList({u"pictures/changed.jpg"_s, u"page-2.html"_s}));
        QCOMPARE(report.removed, QStringList({u"pictures/"_s + picture}));
        QCOMPARE(dry->sent, report.sent);
        QCOMPARE(dry->removed, report.removed);
        QCOMPARE(filesIn(m_hostSite), local());
    }

    // The pages of a section gone: they are removed, a file placed on the host by hand stays.
    void removesWhatIsGoneOnly()
    {
        test::writeFile(m_hostSite + u"/by-hand.html"_s, "the shop's own page");
        QStringList pages = QDir(m_site).entryList({u"page-*.html"_s}, QDir::Files, QDir::Name);
        pages = pages.mid(pages.size() - 2);
        for (const QString &page : pages)
            QVERIFY(QFile::remove(m_site + u'/' + page));
        QList<int> widths; // the bar moves on with each file removed
        const auto report = publish(m_target, {}, [&](int width) {
            widths << width;
            return false;
        });
        QVERIFY(report);
        QCOMPARE(report->removed, pages);
        QVERIFY(std::is_sorted(widths.begin(), widths.end()) && widths.constLast() > 0);
        auto expected = local();
        expected[u"by-hand.html"_s] =
            QCryptographicHash::hash("the shop's own page", QCryptographicHash::Sha256);
        QCOMPARE(filesIn(m_hostSite), expected);
    }

    // A refused login, an unknown or wrongly confirmed key, a certificate that is not trusted,
    // a closed port: a message that says so, and the host as it was.
    void refusesWithAClearMessage_data()
    {
        QTest::addColumn<int>("caseIndex");
        for (int i = 0; i < int(std::size(Refusals)); ++i) {
            if (Refusals[i].protocols == Both || Refusals[i].protocols == (m_sftp ? Sftp : Ftps))
                QTest::newRow(Refusals[i].name) << i;
        }
    }
    void refusesWithAClearMessage()
    {
        const auto &refusal = test::fetchCase(Refusals);
        test::writeFile(m_site + u"/site.css"_s, "changed");
        PublishTarget target = m_target;
        if (!refusal.keepKnownHosts) {
            target.knownHosts = m_demo.folder.filePath(u"empty_known_hosts"_s);
            test::writeFile(target.knownHosts, {});
        }
        refusal.spoil(target);
        const auto before = filesIn(m_hostSite);
        const auto report = publish(target);
        QVERIFY(!report);
        const QString message = report.status().description();
        QVERIFY2(message.contains(QString::fromUtf8(refusal.says)
                                      .replace(u"@USER@"_s, host("user"))
                                      .replace(u"@KEY@"_s, host("fingerprint"))),
                 qPrintable(message));
        QVERIFY(!message.contains(host("password")));
        QCOMPARE(filesIn(m_hostSite), before);
        if (m_sftp)
            QCOMPARE(test::readFile(target.knownHosts),
                     refusal.keepKnownHosts ? test::readFile(m_knownHosts) : "");
    }

    // A stop: the files under way are finished or given up whole, nothing of the later stages
    // starts, nothing is left under a temporary name; the next run sends the rest.
    void stopsWithWholeFiles()
    {
        const auto before = filesIn(m_hostSite);
        test::writeFile(m_site + u"/site.css"_s, "changed again");
        test::writeFile(m_pdf, QByteArray(1536 * 1024, 's'));
        test::writeFile(m_site + u"/index.html"_s,
                        test::readFile(m_site + u"/index.html"_s) + "<!-- stop -->");
        const auto stopped = publish(m_target, {}, [](int) { return true; });
        QVERIFY(stopped && stopped->finish == Finish::Stopped);
        QVERIFY(!stopped->sent.contains(u"index.html"_s));
        const auto now = local();
        const auto held = filesIn(m_hostSite);
        for (const QString &path : {u"site.css"_s, u"zorbin.pdf"_s, u"index.html"_s})
            QVERIFY2(held[path] == before[path] || held[path] == now[path], qPrintable(path));
        QDirIterator leftover(m_hostSite, {u"*.zorbin-part"_s}, QDir::Files | QDir::Hidden,
                              QDirIterator::Subdirectories);
        QVERIFY(!leftover.hasNext());
        const PublishReport rest = published(m_target);
        QCOMPARE(QSet<QString>(rest.sent.begin(), rest.sent.end()) +
                     QSet<QString>(stopped->sent.begin(), stopped->sent.end()),
                 QSet<QString>({u"site.css"_s, u"zorbin.pdf"_s, u"index.html"_s}));
        QCOMPARE(rest.sent.constLast(), u"index.html"_s);
    }

    // The server ends in the middle of a file: the run fails; once the server is back, the next
    // run completes the publishing (a file it had sent and the site then lost removed) and
    // leaves nothing of its own behind.
    void completesACutRun()
    {
        test::writeFile(m_pdf, QByteArray(1536 * 1024, 'q'));
        test::writeFile(m_site + u"/pictures/new.jpg"_s, "sent before the cut");
        for (const QString &page : {u"index.html"_s, u"page-2.html"_s})
            test::writeFile(m_site + u'/' + page, test::readFile(m_site + u'/' + page) + "<!-- again -->");
        bool paused = false;
        const auto cut = publish(m_target, {}, [&](int) {
            // The picture is in place: the PDF is under way (one file at a time) or done, and
            // the pages wait for it (several at once).
            if (QFile::exists(m_hostSite + u"/pictures/new.jpg"_s) && !std::exchange(paused, true))
                fixture(u"pause"_s);
            return false;
        });
        fixture(u"resume"_s);
        QVERIFY(!cut);
        QVERIFY2(cut.status().description().contains(u"פרסמו שוב"_s), qPrintable(cut.status().description()));
        QVERIFY(QFile::exists(m_hostSite + u"/pictures/new.jpg"_s));
        QVERIFY(QFile::remove(m_site + u"/pictures/new.jpg"_s));
        const PublishReport report = published(m_target);
        QVERIFY(report.sent.contains(u"zorbin.pdf"_s));
        auto expected = local();
        expected[u"by-hand.html"_s] =
            QCryptographicHash::hash("the shop's own page", QCryptographicHash::Sha256);
        QCOMPARE(filesIn(m_hostSite), expected);
        QDirIterator leftover(m_hostSite, {u"*.zorbin-part"_s, JournalName}, QDir::Files | QDir::Hidden,
                              QDirIterator::Subdirectories);
        QVERIFY(!leftover.hasNext());
    }

    // Through a link of 20 ms each way and 100 Mbit/s (slow-link.py), as to a shop's host far
    // away: the site arrives whole and in order, and a second run sends nothing.
    void publishesOverASlowLink()
    {
        if (!m_sftp)
            QSKIP("the slow link carries one connection, as SFTP has; FTP opens more");
        QProcess link;
        link.start(u"python3"_s,
                   {QStringLiteral(ZORBIN_SLOW_LINK), u"--to"_s, u"127.0.0.1:"_s + host("port")});
        while (!link.canReadLine() && link.waitForReadyRead(10000)) {
        }
        const QByteArray line = link.readLine(); // "port N"
        PublishTarget target = m_target;
        target.address.port = line.mid(5).trimmed().toInt();
        QVERIFY2(target.address.port > 0, line.constData());
        target.address.folder = host("home") + u"/far"_s;
        target.trustedFingerprint = host("fingerprint"); // known_hosts knows the host by its own port
        const PublishReport first = published(target);
        QCOMPARE(filesIn(target.address.folder), local());
        QVERIFY(placedInOrder(target.address.folder, first.sent));
        target.trustedFingerprint.clear();
        QCOMPARE(published(target).sent, QStringList());
        link.terminate();
        QVERIFY(link.waitForFinished(10000));
    }

    // zorbin-cli publish sends the web catalog and the PDF of the output folder (over SFTP by the
    // key alone, over FTPS by the password, the key set aside); a second run sends nothing, and
    // a dry run after a change names it and sends nothing either.
    void publishesFromTheCommandLine()
    {
        const QString url = m_sftp ? u"sftp://127.0.0.1:%1%2/cli"_s.arg(host("port"), host("home"))
                                   : u"ftps://127.0.0.1:%1/cli"_s.arg(host("port"));
        const QStringList keys = {u"PublishUrl"_s, u"PublishUser"_s, u"PublishPassword"_s, u"PublishKey"_s};
        const QStringList values = {url, host("user"), m_sftp ? QString() : host("password"),
                                    host("keyFile")};
        for (int i = 0; i < keys.size(); ++i)
            m_demo.store->write(u"Zorbin"_s, u"Params"_s, keys[i], values[i]);
        QVERIFY(m_demo.store->flush());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, m_demo.folder.filePath(u"home"_s)); // known_hosts there
        environment.insert(u"SSL_CERT_FILE"_s, host("certificate"));
        const auto cli = [&](const QStringList &options) {
            QProcess process;
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral(ZORBIN_CLI),
                          QStringList{u"publish"_s, u"--settings"_s, m_demo.settingsFile} + options);
            const bool ended = process.waitForFinished(120000) && process.exitCode() == 0;
            const QString printed = QString::fromUtf8(process.readAllStandardOutput());
            return ended ? printed : u"failed: "_s + QString::fromUtf8(process.readAllStandardError());
        };
        const QString first =
            cli(m_sftp ? QStringList{u"--trust-host-key"_s, host("fingerprint")} : QStringList());
        QVERIFY2(first.contains(u"sent index.html\n%1 files sent ("_s.arg(local().size())),
                 qPrintable(first));
        QCOMPARE(filesIn(host("home") + u"/cli"_s), local());
        QCOMPARE(cli({}), u"0 files sent (0 bytes), 0 removed.\n"_s);
        test::writeFile(m_site + u"/site.css"_s, "changed for the command line");
        QCOMPARE(cli({u"--dry-run"_s}), u"send site.css\n1 file to send (28 bytes), 0 to remove.\n"_s);
        QVERIFY(filesIn(host("home") + u"/cli"_s) != local());
    }

    // The target folder as the shop may have left it on the host: made by hand and still empty,
    // it takes the site; a file of its name in its place fails the run, which says so and leaves
    // the file be.
    void takesTheTargetFolderAsItIs_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("an empty folder made by hand") << true;
        QTest::newRow("a file in the folder's place") << false;
    }
    void takesTheTargetFolderAsItIs()
    {
        QFETCH(bool, folder);
        const QString name = folder ? u"by-hand"_s : u"a-file"_s;
        const QString onHost = host("home") + u'/' + name;
        if (folder) // made by this test's user: open to the host's login too
            QVERIFY(QDir().mkpath(onHost) && QFile::setPermissions(onHost, QFileDevice::Permissions(0x7777)));
        else
            test::writeFile(onHost, "not a folder");
        PublishTarget target = m_target;
        target.address.folder = m_sftp ? onHost : u'/' + name;
        const auto report = publish(target);
        if (folder) {
            QVERIFY2(report, qPrintable(report.status().description()));
            QCOMPARE(filesIn(onHost), local());
            return;
        }
        QVERIFY(!report);
        // What failed, and the server's own words after it in parentheses.
        QVERIFY2(report.status().description().contains(u"ליצור את התיקייה"_s) &&
                     report.status().description().endsWith(u')'),
                 qPrintable(report.status().description()));
        QCOMPARE(test::readFile(onHost), "not a folder");
    }

    // A record on the host that is damaged or altered knows nothing: the run sends everything
    // again and removes nothing, not even a file that the record names, inside the target folder
    // or outside it.
    void damagedRecordRemovesNothing_data() { test::addCaseRows(DamagedRecords); }
    void damagedRecordRemovesNothing()
    {
        const auto &c = test::fetchCase(DamagedRecords);
        const QString named = QDir(m_hostSite).filePath(QLatin1String(c.file));
        test::writeFile(named, "not the catalog's");
        test::writeFile(m_hostSite + u"/.zorbin-published"_s, c.record);
        const PublishReport report = published(m_target);
        QCOMPARE(report.sent.size(), local().size());
        QCOMPARE(report.removed, QStringList());
        QCOMPARE(test::readFile(named), "not the catalog's");
    }

private:
    enum Protocols { Ftps = 0, Sftp = 1, Both = 2 };
    struct Refusal
    {
        const char *name;
        Protocols protocols;
        bool keepKnownHosts;
        void (*spoil)(PublishTarget &);
        const char *says;
    };
    static constexpr Refusal Refusals[] = {
        {"wrong password", Both, true, [](PublishTarget &t) { t.keyFile.clear(), t.password = u"wrong"_s; },
         "סירב לכניסה של המשתמש \"@USER@\""},
        {"closed port", Both, true, [](PublishTarget &t) { t.address.port = 1; }, "אינו מקבל חיבורים"},
        {"a key file that holds no key", Sftp, true, [](PublishTarget &t) { t.keyFile = t.knownHosts; },
         "סירב לכניסה של המשתמש \"@USER@\" בקובץ המפתח"},
        {"unknown host key", Sftp, false, [](PublishTarget &t) { t.trustedFingerprint.clear(); },
         "אינו מוכר: הוא אינו רשום"},
        {"another fingerprint", Sftp, false,
         [](PublishTarget &t) {
             t.trustedFingerprint = u"SHA256:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU"_s;
         },
         "היא @KEY@, לא SHA256:47DEQpj8"},
        {"untrusted certificate", Ftps, true, [](PublishTarget &t) { t.certificates.clear(); },
         "לא ניתן לאמת את אישור האבטחה"},
    };
};

QTEST_GUILESS_MAIN(PublishTest)
#include "PublishTest.moc"
