/*
 * Fills the condition arrays of period() from the database: sequence rules, forbidden shifts and
 * reservations. Day-based tables go through one path: the Id gives the member row, the stored
 * index is turned into a period day, and rows that miss either are dropped. The reservation
 * functions share readReservations and differ in what they do with each entry it keeps.
 * ReservedFor records which members and period the rows of ReserveTable belong to, and
 * KeepReservationsWithMembers relies on it to move rows when the member list changes, so it must
 * be updated together with the two tables.
 */
#include "model/condition_loaders.h"

#include <algorithm>
#include <unordered_map>

#include "common/log_files.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shift_mask.h"
#include "common/vb_date.h"
#include "db/db_recordsets.h"
#include "db/db_upkeep.h"
#include "db/pauses.h"
#include "db/settings_store.h"
#include "model/condition_day_index.h"
#include "model/loader_values.h"
#include "model/work_arrays.h"

using namespace db::keys;

namespace model {

namespace {

QString counted(long n, const char16_t* unit) {
  return QString::number(n) + QString::fromUtf16(unit);
}

// The member row of a condition row's Id; -1 when the member is not loaded.
// A table names each member on many rows: each Id is looked up once.
class MemberRows {
 public:
  // A member that is not loaded is remembered as well, so its further rows cost no new search.
  int of(db::Recordset& rs) {
    const int32_t id = valLong(rs.value(QStringLiteral("Id")));
    auto row = m_rows.find(id);
    if (row == m_rows.end()) row = m_rows.emplace(id, common::GetMemberRowFromId(id)).first;
    return row->second;
  }

 private:
  std::unordered_map<int32_t, int> m_rows;
};

// The step columns d1 .. d7 of a forbidden sequence (columns 2 .. 8).
constexpr int kFirstStep = 2, kLastStep = 8, kNoCopy = 20;

}  // namespace

void ReadSequenceRules() {
  PeriodState& p = period();
  // Clearing first keeps a shift number that has no row in the table from holding the value of an
  // earlier load.
  p.NextDayNG.fill(vb::Variant());
  if (db::GetNextDayRuleCount() == 0) db::NormalizeShiftKeyedTables();

  db::Recordset& rs = db::RsOpenOrRaise(QStringLiteral("select * from T_DayBefore_Table"), -1);
  long rules = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    const double v = valOf(rs.value(QStringLiteral("値")));
    if (v != 0) ++rules;
    const int32_t no = valLong(rs.value(QStringLiteral("No")));
    // Rows of other numbers name no shift type.
    if (no >= 0 && no <= kMaxDay) p.NextDayNG[no] = v;
  }
  db::RsClose();
  if (rules > 0) analyzeLog(u"連続不可勤務", counted(rules, u" 種の設定有"));

  p.MaxWorkRun = common::NullToZero(db::GetDt(T_基本設定::連続勤務日数上限));
  analyzeLog(u"連続勤務上限", counted(p.MaxWorkRun, u" 日"));
  p.FazyWorkRun = common::NullToZero(db::GetDt(T_基本設定::Fazy_連続勤務日数));
  analyzeLog(u"　一日超過許可", p.FazyWorkRun != 0);
  p.MaxRestRun = common::NullToZero(db::GetDt(T_基本設定::連続休み日数上限));
  analyzeLog(u"連続休み上限", counted(p.MaxRestRun, u" 日"));

  // Columns by name, so that positions hold in files upgraded column by column.
  vb::VArray2 stored;
  const long n = db::LoadTableToArray(
      stored, QStringLiteral("SELECT [No], cnt, d1, d2, d3, d4, d5, d6, d7, d8, d9, Grp, メモ "
                             "FROM T_KinsiPattern ORDER BY [No]"));
  // A read that failed is no table without patterns: the load stops.
  if (n < 0) return;
  // Columns run from 0 to 20 although the query delivers 13: the last one keeps the pattern's No,
  // since column 0 is reused for the number of steps.
  p.KinsiPtn.redim(n, kNoCopy);
  for (int e = 0; e <= n; ++e)
    for (int c = 0; c <= stored.ubound2() && c < kNoCopy; ++c) p.KinsiPtn(e, c) = stored(e, c);
  p.KinsiPtn_Cnt = static_cast<int>(n);
  const int32_t all = common::GetAllShiftMask();
  long patterns = 0;
  for (int e = 1; e <= n; ++e) {
    // Must come before column 0 is overwritten with the step count below.
    p.KinsiPtn(e, kNoCopy) = p.KinsiPtn(e, 0);
    int steps = 0;
    for (int c = kFirstStep; c <= kLastStep; ++c) {
      vb::Variant& step = p.KinsiPtn(e, c);
      // Zero steps are passed over, not taken as the end. A row with d1 = 4, d2 = 999 and zeros
      // after that ends with 2 steps, its second one replaced by the mask of all shifts.
      if (step.toDouble() == 0) continue;
      ++steps;
      if (step.toDouble() == 999) step = all;
    }
    p.KinsiPtn(e, 0) = steps;
    if (steps > 0) ++patterns;
  }
  if (patterns > 0) analyzeLog(u"連続勤務禁止パターン", counted(patterns, u" 種"));

  const long sequences = db::LoadTableToArray(
      p.HissuPtnTable,
      QStringLiteral("SELECT [No], d1, d2, Grp, メモ FROM T_HissuPattern ORDER BY [No]"));
  if (sequences < 0) return;
  p.HissuPtn_Cnt = static_cast<int>(sequences);
  long required = 0;
  // One filled step of the two is enough for a row to count as a required pattern in the log.
  for (int e = 1; e <= p.HissuPtn_Cnt.toLong(); ++e)
    if (p.HissuPtnTable(e, 1).toDouble() != 0 || p.HissuPtnTable(e, 2).toDouble() != 0) ++required;
  if (required > 0) analyzeLog(u"連続勤務必須パターン", counted(required, u" 種"));
}

