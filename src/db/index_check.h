#pragma once
// An index holds nothing of its own: the indexes of the stored days
// (T_勤務表), which every read and write of them goes through, compared
// with the rows they index and made again from them when they disagree.

#include <QString>
#include <QStringList>
#include <optional>

#include "common/vb_date.h"

struct sqlite3;

namespace db {

class Connection;

// Registers entry_sum(rowid, value…) on the handle: the sum, wrapping, of
// a hash of each row's number and values, in whatever order the rows come.
// 0 or SQLite's error code.
int registerEntrySum(sqlite3* db);

// The indexes of T_勤務表 on the open handle (entry_sum registered) whose
// entries are not what the rows say: each compared with the table in two
// ordered passes, the rows in the table's order against the entries in
// the index's own, by their count and their entry_sum of the row's number
// and the indexed columns. Each pass reads the file's pages straight
// (WalkBtreePages) within the handle's read transaction, else goes through
// SQL. This finds entries missing, entries left for rows that are gone and
// entries whose values or row numbers differ; it cannot find two faults
// that cancel out in both (an entry missing for a row and one left over
// with that row's very number and values). An index of expressions or of
// part of the table is not compared. nullopt when a pass could not be read
// (SQLite's error is the handle's).
std::optional<QStringList> StaleRosterIndexes(sqlite3* db);
// The same of the file at `path` as committed, on a handle of its own: also
// while the program's own handle is in a transaction that met damage, which
// SQLite lets read no more.
std::optional<QStringList> StaleRosterIndexes(const QString& path);

// Makes every index of the file open on `db` again from its rows (REINDEX)
// and says so in log.txt naming the file `named`. "" or SQLite's error,
// also logged. A rebuild tells the roster's data changed: what was read
// through the index is read again.
QString RebuildIndexes(sqlite3* db, const QString& named);
// The same on a handle of its own of the file at `path`, while the program
// holds no transaction on it; logged naming `named`, the path when empty.
QString RebuildIndexes(const QString& path, const QString& named = {});
// The words of a rebuild of the indexes of the file `named` that failed
// with SQLite's error `why`.
QString IndexNotRebuilt(const QString& named, const QString& why);
// The indexes of the stored days of the file at `path` compared with their
// rows (StaleRosterIndexes) and made again where they disagree, logged
// naming `named` (the path when empty): before the file is copied as a
// backup, or once copied, so that the backup is no copy of a damaged index.
// "" or the failure in words.
QString RemakeStaleIndexes(const QString& path, const QString& named = {});
// How many rebuilds stood so far: a read of the stored days made before the
// count moved went through an index that was not what its rows say.
long IndexRebuilds();

// Fails `cn` as one that met a damaged index (Connection::failDamagedIndex)
// and, once its transaction has ended, a box says so and that `notDone` was
// not done. False.
bool StopAtDamagedIndex(Connection& cn, const QString& notDone);
// Before a store of first .. last replaces the stored days through the
// index: each of the period's entries against the row it points to, found
// by its number (a walk the size of the period). Walked once a handle until
// another connection writes the file: the handle's own writes keep them
// alike. True when they agree; else false, failed by StopAtDamagedIndex, or
// with the read's error.
bool StoredDaysEntriesAgree(Connection& cn, vb::Date first, vb::Date last, const QString& notDone);
// Within a store that wrote the rows of first .. last of the members on the
// roster anew (none kept as they were): once it commits, the period's
// entries agree with them until another connection writes the file, and
// StoredDaysEntriesAgree need not walk them again.
void NoteStoredDaysWritten(Connection& cn, vb::Date first, vb::Date last);
// After a store or a deletion changed them, before its commit: the table's
// rows counted without an index against the entries of the index SQLite
// counts them by (each counted from its pages, not row by row), which finds
// rows left without their entries. Counted once a handle until another
// connection writes the file: the handle's own writes keep them alike. True
// when they agree; else false, failed as StoredDaysEntriesAgree fails.
bool StoredDaysCountsAgree(Connection& cn, const QString& notDone);

}  // namespace db
