#pragma once
// The table steps of the import from Quorvane. Each takes the path of the
// source (the SQLite file that its "集計.mdb" was converted into) and copies
// one group of its tables into the roster database now open: the settings
// by column name, every other table by column position, converting colour
// and shift numbers on the way. Each returns its step code: 0 done, 1 its
// first source table is missing (the settings and shift-type steps: or any
// error), -1/-2 the source settings table cannot be opened / has no row, and
// kStepError when a write fails or a value does not fit (the caller restores
// the database).

#include <QString>

#include "common/varray.h"
#include "db/access_file.h"

namespace model::quorvane {

constexpr int kStepError = 2;

// The source's tables and, for the settings tables, the columns read by name.
const db::ReadableTables& readableTables();

// Rows 1..n and columns 0..f-1 of the source table, Null fields left Empty,
// row 0 and column f empty. Returns n.
long ReadSourceTable(const QString& sourcePath, const QString& table, vb::VArray2& rows);

// A shift number 1..31 as its mask; Empty and 0 give 0. Any other value
// raises an error.
int32_t shiftMaskOf(const vb::Variant& shiftNo);
// The colour number at the start of the value, translated; Empty gives 0.
int importColor(const vb::Variant& value);

int ImportSettings(const QString& sourcePath);
int ImportGroups(const QString& sourcePath);
int ImportMembers(const QString& sourcePath);
int ImportPlannedRest(const QString& sourcePath);
int ImportShiftTypes(const QString& sourcePath);
int ImportDayBefore(const QString& sourcePath);
int ImportPatterns(const QString& sourcePath);
int ImportRoster(const QString& sourcePath);
int ImportMinStaff(const QString& sourcePath);
int ImportDailyStaffing(const QString& sourcePath);
int ImportCombinations(const QString& sourcePath);
int ImportUnavailable(const QString& sourcePath);
int ImportReserved(const QString& sourcePath);

}  // namespace model::quorvane
