/*
 * Implements the command-line subcommands. run matches the command name and calls one handler.
 * Each handler builds its own QCommandLineParser and calls parse, which adds --help and rejects
 * bad or extra arguments. Handlers that take --settings then check that the file exists and open
 * either that INI store or the user's store. The handler assembles the control with a CliUserPort
 * and calls one control operation. All handlers except publish call startUp first; publish only
 * loads the stored options. Paths and reports go to standard output and messages go to standard
 * error. The exit status is Success, EmptyCatalog, UsageError or Failure.
 */
#include "cli/Commands.h"

#include "cli/CliUserPort.h"
#include "cli/DemoFiles.h"
#include "control/Program.h"
#include "control/Statements.h"
#include "output/OutputFolder.h"
#include "platform/Browser.h"
#include "platform/SettingsStore.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace zorbin::cli {
namespace {

// Function-local statics: each stream is created on first use and shared by every later call.
// Output is buffered, which is why out() is flushed before the hints that publish and update write
// to err().
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The option names are kept as shared constants because the same name both adds an option and
// reads it back.
const QString SettingsOption = QStringLiteral("settings");
const QString UseMarkedOption = QStringLiteral("use-marked");
const QString OnlyWithPictureOption = QStringLiteral("only-with-picture");
const QString OpenOption = QStringLiteral("open");
const QString OutOption = QStringLiteral("out");

void addSettingsOption(QCommandLineParser &parser)
{
    parser.addOption(
        {SettingsOption,
         QStringLiteral("Read the settings from FILE, an INI file with a [Params] section holding the "
                        "keys of the settings store, instead of the user's settings."),
         QStringLiteral("FILE")});
}

void addRunOptions(QCommandLineParser &parser)
{
    addSettingsOption(parser);
    parser.addOption(
        {UseMarkedOption, QStringLiteral("Keep the last working database and the items marked by hand "
                                         "in it instead of collecting the items anew.")});
    parser.addOption({OnlyWithPictureOption, QStringLiteral("Only items that have a picture.")});
    parser.addOption({OpenOption, QStringLiteral("Open the result in a new browser window.")});
}

// Parses the subcommand's options; on --help or a bad option prints and returns an exit code.
std::optional<int> parse(QCommandLineParser &parser, const QStringList &arguments)
{
    // QCommandLineParser::parse skips the first element of the list as the program's name, so
    // `arguments` must start with one. A stray word such as `pdf extra` counts as a positional
    // argument and gives UsageError. A return of nullopt means the handler goes on.
    parser.addHelpOption();
    if (!parser.parse(arguments)) {
        err() << parser.errorText() << "\n\n" << parser.helpText();
        return UsageError;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out() << parser.helpText();
        return Success;
    }
    if (!parser.positionalArguments().isEmpty()) {
        err() << "Unexpected argument: " << parser.positionalArguments().constFirst() << "\n\n"
              << parser.helpText();
        return UsageError;
    }
    return std::nullopt;
}

std::unique_ptr<SettingsStore> openStore(const QCommandLineParser &parser)
{
    // Without --settings the run uses the user's own settings store.
    if (!parser.isSet(SettingsOption))
        return openUserSettingsStore();
    return openIniSettingsStore(parser.value(SettingsOption));
}

std::optional<int> checkSettingsFile(const QCommandLineParser &parser)
{
    // The check applies only when --settings is given. It runs before the store is opened, so a
    // missing file is reported as a usage error.
    if (parser.isSet(SettingsOption) && !QFileInfo(parser.value(SettingsOption)).isFile()) {
        err() << "The settings file " << parser.value(SettingsOption) << " does not exist.\n";
        return UsageError;
    }
    return std::nullopt;
}

// The exit status of a run's outcome. What was written is printed whichever way the run ended:
// a catalog written from the rows collected before a failed step does not hold everything the
// settings asked for, and the exit status says so.
int finish(const RunOutcome &outcome)
{
    // The path is printed whenever the outcome names a file, even when the run ended badly, so a
    // partial catalog can still be found.
    if (!outcome.file.isEmpty()) {
        out() << QDir::toNativeSeparators(outcome.file) << '\n';
        out().flush();
    }
    // Complete maps to Success and NoItems to EmptyCatalog. Every other ending breaks out of the
    // switch to Failure. The return after the switch also covers a value outside the listed
    // endings.
    switch (outcome.ending) {
    case RunOutcome::Ending::Complete:
        return Success;
    case RunOutcome::Ending::NoItems:
        return EmptyCatalog;
    case RunOutcome::Ending::Partial:
    case RunOutcome::Ending::Stopped:
    case RunOutcome::Ending::Failed:
    case RunOutcome::Ending::Declined:
        break;
    }
    return Failure;
}

// What a publishing sent and removed (a dry run: would), a line each, then how many.
void printPublished(const PublishReport &report, bool dryRun)
{
    for (const QString &path : report.sent)
        out() << (dryRun ? "send " : "sent ") << path << '\n';
    for (const QString &path : report.removed)
        out() << (dryRun ? "remove " : "removed ") << path << '\n';
    // For example, one file of 2048 bytes sent and nothing removed prints "1 file sent (2048
    // bytes), 0 removed."; the same dry run prints "1 file to send (2048 bytes), 0 to remove."
    out() << report.sent.size() << (report.sent.size() == 1 ? " file" : " files")
          << (dryRun ? " to send (" : " sent (") << report.bytesSent << " bytes), " << report.removed.size()
          << (dryRun ? " to remove.\n" : " removed.\n");
}

// What a run command asks for.
struct RunRequest
{
    enum class Output { Catalog, List, Pdf, Site };
    Output output = Output::Catalog;
    bool useMarked = false;
    bool onlyWithPicture = false;
    bool open = false;
    // A non-empty value replaces the settings' output folder for this run only; runOutput changes
    // the loaded settings and nothing else.
    QString outputFolder; // empty: the settings' own
    QString file;         // the PDF or the site's folder: empty for the one in the output folder
    // Only the PDF run reads these choices. Other runs keep the defaults.
    PdfChoices pdf;
};

RunRequest requestOf(RunRequest::Output output, const QCommandLineParser &parser)
{
    RunRequest request;
    request.output = output;
    request.useMarked = parser.isSet(UseMarkedOption);
    request.onlyWithPicture = parser.isSet(OnlyWithPictureOption);
    request.open = parser.isSet(OpenOption);
    return request;
}

// The run on the given store.
int runOutput(SettingsStore &store, const RunRequest &request)
{
    // The browser exists only when --open is given; otherwise the port gets a null pointer. It is
    // declared first, so it is destroyed after the port and the control, which are declared after
    // it.
    std::unique_ptr<Browser> browser = request.open ? makeSystemBrowser() : nullptr;
    CliUserPort user(browser.get());
    const auto control = assembleControl(user, store);
    // The overrides below are made after startUp, to the settings it leaves behind.
    control->startUp();
    CatalogSettings &settings = control->settings();
    if (request.useMarked)
        control->useLastCollection();
    if (request.onlyWithPicture)
        settings.onlyWithPicture = true;
    if (!request.outputFolder.isEmpty())
        settings.outputFolder = request.outputFolder;
    switch (request.output) {
    case RunRequest::Output::Catalog:
        return finish(control->makeCatalog());
    case RunRequest::Output::List:
        // Passes true unless --use-marked was given.
        return finish(control->makeList(!request.useMarked));
    case RunRequest::Output::Pdf:
        return finish(control->makePdf(request.pdf, request.file));
    case RunRequest::Output::Site:
        return finish(control->makeSite(request.file));
    }
    // Reached only when the output value matches none of the cases.
    return Failure;
}

int catalogOrList(RunRequest::Output output, const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        output == RunRequest::Output::Catalog
            ? QStringLiteral("Writes the catalog and prints the path of its first page.")
            : QStringLiteral("Writes the item list page and prints its path."));
    addRunOptions(parser);
    if (const auto exit = parse(parser, arguments))
        return *exit;
    if (const auto exit = checkSettingsFile(parser))
        return *exit;
    // The store is owned here and stays alive until runOutput returns.
    auto store = openStore(parser);
    return runOutput(*store, requestOf(output, parser));
}

