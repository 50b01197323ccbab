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
