#pragma once
// The database the program is delivered with: every table and saved query of
// the schema, one row in each settings table with its first values, and the
// fixed rows (window sizes, pauses, colour palette, table list, weekday
// classes, shift-keyed rows, the holiday list of the first period).

#include <QString>

namespace db {

// Writes a new database file at `path` (an existing file there is replaced).
// Uses the program's connections; leaves them closed. Returns "" or the
// error text.
QString createFirstDatabase(const QString& path);

}  // namespace db
