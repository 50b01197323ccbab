#pragma once

#include <QString>

namespace zorbin {

class WorkDatabase;

// Whether a table of the working database is as createWorkDatabase() made it: its CREATE
// statement as createTableStatement() writes it, the index of its primary key and no other.
// Code that reads the tables by their indexes instead of through a statement relies on it; a
// table made or changed some other way (a damaged or a foreign file) is not one. False also
// when the schema cannot be read.
bool isOwnTable(WorkDatabase &database, const QString &table);

} // namespace zorbin
