#pragma once

#include "common/Status.h"
#include "model/Finish.h"

#include <QString>

namespace zorbin {

struct RunContext;

// Copies the logo and the picture of every catalog item into the images folder. A stop keeps
// the copies made so far and leaves the bar where it stopped.
Result<Finish> copyPictures(RunContext &context, const QString &imagesFolder, const QString &dbFile);

} // namespace zorbin
