/*
 * Keeps one run at a time across processes with a QLockFile at a fixed path in the temporary
 * folder. acquire tries to take the lock within the wait and wraps the held file in a RunLock,
 * which owns it until destroyed. Failures come back as Hebrew faults that distinguish three cases:
 * a lock file that cannot be made, a lock that is taken when there is no wait, and a lock still
 * taken after waiting.
 */
#include "control/RunLock.h"

#include "platform/Paths.h"

#include <QDir>
#include <QLockFile>

namespace zorbin {

RunLock::RunLock(std::unique_ptr<QLockFile> file) : m_file(std::move(file)) {}

RunLock::~RunLock() = default;

QString RunLock::path()
{
    return withTrailingSeparator(temporaryFolder()) + QStringLiteral("zorbin-run.lock");
}

Result<std::unique_ptr<RunLock>> RunLock::acquire(std::chrono::milliseconds wait)
{
    auto file = std::make_unique<QLockFile>(path());
    // Never stale by age: a run of a large catalog takes minutes. A lock whose program is no
    // longer running is still recognised as stale.
    file->setStaleLockTime(0);
    if (file->tryLock(int(wait.count())))
        return std::unique_ptr<RunLock>(new RunLock(std::move(file)));
    // Any error other than LockFailedError means the lock file could not be made, not that another
    // run holds it.
    if (file->error() != QLockFile::LockFailedError)
        return Status::fault(
            QStringLiteral("לא ניתן ליצור את קובץ הנעילה %1.").arg(QDir::toNativeSeparators(path())));
    const QString running = QStringLiteral("(עדכון אוטומטי, חלון אחר של התוכנה או שורת הפקודה)");
    // With no wait, the message only asks the user to wait for the other run and try again.
    if (wait.count() <= 0)
        return Status::fault(QStringLiteral("הרצה אחרת כבר פועלת וכותבת לאותן תיקיות %1. "
                                            "יש להמתין לסיומה ולנסות שוב.")
                                 .arg(running));
    // For example, a 300000 ms wait gives "5" minutes. A 30000 ms wait gives 0 minutes, so it is
    // shown as 30 seconds. A wait below 1000 ms is shown as 1 second.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(wait).count();
    const QString waited = minutes > 0
                               ? QStringLiteral("%1 דקות").arg(minutes)
                               : QStringLiteral("%1 שניות").arg(std::max<qint64>(1, wait.count() / 1000));
    return Status::fault(QStringLiteral("הרצה אחרת פועלת כבר יותר מ-%1 וכותבת לאותן תיקיות %2. "
                                        "העדכון לא רץ; יש לנסות שוב כשהיא תסתיים.")
                             .arg(waited, running));
}

} // namespace zorbin
