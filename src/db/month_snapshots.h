#pragma once
// The monthly snapshots of the condition tables: plain copies inside the
// roster database named by a month's prefix ("yyyymm_" and the table's
// name), made whenever a period is stored, copied back when a stored month
// is loaded, dropped with the month or all at once.
//
// Table names reach the SQL only from the fixed list below and a prefix of
// two formatted numbers; any other prefix is refused.

#include <QString>
#include <QStringList>
#include <climits>
#include <optional>
#include <vector>

namespace db {

class Connection;

// Places 0 .. 30; places 2 .. 20 hold "table,key" (the key, one or more
// columns, may be missing), every other place is empty.
QStringList GetCondTableList();

// "yyyymm_": the year in four digits, the month in two.
QString MonthPrefix(int year, int month);

// Copies sourcePrefix + table over destPrefix + table for every entry in
// order, as one transaction: 0 when all were copied (committed), else the
// result of the copy that stopped it (rolled back: every destination keeps
// its previous copy). A month's copy made so has no recorded origin.
int SaveCondTables(const QStringList& list, const QString& sourcePrefix, const QString& destPrefix);
// The keys a restore gives the tables: its own, or, where the schema
// upgrade runs next on the same change (a month's load), the keys the
// upgrade leaves, so that no table is keyed only to be rebuilt without it.
enum class RestoredKeys { Own, AsUpgradeLeaves };
// The same copy, each destination then keyed as the entry says (errors of
// the key statements are ignored); committed only when every entry was
// copied, so that a failure leaves every destination as it was.
int RestoreCondTables(const QStringList& list, const QString& sourcePrefix,
                      const QString& destPrefix, RestoredKeys keys = RestoredKeys::Own);
// Drops prefix + table of every entry, and the month's recorded origin; a
// missing table is no failure. 0, or the result of the first drop that
// failed.
int DropCondTables(const QStringList& list, const QString& prefix);
// Drops every table (never a view) whose name matches the pattern: "#" one
// digit, "*" any run of characters, every other character itself. A name
// with a bracket is passed over: the program's SQL cannot name it; the
// origins of months whose snapshot went are forgotten. False when the
// listing or a drop failed (the error in lastError(); a failed
// listing is logged to log_result.txt too): the drops stop there.
bool DropTablesLike(const QString& pattern);
// True for the name of a month's snapshot table (six digits, "_T_" and the
// table's name) that the program's SQL can name.
bool IsSnapshotTable(const QString& name);
// The table that the snapshot `name` copies ("T_名簿" of "202404_T_名簿"),
// "" when the name is no snapshot's.
QString SnapshotSourceTable(const QString& name);
// How a month's snapshot was made, as the file records it beside the
// snapshots (a store and the keeping of conditions alone look the same in
// the copies themselves).
enum class SnapshotOrigin {
  // Made before the file recorded it, or a plain copy: its period may be a
  // stored month's or the period of conditions kept alone.
  Unrecorded,
  Store,      // by a store of the period its T_PrimeData names
  KeptAlone,  // the conditions kept at a close or before a load: no store
};
// Records how the snapshot of `prefix` (as MonthPrefix makes it) was made,
// on the open connection and inside the caller's transaction; Unrecorded
// forgets it. False on failure (the connection says why).
bool RecordSnapshotOrigin(const QString& prefix, SnapshotOrigin origin);
// The table that records them (a file records none before its first).
QString SnapshotOriginsTable();
// The origins of the snapshots that an import took from the database
// attached as `schema` replace the file's own: those that database records,
// or none (`recorded` false). False on failure (the connection says why).
bool TakeSnapshotOrigins(Connection& cn, const QString& schema, bool recorded);

// A month kept with its conditions: the year and month of its prefix, the
// first day of its period as its copy of T_PrimeData names it (0 when that
// names no day of a month), and how it was made.
struct KeptMonth {
  int year = 0, month = 0, firstDay = 0;
  SnapshotOrigin origin = SnapshotOrigin::Unrecorded;
};
// The months kept whose prefix lies within `from` .. `to` (year * 12 +
// month - 1, both included), in the order of their prefix. A read that
// fails raises (vb::Error), as a failed read: never "nothing kept".
std::vector<KeptMonth> KeptMonths(int from = 0, int to = INT_MAX);

// Why the month's snapshot (its prefix, as MonthPrefix makes it) cannot be
// restored: the first of its tables that holds what the program cannot
// read, that cannot be read, or that would empty a live table the month
// cannot be without (a settings table, the members, the shift types), as
// DamagedColumn tells it; "" when none does (also when the month has no
// snapshot). The snapshot is judged in one read: nullopt when the file
// could not be read at all (another program writing it), a failed read
// counted (common::NoteFailedRead), which is no damage.
std::optional<QString> SnapshotDamage(const QString& prefix);

}  // namespace db
