/*
 * Reads and seeds small keyed tables through the recordset that RsOpen opens and Rs() hands out.
 * The inserts look for the key first, so a repeat after a success adds nothing.
 * NormalizeShiftKeyedTables takes the number of shift types from the settings and hands it to
 * FillKeyRows, which deletes and adds rows inside one transaction.
 */
#include "db/pauses.h"

#include <QSet>

#include "common/vb_math.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/settings_store.h"
#include "db/transaction.h"

namespace db {

long GetWaitTime(const QString& name) {
  if (RsOpen(QStringLiteral("select * from T_動作_間"), 0) != 0) return -1;
  Recordset& rs = Rs();
  long ms = -1;
  // The loop does not stop at a match, which is what lets a later row of the same name win.
  for (; !rs.Eof(); rs.MoveNext()) {
    const vb::Variant rowName = rs.value(QStringLiteral("間名"));
    if (!rowName.isNull() && rowName.toString() == name)
      ms = rs.value(QStringLiteral("時間")).toLong();
  }
  return ms;
}

int AddWaitTimeIfMissing(const QString& name, long milliseconds, const QString& description) {
  if (RsOpen(QStringLiteral("select * from T_動作_間 where( 間名=? )"), 0, {}, 0, 0, {name}) != 0)
    return -1;
  Recordset& rs = Rs();
  bool ok = true;
  if (rs.RecordCount() <= 0)
    ok = rs.AddNew() && rs.setValue(QStringLiteral("間名"), name) &&
         rs.setValue(QStringLiteral("時間"), static_cast<int>(milliseconds)) &&
         rs.setValue(QStringLiteral("説明"), description) && rs.Update();
  RsClose();
  return ok ? 0 : -1;
}

int AddKeyedRowIfMissing(const QString& table, const QString& keyColumn,
                         const vb::Variant& keyValue, const QStringList& pairs) {
  CnOpen();
  if (RsOpen(QStringLiteral("select * from ") + tableRef(Cn(), table), 0) != 0) return 0;
  Recordset& rs = Rs();
  bool found = false;
  for (; !rs.Eof() && !found; rs.MoveNext()) found = vb::looseEquals(rs.value(keyColumn), keyValue);
  bool added = false;
  if (!found && rs.AddNew() && rs.setValue(keyColumn, keyValue)) {
    bool ok = true;
    for (const QString& pair : pairs) {
      // Only the first "=" splits: "a=b=c" sets column a to "b=c", and a pair without "=" sets the
      // column it names to empty text.
      const qsizetype eq = pair.indexOf(u'=');
      ok = ok && rs.setValue(eq < 0 ? pair : pair.left(eq), eq < 0 ? QString() : pair.mid(eq + 1));
    }
    added = ok && rs.Update();
  }
  RsClose();
  return added ? -1 : 0;
}

QString FillKeyRows(const QString& table, const QString& keyColumn, int count) {
  CnOpen();
  Transaction tx(Cn());
  if (RsOpen(QStringLiteral("select * from ") + tableRef(Cn(), table), 0) != 0)
    return lastError().text();
  Recordset& rs = Rs();
  QSet<double> keys;
  bool ok = rs.fieldIndex(keyColumn) >= 0;
  while (ok && !rs.Eof()) {
    const vb::Variant key = rs.value(keyColumn);
    if (key.isNull()) {
      ok = rs.Delete();
    } else {
      keys.insert(key.toDouble());
    }
    // After a Delete, MoveNext stays where it is, since the following row has already moved up; no
    // row is skipped.
    ok = ok && rs.MoveNext();
  }
  // With count 4 and keys Null, 1 and 3, the pass above deletes the Null row and this one adds 2
  // and 4.
  for (int k = 1; ok && k <= count; ++k)
    if (!keys.contains(k)) ok = rs.AddNew() && rs.setValue(keyColumn, k) && rs.Update();
  // The error text is taken before RsClose, while the recordset still stands as it failed.
  const QString e = ok ? QString() : rs.error().text();
  RsClose();
  if (!e.isEmpty()) return e;
  return tx.commit() ? QString() : Cn().error().text();
}

void NormalizeShiftKeyedTables() {
  const vb::Variant max = GetDt(keys::T_PrimeData::最大種別数);
  const int count = max.isNull() ? 100 : vb::CInt(max.toDouble());
  FillKeyRows(QStringLiteral("T_休平日要人数"), QStringLiteral("勤務種別"), count);
  FillKeyRows(QStringLiteral("T_翌日不可勤務"), QStringLiteral("勤務No"), count);
}

void ResetShiftColumnWidth() {
  const vb::Variant width = GetDt(keys::T_設定値::列幅_シフト);
  if (!width.isNull() && width.toDouble() < 210)
    SetDt(keys::T_設定値::列幅_シフト, static_cast<int16_t>(270));
}

}  // namespace db
