#pragma once

#include "common/Status.h"

#include <QString>

namespace zorbin {

// The fault of a file that could not be written: "לא ניתן לכתוב את הקובץ <path>: <reason>", the
// path in the platform's own form.
Status writeFailure(const QString &path, const QString &reason);

// Why the system refused to write `path`, in its own words: the text of `systemError`, the error
// number a failed call left (errno, set to 0 before the call); without one, that the disk is full
// when the file's volume has no room left; otherwise `deviceText`. (Qt's own text of a write that
// took only part of its bytes is no more than "Unknown error".)
QString systemReason(int systemError, const QString &path, const QString &deviceText);

} // namespace zorbin
