#pragma once
// The functions the program's SQL texts call (IIf, IsNull, Nz, Format,
// Weekday, Choose, DateSerial, the "&" join, First/Last …), registered on
// every connection under the names access_sql gives them, the LIKE
// operator with the desktop database's wildcards, and the sum that compares
// an index with its rows (index_check.h).

#include <QString>

#include "db/db_error.h"

struct sqlite3;

namespace db {

// 0 on success, else the SQLite error code.
int registerSqlFunctions(sqlite3* db);

// The error that a function raised (an overflow, as a script's would be),
// when `message`, SQLite's text of a failed statement, is its text.
bool functionError(const QString& message, Error* error);

// LIKE with "*" or "%" for any run, "?" or "_" for one character, "#" for
// one digit and [list] / [!list] classes; letters compared without regard to
// case.
bool likeMatch(const QString& text, const QString& pattern);

}  // namespace db
