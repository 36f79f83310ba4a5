#pragma once
// Reading a desktop-database file (".mdb") that comes from outside. The file
// is parsed only by the mdbtools programs, run as child processes; their
// export text is loaded into a new SQLite file that the program then reads
// like any other database. Only the tables and columns the caller names are
// kept, and every value goes in bound.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include "db/connection.h"

namespace db {

// Per table to keep, the column names that are kept under their own name;
// every other column is kept by position only, named "c" and its position.
using ReadableTables = QHash<QString, QStringList>;

// True when mdb-tables and mdb-export are on PATH.
bool accessToolsAvailable();

// Loads one table's export (CSV with a header row, text in double quotes with
// quotes doubled, unquoted empty fields for Null, TRUE/FALSE for Yes/No) into
// a new table of `cn`. Dates become ISO text, a time of day alone "hh:mm:ss",
// Yes/No -1/0. "" or what went wrong.
QString LoadExportText(Connection& cn, const QString& table, const QByteArray& csv,
                       const QStringList& namedColumns);

// Converts the tables of `readable` that the file holds into a new SQLite
// file at `sqlitePath`. Each child process gets `timeoutMs`. "" or what went
// wrong.
QString ConvertAccessFile(const QString& mdbPath, const QString& sqlitePath,
                          const ReadableTables& readable, int timeoutMs = 120000);

}  // namespace db