int demo(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the catalog of the bundled demo accounting database and prints its first page."));
    parser.addOption(
        {OutOption, QStringLiteral("The folder to write into (default: catalog-demo in the current folder)."),
         QStringLiteral("DIR"), QStringLiteral("catalog-demo")});
    parser.addOption({OpenOption, QStringLiteral("Open the catalog in a new browser window.")});
    if (const auto exit = parse(parser, arguments))
        return *exit;
    const auto files = findDemoFiles();
    if (!files) {
        err() << files.status().description() << '\n';
        return Failure;
    }
    // The relative --out (by default catalog-demo) is resolved against the current folder now,
    // because setCurrent below changes the current folder. mkpath also succeeds when the folder
    // already exists.
    const QString folder = QFileInfo(parser.value(OutOption)).absoluteFilePath();
    if (!QDir().mkpath(folder)) {
        err() << "Cannot create the folder " << QDir::toNativeSeparators(folder) << '\n';
        return Failure;
    }
    // A demo that is installed where the user chooses (on Windows, or unpacked from the portable
    // zip) names its database and pictures relative to its own folder: it is read from there.
    if (!QDir::setCurrent(files->folder)) {
        err() << "Cannot read the demo in " << QDir::toNativeSeparators(files->folder) << '\n';
        return Failure;
    }
    // The demo's settings are opened after the folder change, so the relative paths in them
    // resolve against the demo's folder.
    auto store = openIniSettingsStore(files->settingsFile);
    // A default request: the full catalog, with the items collected anew and no picture filter.
    RunRequest request;
    request.open = parser.isSet(OpenOption);
    request.outputFolder = QDir::toNativeSeparators(folder);
    return runOutput(*store, request);
}

