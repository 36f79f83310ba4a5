#pragma once
// Reading one value of a database file that the program has not opened: the
// roster files window shows each file's description, and a fresh copy is
// checked before it is trusted. The file is opened for reading only, so it
// is neither created, upgraded nor left locked.

#include <QString>
#include <optional>

namespace db {

// The first column of the first row of `sql` (SQLite's own dialect) as text,
// "" for Null or no row; nothing when the file is missing, is no database
// or the query fails.
std::optional<QString> PeekText(const QString& path, const QString& sql);

}  // namespace db
