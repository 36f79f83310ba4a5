#pragma once
// Named pauses of T_動作_間, rows added once by key, the shift-keyed tables
// kept at one row per shift-type number, and the repair of a too narrow day
// column.

#include <QString>
#include <QStringList>

#include "common/variant.h"

namespace db {

// Milliseconds of the pause whose 間名 equals `name` character for
// character (the last such row wins; Null reads 0); -1 when there is none or
// the table cannot be opened. Leaves Rs open.
long GetWaitTime(const QString& name);
// Inserts the pause unless a row of that name exists. 0 done, -1 on an error.
int AddWaitTimeIfMissing(const QString& name, long milliseconds, const QString& description);
// Inserts a row with the key and the "column=value" pairs (values as text,
// converted by the column's type) unless a row has that key. -1 when a row
// was inserted, 0 when one existed or on an error.
int AddKeyedRowIfMissing(const QString& table, const QString& keyColumn,
                         const vb::Variant& keyValue, const QStringList& pairs);
// T_休平日要人数 and T_翌日不可勤務 hold every key 1..最大種別数 (100 when
// it is empty) and no row with an empty key; other rows stay.
void NormalizeShiftKeyedTables();
// The same for one table: rows whose key is Null are deleted, missing keys
// 1..count added in ascending order. Returns "" or the error text.
QString FillKeyRows(const QString& table, const QString& keyColumn, int count);
// 列幅_シフト of T_設定値 below 210 (empty counts 0, Null is left) becomes 270.
void ResetShiftColumnWidth();

}  // namespace db
