#pragma once
// Taking tables or the stored roster from another roster database file into
// the one now open. The source is attached read-only; each import replaces
// what it takes in one transaction, so a failure leaves the open database
// as it was.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/variant.h"

namespace model {

// True when `file` is the database now open (the same file, whatever its
// spelling or links).
bool isOpenDatabase(const QString& file);

// Whether the source database has the table; nullopt when that cannot be
// told (the file is missing, no database, or cannot be read: the error on
// db::Cn()), never "no such table" then.
std::optional<bool> TableExistsInDb(const QString& file, const QString& table);

// Replaces the rows of `table` in the open database with the source's,
// keeping the table's keys and types. A table the open database lacks is
// made from the schema after the "テーブル削除エラー" box. 0 done, -1 failed
// (also for a table the source lacks; the open database unchanged, the
// error on db::Cn()). The numbers of the table's rows are unknown after,
// unless `numbersFollowed`: the caller takes along what names them, and
// tells how they moved.
int CopyTableFromDb(const QString& table, const QString& source, bool numbersFollowed = false);

// The rows of the source's `table`, each its row number and then the
// columns named (Null where the source lacks the column); nullopt when the
// source cannot be read or lacks the table (the error on db::Cn()).
std::optional<std::vector<std::vector<vb::Variant>>> ReadSourceRows(const QString& source,
                                                                    const QString& table,
                                                                    const QStringList& columns);

// Every table of `tables` that the source has, and the source's month
// snapshots in place of all of the open database's, in one transaction;
// the other tables keep the open database's rows and are listed in
// `skipped`. `step` runs after each table of `tables`. The source must be
// a roster database that passes the check that a restore makes of a
// backup, in the tables it gives, its month snapshots included (each as
// the table it copies). A list without tables, or with a blank name (one
// the window could not read), is refused. The number of tables replaced,
// or -1 on failure (nothing replaced; the error or why the source was
// refused on db::Cn()).
long CopyTablesFromDb(const QStringList& tables, const QString& source, QStringList& skipped,
                      const std::function<void()>& step = {});

// The stored roster of one member (all when empty) in the source.
struct SourceShiftRows {
  QStringList shiftNumbers;  // the distinct shift numbers, as text
  int64_t count = 0;
};
// False when the source cannot be read or fails the check that a restore
// makes of a backup (the error on db::Cn()).
bool ReadSourceShiftRows(const QString& source, std::optional<int32_t> id, SourceShiftRows& out);
// The shift numbers the current shift types lack, each followed by ",".
QString UnknownShiftNumbers(const QStringList& shiftNumbers);
// Replaces the member's stored roster (all members' when empty) with the
// source's, 休平日 and 予約 included when the source has them. The rows
// added, or -1 on failure or a source that fails the check that a restore
// makes of a backup (nothing changed; the error on db::Cn()).
int64_t ImportShiftRows(const QString& source, std::optional<int32_t> id);

}  // namespace model
