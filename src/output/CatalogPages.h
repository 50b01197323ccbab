#pragma once

#include "common/Status.h"
#include "model/Finish.h"

#include <QString>

namespace zorbin {

struct RunContext;
class KeptCatalogRows;

// Writes the catalog pages. The file written is the first page, or the empty text when the
// catalog query has no rows (no page is written then). A stop ends the pages early, each file
// a whole page, with the bar where it stopped; the first page is still the one to show. The rows
// held in `kept` for this statement, if any, are written without being read again. With a file
// per page the pages are written on a second thread while the next are made (WriteBehind);
// every page made is on the disk when this returns.
Result<Written> writeCatalogPages(RunContext &context, const QString &pagePrefix, const QString &dbFile,
                                  const QString &imagesFolder, KeptCatalogRows *kept = nullptr);

} // namespace zorbin