// The PDF and the web catalog: to the file or folder of --out when given, else to their place in
// the output folder.
int runToChosenFile(const QCommandLineParser &parser, RunRequest request)
{
    // Without --out the file stays empty and the run writes to its default place in the output
    // folder.
    if (parser.isSet(OutOption))
        request.file = QFileInfo(parser.value(OutOption)).absoluteFilePath();
    auto store = openStore(parser);
    return runOutput(*store, request);
}

// The PDF run: collects (unless the items were marked by hand) and writes the catalog as a PDF.
int pdf(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the catalog as a PDF file and prints its path."));
    addRunOptions(parser);
    parser.addOption({OutOption,
                      QStringLiteral("The PDF file (default: zorbin.pdf in the output folder); with "
                                     "--per-section, the folder for the files."),
                      QStringLiteral("FILE")});
    const QString pageSizeOption = QStringLiteral("page-size");
    parser.addOption({pageSizeOption, QStringLiteral("a4 (the default) or letter."), QStringLiteral("SIZE"),
                      QStringLiteral("a4")});
    const QString picturesOption = QStringLiteral("pictures");
    parser.addOption({picturesOption,
                      QStringLiteral("print (the default: 300 dpi) or screen (150 dpi, JPEG quality 75)."),
                      QStringLiteral("QUALITY"), QStringLiteral("print")});
    const QString perSectionOption = QStringLiteral("per-section");
    parser.addOption(
        {perSectionOption,
         QStringLiteral("Also one file per sort group, named '<sort code> <name>.pdf', beside the "
                        "whole catalog (zorbin.pdf); files of groups that are gone are removed.")});
    if (const auto exit = parse(parser, arguments))
        return *exit;
    if (const auto exit = checkSettingsFile(parser))
        return *exit;
    // Both values are compared in lower case, so "A4" and "Letter" are accepted. The error message
    // repeats the value as it was typed.
    const QString size = parser.value(pageSizeOption).toLower();
    if (size != QLatin1String("a4") && size != QLatin1String("letter")) {
        err() << "The page size is a4 or letter, not " << parser.value(pageSizeOption) << ".\n";
        return UsageError;
    }
    const QString pictures = parser.value(picturesOption).toLower();
    if (pictures != QLatin1String("print") && pictures != QLatin1String("screen")) {
        err() << "The pictures are print or screen, not " << parser.value(picturesOption) << ".\n";
        return UsageError;
    }
    RunRequest request = requestOf(RunRequest::Output::Pdf, parser);
    request.pdf.pageSize = size == QLatin1String("letter") ? PdfPageSize::Letter : PdfPageSize::A4;
    request.pdf.pictures =
        pictures == QLatin1String("screen") ? PdfPictureQuality::Screen : PdfPictureQuality::Print;
    request.pdf.perSection = parser.isSet(perSectionOption);
    // With --per-section, --out names a folder rather than a file. The whole catalog goes into
    // that folder under PdfFileName, for example `--out books` gives books/<PdfFileName>. With
    // --per-section but no --out, the file stays empty and the default place is used.
    if (request.pdf.perSection && parser.isSet(OutOption)) {
        // The folder is the run's to fill: made when missing, the whole catalog in it.
        const QString folder = QFileInfo(parser.value(OutOption)).absoluteFilePath();
        if (!QDir().mkpath(folder)) {
            err() << "Cannot create the folder " << QDir::toNativeSeparators(folder) << '\n';
            return Failure;
        }
        request.file = QDir(folder).filePath(PdfFileName);
        auto store = openStore(parser);
        return runOutput(*store, request);
    }
    return runToChosenFile(parser, request);
}

