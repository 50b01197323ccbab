/*
 * Builds the fault of a failed write and picks its reason: the system error's text, the disk-full
 * text when the file's volume has no bytes left, or the device's own text.
 */
#include "platform/WriteFailure.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>

namespace zorbin {

Status writeFailure(const QString &path, const QString &reason)
{
    return Status::fault(
        QStringLiteral("לא ניתן לכתוב את הקובץ %1: %2").arg(QDir::toNativeSeparators(path), reason));
}

QString systemReason(int systemError, const QString &path, const QString &deviceText)
{
    if (systemError != 0)
        return qt_error_string(systemError);
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    if (volume.isValid() && volume.bytesAvailable() == 0)
        return qt_error_string(ENOSPC);
    return deviceText;
}

} // namespace zorbin
