#pragma once

namespace zorbin {

// Sets up the SQLite library for this program before any database is opened: a collection
// reads the accounting database on one thread while it writes the working database on another,
// and SQLite's memory statistics, which this program never reads, would make both threads take
// one process-wide lock at every allocation (a third of a large collection's time). Every
// connection serves one thread (Qt's rule for its connections, and the program's for the ones
// it reads itself), so the engine takes no lock of a connection at each call either (SQLite's
// multi-thread mode: a tenth of a large collection's or catalog's time). Called first thing in
// main(); false when a database was opened before, and the engine stays as it was.
bool setUpSqliteEngine();

} // namespace zorbin