// The web catalog: collects (unless the items were marked by hand) and writes the site.
int web(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the web catalog and prints the path of its first page."));
    addRunOptions(parser);
    parser.addOption({OutOption, QStringLiteral("The site's folder (default: site in the output folder)."),
                      QStringLiteral("DIR")});
    if (const auto exit = parse(parser, arguments))
        return *exit;
    if (const auto exit = checkSettingsFile(parser))
        return *exit;
    RunRequest request = requestOf(RunRequest::Output::Site, parser);
    return runToChosenFile(parser, request);
}

int sql(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints every statement a catalog run would send, one per line as 'label: statement'."));
    addSettingsOption(parser);
    if (const auto exit = parse(parser, arguments))
        return *exit;
    if (const auto exit = checkSettingsFile(parser))
        return *exit;
    auto store = openStore(parser);
    // No browser: this command opens nothing.
    CliUserPort user(nullptr);
    const auto control = assembleControl(user, *store);
    control->startUp();
    // Builds the statements from the started control's context without running them. On an error,
    // only the status description is printed.
    const auto statements = runStatements(control->context());
    if (!statements) {
        err() << statements.status().description() << '\n';
        return Failure;
    }
    for (const auto &[label, statement] : statements.value())
        out() << label << ": " << statement << '\n';
    return Success;
}

// Publishing: the last web catalog and PDF, or those the options name, to the host of the settings.
int publish(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Sends the web catalog and the PDF to the shop's host (the setting PublishUrl), only what "
        "changed, and prints what was sent and removed."));
    addSettingsOption(parser);
    // Each of these options is read only inside this function, so their names are local rather
    // than shared constants.
    const QString siteOption = QStringLiteral("site"), pdfOption = QStringLiteral("pdf");
    const QString dryRunOption = QStringLiteral("dry-run"), trustOption = QStringLiteral("trust-host-key");
    const QString checksumOption = QStringLiteral("checksum");
    parser.addOptions(
        {{siteOption, QStringLiteral("The web catalog's folder (default: site in the output folder)."),
          QStringLiteral("DIR")},
         {pdfOption,
          QStringLiteral("The PDF to publish beside it (default: zorbin.pdf in the output folder, when "
                         "there is one)."),
          QStringLiteral("FILE")},
         {dryRunOption, QStringLiteral("Print what would be sent and removed; change nothing.")},
         {checksumOption,
          QStringLiteral("Read every file and compare its contents with what was published. Without it, a "
                         "file whose size and modification time are those recorded at the last publishing "
                         "is taken as unchanged and not read: one changed without changing either (a tool "
                         "that keeps the time) is found only with --checksum.")},
         {trustOption,
          QStringLiteral(
              "Trust the SSH host key that ~/.ssh/known_hosts lacks when its fingerprint is this one "
              "(SHA256:..., as the refusal printed it), and add it there."),
          QStringLiteral("FINGERPRINT")}});
    if (const auto exit = parse(parser, arguments))
        return *exit;
    if (const auto exit = checkSettingsFile(parser))
        return *exit;
    // Fields left unset keep their defaults, which stand for the site folder and PDF in the output
    // folder.
    PublishRequest request;
    if (parser.isSet(siteOption))
        request.siteFolder = QFileInfo(parser.value(siteOption)).absoluteFilePath();
    if (parser.isSet(pdfOption))
        request.pdf = QFileInfo(parser.value(pdfOption)).absoluteFilePath();
    request.dryRun = parser.isSet(dryRunOption);
    request.checksum = parser.isSet(checksumOption);
    // The value is empty when --trust-host-key is not given.
    request.trustedHostKey = parser.value(trustOption);

    auto store = openStore(parser);
    CliUserPort user(nullptr);
    const auto control = assembleControl(user, *store);
    // The stored options only: publishing reads nothing from the accounting database.
    control->persistence().load();
    const PublishOutcome outcome = control->publish(request);
    // The report is printed for every ending except Failed, so a run that stopped partway still
    // lists what it sent or removed.
    if (outcome.run.ending != RunOutcome::Ending::Failed)
        printPublished(outcome.report, request.dryRun);
    out().flush();
    // A non-empty unknownHostKey carries the fingerprint that was refused, so it can be passed
    // back with --trust-host-key.
    if (!outcome.unknownHostKey.isEmpty())
        err() << "If that is the host's key, publish again with --trust-host-key " << outcome.unknownHostKey
              << '\n';
    return finish(outcome.run);
}

