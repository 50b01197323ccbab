#pragma once

#include "common/Status.h"
#include "model/Finish.h"

#include <QString>

namespace zorbin {

struct RunContext;
class KeptCatalogRows;

// Copies the logo and the picture of every catalog item into the images folder. A stop keeps
// the copies made so far and leaves the bar where it stopped. The catalog's rows, when read
// whole, are left in `kept` for the pages that follow.
Result<Finish> copyPictures(RunContext &context, const QString &imagesFolder, const QString &dbFile,
                            KeptCatalogRows *kept = nullptr);

} // namespace zorbin
