#include "db/db_upkeep.h"

#include <sqlite3.h>

#include <QScopeGuard>
#include <QSet>

#include "common/failed_reads.h"
#include "common/lock_file.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_date.h"
#include "common/vb_math.h"
#include "db/connection.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/settings_store.h"
#include "db/transaction.h"

namespace db {

namespace {

// Null and the empty text count as 0.
double numberOf(const vb::Variant& v) { return vb::Val(v.toString()); }

}  // namespace

std::optional<std::vector<HolidayListDay>> HolidayListDays(long year, long month, long firstDay) {
  const vb::Date first = vb::DateSerial(year, month, firstDay);
  const vb::Date last = vb::DateSerial(year, month, firstDay + 30);
  const common::ReadWatch reads;
  CnOpen();
  const QString fixed = GetDt(keys::T_休日::固定休).toString();
  // As the settings window lists them: without national holidays when the
  // rules say so, whichever command makes the list.
  const bool national = !GetDt(keys::T_休日::NoNationalHoliday).toBool();
  QSet<double> holidays;
  if (national) {
    if (RsOpen(QStringLiteral("select 日付 from T_祝日表 where (日付>=? and 日付<=?)"), -1, {}, 0,
               0, {first, last}) != 0)
      return std::nullopt;
    for (; !Rs().Eof(); Rs().MoveNext()) holidays.insert(vb::Int(Rs().value(0).toDate().serial));
    RsClose();
  }
  // A rule that could not be read is no rule: no day is classed without it.
  if (reads.failed()) return std::nullopt;
  std::vector<HolidayListDay> days;
  days.reserve(31);
  for (int i = 1; i <= 31; ++i) {
    const vb::Date date = vb::DateSerial(year, month, firstDay + i - 1);
    const int w = vb::Weekday(date);
    const bool holiday = holidays.contains(date.serial);
    const QString mark = fixed.mid(w - 1, 1);
    days.push_back({date, w, holiday, mark, holiday ? 1 : (vb::Val(mark) == 1 ? 2 : 0)});
  }
  return days;
}

QString RebuildHolidayList(long year, long month, long firstDay) {
  const std::optional<std::vector<HolidayListDay>> days = HolidayListDays(year, month, firstDay);
  if (!days) return lastError().text();

  Transaction tx(Cn());
  if (RsOpen(QStringLiteral("delete * from T_休日リスト"), 0) != 0) return lastError().text();
  RsClose();
  if (RsOpen(QStringLiteral("select * from T_休日リスト"), 0) != 0) return lastError().text();
  Recordset& rs = Rs();
  bool ok = true;
  for (int i = 1; ok && i <= 31; ++i) {
    const HolidayListDay& day = (*days)[i - 1];
    // Written by position: the first column's name is the file's own.
    const vb::Variant values[] = {i,
                                  day.date,
                                  day.weekday,
                                  day.holiday ? vb::Variant(day.date) : vb::Variant(QString()),
                                  day.fixedMark,
                                  day.dayClass};
    ok = rs.AddNew();
    for (int k = 0; ok && k < 6 && k < rs.FieldCount(); ++k) ok = rs.setValue(k, values[k]);
    ok = ok && rs.Update();
  }
  const QString e = ok ? QString() : rs.error().text();
  RsClose();
  if (!e.isEmpty()) return e;
  return tx.commit() ? QString() : Cn().error().text();
}

bool IsFlagNoBase() { return vb::looseEquals(GetDt(keys::T_設定値::フラグNo基準), 1); }

void フラグNo基準設定() {
  if (IsFlagNoBase()) return;
  const vb::VArray2& shifts = model::period().ShiftTable;
  bool inOrder = true;
  for (int r = 1; inOrder && r <= shifts.ubound1(); ++r)
    inOrder = vb::looseEquals(shifts.get(r, 0), r);
  // A count that could not be read tells nothing: the mark stays unset.
  const vb::Variant unavailable = GetRecordCount(QStringLiteral("T_Work_不可"));
  const vb::Variant reserved = GetRecordCount(QStringLiteral("T_Work_予約"));
  if (unavailable.isEmpty() || reserved.isEmpty()) return;
  const bool hasData = numberOf(unavailable) > 0 || numberOf(reserved) > 0;
  if (inOrder || !hasData) SetDt(keys::T_設定値::フラグNo基準, static_cast<int16_t>(1));
}

long TryExecute(Connection& cn, const QString& sql) { return cn.Execute(sql) ? 0 : -1; }

long ExecuteWithRetry(Connection& cn, const QString& sql) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (TryExecute(cn, sql) == 0) return 0;
    for (int step = 0; step < 10; ++step) {
      ui::services().sleepMs(100);
      ui::services().doEvents();
    }
  }
  return -1;
}

long CountUnavailableInPeriod() {
  const auto& p = model::period();
  const bool anchored = numberOf(GetDt(keys::T_PrimeData::不可予約_曜日固定)) != 0 &&
                        numberOf(GetDt(keys::T_PrimeData::条件開始曜日_不可)) > 0;
  const long lo = anchored ? vb::Weekday(p.PeriodStartDate) : 1;
  const long hi = lo + p.Day_Cnt - 1;
  if (RsOpen(QStringLiteral(
                 "SELECT T_Work_不可.日付 From T_Work_不可 WHERE ((T_Work_不可.日付>=?) And "
                 "(T_Work_不可.日付<=?));"),
             0, {}, 0, 0, {static_cast<int>(lo), static_cast<int>(hi)}) != 0)
    return 0;
  const long n = Rs().RecordCount();
  RsClose();
  return n;
}

long GetNextDayRuleCount() {
  if (RsOpen(QStringLiteral("select * from T_翌日不可勤務"), -1) != 0) return 0;
  const long n = Rs().RecordCount();
  RsClose();
  return n;
}

std::vector<MemberComboItem> MemberComboItems(const QString& extraItem) {
  auto& sql = shell::state().SqlText;
  sql = QStringLiteral("SELECT DISTINCT ID, 氏名 FROM Q_全名簿 where 除外=0;");
  std::vector<MemberComboItem> items;
  if (!extraItem.isEmpty()) items.push_back({extraItem, 0});
  CnOpen();
  Recordset rs;
  if (rs.Open(sql, Cn(), adOpenKeyset, adLockReadOnly)) {
    for (; !rs.Eof(); rs.MoveNext())
      items.push_back({rs.value(QStringLiteral("ID")).toString() + u' ' +
                           rs.value(QStringLiteral("氏名")).toString(),
                       rs.value(QStringLiteral("ID")).toLong()});
    rs.Close();
  }
  return items;
}

QString CompactDb(const QString& dbPath) {
  CnCloseAll();
  // A file that the program did not hold before is not kept locked after,
  // compacted or not: another program may use it then.
  const bool held = lockfile::isHeld(dbPath);
  const auto done = qScopeGuard([&] {
    if (!held) lockfile::releaseUnused(dbPath);
  });
  Connection cn;
  if (!cn.Open(dbPath)) return cn.error().text();
  // VACUUM rewrites the file in place under its journal; its work copy stays
  // in memory, never in a shared temporary folder.
  const bool ok = cn.Execute(QStringLiteral("PRAGMA temp_store = MEMORY")) &&
                  cn.Execute(QStringLiteral("VACUUM"));
  // Another program in the middle of a write: in use, as when it opens.
  const Error e = !ok && isLockCode(sqlite3_errcode(cn.handle()))
                      ? Error{kErrFileInUse, describe(kErrFileInUse, dbPath)}
                      : cn.error();
  cn.Close();
  return ok ? QString() : e.text();
}

}  // namespace db
