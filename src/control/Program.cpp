#include "control/Program.h"

#include "control/StandardStages.h"
#include "platform/CommandRunner.h"
#include "platform/FileSystem.h"
#include "workdb/SqliteEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zorbin {

void prepareProcess()
{
#ifdef Q_OS_WIN
    // Qt keeps the regular expressions' JIT stack in a thread_local object, and the MinGW
    // runtime destroys such objects of a DLL wrongly when a thread that is not Qt's ends (the
    // collection's reading thread crashed at its end). Without the JIT no such object is made;
    // the program's expressions are a few short ones.
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
    setUpSqliteEngine();
}

ScheduledCommand updateCommand()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("zorbin-cli.exe");
#else
    const QString name = QStringLiteral("zorbin-cli");
#endif
    QString program = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    if (!QFileInfo(program).isExecutable())
        program = QStandardPaths::findExecutable(QStringLiteral("zorbin-cli"));
    return {program, {QStringLiteral("update"), QStringLiteral("--scheduled")}};
}

std::unique_ptr<CatalogControl> assembleControl(UserPort &user, SettingsStore &store)
{
    auto control =
        std::make_unique<CatalogControl>(user, store, localFileSystem(), makeStandardStages(store));
    control->setUpdateScheduler(makePlatformUpdateScheduler(systemCommandRunner()), updateCommand());
    return control;
}

} // namespace zorbin