// The update: the collection once, the web catalog and the PDF from it, publishing what changed.
int update(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Brings the web catalog, the PDF and the shop's host up to date in one run: collects the items, "
        "writes the web catalog and the PDF, and publishes what changed; writes and sends nothing when "
        "nothing changed since the last update. Prints the files written, sent and removed."));
    addSettingsOption(parser);
    const QString dryRunOption = QStringLiteral("dry-run"), scheduledOption = QStringLiteral("scheduled");
    parser.addOptions(
        {{dryRunOption,
          QStringLiteral("Collect, and print what would be sent and removed; write nothing into "
                         "the output folder and change nothing on the host.")},
         {scheduledOption,
          QStringLiteral("Log the run as the schedule's (the automatic update passes it).")}});
    if (const auto exit = parse(parser, arguments))
        return *exit;
    if (const auto exit = checkSettingsFile(parser))
        return *exit;
    UpdateRequest request;
    request.dryRun = parser.isSet(dryRunOption);
    request.scheduled = parser.isSet(scheduledOption);
    // Sets the request's waitForOtherRun to one hour.
    request.waitForOtherRun = std::chrono::hours(1);

    auto store = openStore(parser);
    CliUserPort user(nullptr);
    const auto control = assembleControl(user, *store);
    control->startUp();
    const UpdateOutcome outcome = control->update(request);
    // The files written are printed first, one per line, whether or not anything was published
    // after them.
    for (const QString &file : outcome.written)
        out() << QDir::toNativeSeparators(file) << '\n';
    // The publishing report is printed only when a Publishing stage is listed and ended Done. A
    // stage that failed or is absent prints no publishing lines.
    const auto published =
        std::find_if(outcome.stages.cbegin(), outcome.stages.cend(), [](const StageReport &stage) {
            return stage.stage == UpdateStage::Publishing && stage.ending == StageReport::Ending::Done;
        });
    if (published != outcome.stages.cend())
        printPublished(outcome.published, request.dryRun);
    out().flush();
    if (!outcome.unknownHostKey.isEmpty())
        err() << "If that is the host's key, publish once with zorbin-cli publish --trust-host-key "
              << outcome.unknownHostKey << '\n';
    return finish(outcome.run);
}

} // namespace

QString overview()
{
    return QStringLiteral("Usage: zorbin-cli <command> [options]\n"
                          "\n"
                          "Makes the HTML product catalog of the accounting database without a window.\n"
                          "\n"
                          "Commands:\n"
                          "  catalog   write the catalog and print the path of its first page\n"
                          "  list      write the plain item list and print its path\n"
                          "  pdf       write the catalog as a PDF file and print its path\n"
                          "  web       write the web catalog and print the path of its first page\n"
                          "  demo      write the catalog of the bundled demo database\n"
                          "  sql       print every statement a run would send\n"
                          "  publish   send the web catalog and the PDF to the shop's host\n"
                          "  update    collect, write the web catalog and the PDF, publish what changed\n"
                          "\n"
                          "'zorbin-cli <command> --help' describes a command's options.\n");
}

// Command names are matched exactly and case-sensitively. An unknown name prints the overview to
// standard error and returns UsageError.
int run(const QString &command, const QStringList &arguments)
{
    if (command == QLatin1String("catalog"))
        return catalogOrList(RunRequest::Output::Catalog, arguments);
    if (command == QLatin1String("list"))
        return catalogOrList(RunRequest::Output::List, arguments);
    if (command == QLatin1String("pdf"))
        return pdf(arguments);
    if (command == QLatin1String("web"))
        return web(arguments);
    if (command == QLatin1String("demo"))
        return demo(arguments);
    if (command == QLatin1String("sql"))
        return sql(arguments);
    if (command == QLatin1String("publish"))
        return publish(arguments);
    if (command == QLatin1String("update"))
        return update(arguments);
    err() << "Unknown command: " << command << "\n\n" << overview();
    return UsageError;
}

} // namespace zorbin::cli
