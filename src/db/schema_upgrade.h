#pragma once
// The upgrade at open: brings the roster database now open to the layout of
// the schema (missing columns with their starting values, the two tables that
// older files lack, the saved queries a file lacks, keys set and removed,
// columns widened, fixed rows, the shift-keyed tables, the days stored
// alone, the indexes a file lacks, the counts of the stored days an earlier
// build kept beside them dropped). It runs at every open, in one
// transaction on the open connection, each step in a savepoint of its own:
// a step that fails leaves the file as it was before it, is named in
// log.txt and is tried again at the next open. It changes nothing on a file
// that is up to date. The table probes and copies that other subsystems use
// live here too.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "common/variant.h"

namespace db {

class Connection;

// 0 after the upgrade ran (single steps may have failed); -1, after a
// message, when the database could not be opened (naming the base
// database), when it declares a column that the program queries by type
// otherwise (damaged; nothing is changed), when a saved query it lacks
// could not be made (naming them; nothing is kept), or when the upgrade's
// commit failed (nothing of it is kept).
int AddTableField();
// The same upgrade without a message: "" when it ran, else what AddTableField
// would tell.
QString UpgradeOpenDatabase();
// The same for a file being opened, at `path`: one that another program's
// write kept from the upgrade is in use, as the checks of a file opened say
// of one (and what to do).
QString UpgradeFileOpened(const QString& path);
// While one lives, `watch` is told each step of the upgrade at open by its
// name, before the step runs: where a test sees the file between steps.
class UpgradeStepsWatched {
 public:
  explicit UpgradeStepsWatched(std::function<void(const QString& step)> watch);
  ~UpgradeStepsWatched();
  UpgradeStepsWatched(const UpgradeStepsWatched&) = delete;
  UpgradeStepsWatched& operator=(const UpgradeStepsWatched&) = delete;

 private:
  std::function<void(const QString& step)> m_watch;
  const std::function<void(const QString& step)>* m_outer;
};

// Stores the days that the columns of days (T_勤務表.日付 and the others the
// schema declares so) hold at 00:00:00 as the day alone: the file check
// takes both forms, and the reads of a period find only the day alone. A
// table of one row per member and day keeps one row of a day it held in
// both forms (the day alone), and names each row dropped in log.txt once
// the transaction has committed. Runs in the transaction of every import,
// on the main database of `cn`. False, the error on `cn`, when a write
// failed.
bool StoreDaysAlone(Connection& cn);
// StoreDaysAlone once per file: the upgrade at open and the switch of the
// data root run it on a file that has not had it (one of an earlier build)
// and mark the file, so that later opens pass over its rows.
bool StoreDaysAloneOnce(Connection& cn);
// Takes that mark from the file at `path` (no connection of the program's
// in a transaction on it): the check of the file before its open found a
// day at midnight that another program stored since, and the open is to
// store its days alone again. False when the file could not be written.
bool ForgetDaysStoredAlone(const QString& path);

// Adds to the schema's table `table` of the open database the columns that
// the upgrade adds and it lacks, with their starting values, as the upgrade
// at open does: for a month's copy kept before a column existed, taken back
// over the live table. False when its columns cannot be read.
bool AddMissingColumns(const QString& table);
// Creates the table of the schema with its columns and key. 0 created, 1 it
// exists, -1 any other failure.
int CreateTable(const QString& table);
// ALTER TABLE … ADD the definition ("name type"); when added and `key` is not
// empty, writes `value` into the first row with SetDt. 0 added, 1 the column
// exists, -1 any other failure.
int AddField(const QString& table, const QString& columnDefinition, const QString& key = {},
             const vb::Variant& value = {});
// Sets the primary key (columns separated by ","), unless the table has that
// key already. Errors are ignored; returns 0.
int AddPrimaryKey(const QString& table, const QString& columns);
// Removes the primary key; a table without one is left alone. 0, or the
// error number when the table could not be rebuilt without its key.
long DropPrimaryKey(const QString& table);
// Whether the upgrade takes the primary key off the table (condition tables
// whose rows may repeat a key).
bool UpgradeDropsKeyOf(const QString& table);
// Rebuilds the table as a plain copy without key or index, inside one
// transaction: the copy is verified before its temporary twin is dropped, so
// a failed copy back leaves the table as it was. 0 done, -1 failed.
int RebuildTable(const QString& table);

// Whether the database now open has the table (or view) with at least one
// column; none when that cannot be read, the failure left as the last
// error.
std::optional<bool> TableExists(const QString& table);
// Drops the target when it exists and copies the source into it (SELECT
// INTO). 0 copied, -1 the source is missing, the catalogue cannot be read
// or the copy failed.
int CopyTable(const QString& source, const QString& target);
// 0 when dropped or absent, -1 when the drop failed or the catalogue
// cannot be read.
int DropTableIfExists(const QString& table);

}  // namespace db