void ReadUnavailableShifts() {
  PeriodState& p = period();
  const bool convert = db::IsFlagNoBase();
  p.UnavailTable.redim(p.Member_Cnt + 1, p.Day_Cnt + 1);
  const ConditionDayIndex days = GetConditionDayIndex(T_PrimeData::条件開始曜日_不可);
  db::Recordset& rs = db::RsOpenOrRaise(QStringLiteral("select * from T_Work_不可"), -1);
  MemberRows rows;
  for (; !rs.Eof(); rs.MoveNext()) {
    const int m = rows.of(rs);
    const int d = days.StoredIndexToDay(valLong(rs.value(QStringLiteral("日付"))));
    // With the anchor on and W = 4, stored index 4 is day 1, while index 3 becomes day 0 and is
    // dropped. If two rows name the same member and day, the one read later stands.
    if (d >= 1 && d <= p.Day_Cnt && m > 0 && p.UnavailTable.inBounds(m, d))
      p.UnavailTable(m, d) =
          common::ConvMaskNoToRow(valLong(rs.value(QStringLiteral("勤務"))), convert);
  }
  if (rs.RecordCount() > 0) analyzeLog(u"個人禁止条件", counted(rs.RecordCount(), u" 個"));
  db::RsClose();
}

namespace {

// Reads T_Work_予約 into `table` (sized for the members and days), calling
// `reserved` for each reservation kept; returns the number of rows read.
template <typename F>
long readReservations(MemberDayArray& table, F reserved) {
  const PeriodState& p = period();
  table.redim(p.Member_Cnt + 1, p.Day_Cnt + 1);
  // Read as the reserved-shifts window reads them: rows stored with fixed
  // weekdays but no anchor (an older file, an import) are plain days.
  const ConditionDayIndex days = GetConditionDayIndex(T_PrimeData::条件開始曜日_予約);
  db::Recordset& rs = db::RsOpenOrRaise(QStringLiteral("select * from T_Work_予約"), -1);
  MemberRows rows;
  for (; !rs.Eof(); rs.MoveNext()) {
    const int m = rows.of(rs);
    const int d = days.StoredIndexToDay(valLong(rs.value(QStringLiteral("日付"))));
    const int32_t k = common::NullToZero(rs.value(QStringLiteral("勤務")));
    // Rows of members not loaded or of days outside the period are left out of the table and never
    // reach the callback, so callers may index by m and d without checking again.
    if (m <= 0 || d < 1 || d > p.Day_Cnt || !table.inBounds(m, d)) continue;
    table(m, d) = k;
    reserved(m, d, k);
  }
  // Taken while the recordset is still open; it counts the rows of the table, those skipped above
  // included.
  const long count = rs.RecordCount();
  db::RsClose();
  return count;
}

}  // namespace

void ReadReservedShifts(int fromDay) {
  PeriodState& p = period();
  const long count = readReservations(p.ReserveTable, [&p, fromDay](int m, int d, int32_t k) {
    // ReserveTable has the entry already; only the roster is spared. With fromDay 11, a
    // reservation on day 10 is held in the table but leaves the roster cell of that day as it is.
    if (k <= 0 || d < fromDay) return;
    int32_t& cell = p.Time_Table[m][d];
    // The old value stays in the sums beside the new one.
    if (cell != 0) p.SumsStale = true;
    cell = k;
    generator::UpdateMemberSum(m, k, d, 1);
  });
  if (count > 0) analyzeLog(u"個人予約条件", counted(count, u" 個"));
  // The copy is taken before anything else can change ReserveTable, so it shows the reservations
  // as stored.
  p.ReserveTableOrg = p.ReserveTable;
  p.ReservedFor = CurrentPeriodKey();
}

// The callback does nothing, so neither the roster nor the sums are touched.
void ReadReservations(MemberDayArray& table) {
  readReservations(table, [](int, int, int32_t) {});
}

void TakeStoredReservations() {
  PeriodState& p = period();
  ReadReservations(p.ReserveTable);
  p.ReserveTableOrg = p.ReserveTable;
  p.ReservedFor = CurrentPeriodKey();
}

void KeepReservationsWithMembers() {
  PeriodState& p = period();
  // An upper bound below 0 means the table was never sized, so there are no rows to carry over.
  if (p.ReserveTable.ubound1() < 0) return;
  PeriodKey now = CurrentPeriodKey();
  if (p.ReservedFor == now) return;
  // Rows of another period describe other days, so none of them can be kept, even for the same
  // members.
  if (!p.ReservedFor.samePeriod(now)) {
    TakeStoredReservations();
    return;
  }
  // Starting from the stored reservations gives members who are new to the list their rows; the
  // loop then overwrites the rows of those who were already there.
  MemberDayArray held;
  ReadReservations(held);
  MemberDayArray loaded = held;
  const std::vector<long>& was = p.ReservedFor.memberIds;
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    const auto found = std::find(was.begin(), was.end(), now.memberIds[m - 1]);
    if (found == was.end()) continue;
    // memberIds counts from 0 and table rows from 1: an Id found at position 2 was in row 3.
    const int from = static_cast<int>(found - was.begin()) + 1;
    for (int d = 0; d <= held.ubound2(); ++d) {
      held(m, d) = p.ReserveTable.get(from, d);
      loaded(m, d) = p.ReserveTableOrg.get(from, d);
    }
  }
  p.ReserveTable = std::move(held);
  p.ReserveTableOrg = std::move(loaded);
  // Comes last because `was` refers to the member list inside ReservedFor and the loop still needs
  // the old one.
  p.ReservedFor = std::move(now);
}

}  // namespace model
