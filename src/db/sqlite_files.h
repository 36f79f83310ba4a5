#pragma once
// How the program's SQLite handles reach their files. SQLite's own file
// layer takes paths of at most 512 bytes (and copies a journal's database
// name into a buffer of that size); the program's layer over it names a
// file of a longer path through a descriptor of its folder
// ("/proc/self/fd/N/name"), so that every path the file system takes opens,
// its journal included. A database attached to a handle goes through the
// handle's layer.

#include <QString>

struct sqlite3;

namespace db {

// sqlite3_open_v2 of `path` through that layer (made known to SQLite by the
// first call); SQLite's result code.
int openSqlite(const QString& path, sqlite3** db, int flags);

// The refusal of a path longer than the file system takes (4095 bytes, or a
// name of more than 255), naming it and its length; "" for one it takes.
QString describeIfPathTooLong(const QString& path);
// The same for a database that the program writes, whose journal SQLite
// makes beside it under the name and "-journal": a name that leaves no room
// for that (more than 247 bytes) opens and reads, but takes no write. The
// refusal names the file, its length and the longest name that works.
QString describeIfDatabasePathTooLong(const QString& path);

}  // namespace db
