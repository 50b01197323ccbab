// zorbin-cli: the catalog runs without a window.
#include "cli/Commands.h"
#include "control/Program.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>

namespace {
// The messages are UTF-8; a Windows console shows its own code page unless told otherwise, and is
// given back as it was, since it outlives the program.
class Utf8Console
{
public:
    Utf8Console() : m_previous(GetConsoleOutputCP()) { SetConsoleOutputCP(CP_UTF8); }
    ~Utf8Console() { SetConsoleOutputCP(m_previous); }
    Utf8Console(const Utf8Console &) = delete;
    Utf8Console &operator=(const Utf8Console &) = delete;

private:
    UINT m_previous;
};
} // namespace
#endif

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    const Utf8Console console;
#endif
    zorbin::prepareProcess();
    // The PDF and the update draw (fonts, pictures): they need a GUI application, on the
    // offscreen platform when there is no display to connect to (Windows always has one).
    const bool draws = argc > 1 && (std::strcmp(argv[1], "pdf") == 0 || std::strcmp(argv[1], "update") == 0);
#ifndef Q_OS_WIN
    if (draws && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    const std::unique_ptr<QCoreApplication> app = draws ? std::make_unique<QGuiApplication>(argc, argv)
                                                        : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorbin-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORBIN_VERSION));

    QStringList arguments = QCoreApplication::arguments();
    const QString command = arguments.size() > 1 ? arguments.at(1) : QString();
    if (command.isEmpty() || command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        QTextStream(stdout) << zorbin::cli::overview();
        return command.isEmpty() ? zorbin::cli::UsageError : 0;
    }
    if (command == QLatin1String("--version")) {
        QTextStream(stdout) << "zorbin-cli " << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }
    arguments.removeAt(1); // the subcommand's own parser sees "zorbin-cli <options>"
    return zorbin::cli::run(command, arguments);
}
