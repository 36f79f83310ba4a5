/*
 * Writes a described ward into the database and then loads it the way a creation attempt finds it.
 * RotationWard() supplies a ward whose start roster meets its staffing exactly; build() stores
 * settings, shifts, members, the preceding week and the staffing in one transaction, then resets
 * and loads the program state from those tables. The load depends on the committed rows and on its
 * own order, and showStart() comes last because it writes into the grids laid out before it.
 */
#include "ward_fixture.h"

#include <QDate>

#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "db/db_upkeep.h"
#include "db/transaction.h"
#include "generator/creation_load.h"
#include "generator/generator_state.h"
#include "model/grid_bridge.h"
#include "model/period_loader.h"
#include "model/sheet_grids.h"
#include "model/work_arrays.h"

namespace wardtest {

namespace {

// A month from the 1st with the asked number of days.
QDate monthOf(int days) {
  // Any other number of days falls back to April, which has 30.
  switch (days) {
    case 28:
      return {2023, 2, 1};
    case 29:
      return {2024, 2, 1};
    case 31:
      return {2024, 3, 1};
    default:
      return {2024, 4, 1};
  }
}

}  // namespace

Ward RotationWard() {
  Ward w;
  w.shifts = {{kD, QStringLiteral("日勤"), QStringLiteral("日")},
              {kE, QStringLiteral("早番"), QStringLiteral("早")},
              {kL, QStringLiteral("遅番"), QStringLiteral("遅")},
              {kN, QStringLiteral("夜勤"), QStringLiteral("夜")},
              {kRest, QStringLiteral("公休"), QStringLiteral("公"), 0, 0}};
  w.members = 20;
  w.days = 30;
  w.maxWorkRun = 6;
  w.maxRestRun = 3;
  w.plannedDaysOff = 8;
  w.nextDayNG = {{kN, kD}, {kN, kE}, {kL, kE}};
  // Each group of ten members covers all ten offsets of its cycle on any day, so the daily
  // staffing is the sum of both cycles: 2 + 3 day shifts, 2 + 2 early, 2 + 2 late and 1 + 1
  // nights, just what need asks for.
  static const int kFirst[10] = {kD, kD, kE, kE, 0, kL, kL, kN, 0, 0};
  static const int kSecond[10] = {kD, kE, kL, kL, kN, 0, kD, kD, kE, 0};
  w.start = [](int m, int d) {
    const int* cycle = m <= 10 ? kFirst : kSecond;
    const int offset = (m - 1) % 10;
    // Days before the 1st make the remainder negative: member 1 on day -6 gives -7, and adding 10
    // leads to index 3.
    return cycle[((d - 1 + offset) % 10 + 10) % 10];
  };
  w.need = [](int s, int) { return s == kD ? 5 : s == kE || s == kL ? 4 : s == kN ? 2 : 0; };
  return w;
}

bool WardTest::build(const Ward& ward) {
  m_ward = ward;
  const QDate first = monthOf(ward.days);
  // A failed statement is recorded but does not end build(); the HasFailure() check after the
  // commit does that before anything is loaded.
  auto run = [&](const QString& sql, const db::Params& params = {}) {
    EXPECT_TRUE(db::Cn().Execute(sql, params))
        << sql.toStdString() << " " << db::Cn().error().text().toStdString();
  };
  db::Transaction tx(db::Cn());
  run(QStringLiteral("UPDATE T_PrimeData SET 作成年=?, 作成月=?, 基準開始日=1, 作成開始日=1, "
                     "月日数=?"),
      {first.year(), first.month(), ward.days});
  run(QStringLiteral("UPDATE T_設定値 SET フラグNo基準=1"));
  run(QStringLiteral("UPDATE T_基本設定 SET 休み記号='休', 初期値使用=0, 過去累計使用=0, "
                     "連続勤務日数上限=?, 連続休み日数上限=?, 週間勤務日数上限=0, 勤務日数調整=0, "
                     "勤務時間調整=0"),
      {ward.maxWorkRun, ward.maxRestRun});
  for (size_t r = 0; r < ward.shifts.size(); ++r) {
    const WardShift& s = ward.shifts[r];
    run(QStringLiteral("INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分, 勤務時間, 並び順) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {s.no, s.name, s.abbr, s.kubun, s.hours, static_cast<int>(r) + 1});
  }
  for (const auto& [a, b] : ward.nextDayNG)
    run(QStringLiteral("INSERT INTO T_DayBefore_Table ([No], 値) VALUES (?, ?)"),
        {a, generator::bitOf(b)});
  for (int m = 1; m <= ward.members; ++m) {
    const int id = 200 + m;
    run(QStringLiteral("INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名) VALUES (?, 0, ?, ?)"),
        {id, m, QStringLiteral("職員%1").arg(m)});
    run(QStringLiteral(
            "INSERT INTO T_Work_予定休み数 (Id, 予定休み数, 許容日数) VALUES (?, ?, '1')"),
        {id, ward.plannedDaysOff});
    // Day 0 is the day before the 1st, hence d - 1: the loop stores the seven days that precede
    // the month, continuing the same cycle backwards.
    for (int d = -6; d <= 0; ++d)
      run(QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (?, #%1#, ?, 0)")
              .arg(first.addDays(d - 1).toString(QStringLiteral("yyyy/MM/dd"))),
          {id, ward.start(m, d)});
  }
  for (const WardShift& s : ward.shifts)
    for (int d = 1; d <= ward.days; ++d)
      if (const int n = ward.need(s.no, d); n > 0)
        run(QStringLiteral("INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (?, ?, ?)"),
            {s.no, d, n});
  tx.commit();
  if (HasFailure()) return false;
  EXPECT_EQ(db::RebuildHolidayList(first.year(), first.month(), 1), QString());
  generator::resetState();
  generator::InitWorkArrays();
  model::ReadPrimeData();
  model::LayoutSheetGrids(false);
  EXPECT_EQ(model::作成条件読込(true), 1);
  showStart();
  return !HasFailure();
}

// Puts the start roster on the sheet; a 0 is shown as an empty cell.
void WardTest::showStart() {
  for (int m = 1; m <= m_ward.members; ++m)
    for (int d = 1; d <= m_ward.days; ++d) {
      const int s = m_ward.start(m, d);
      model::SetSheetText(m, d, s == 0 ? QString() : common::GetShiftAbbr(s), false, s);
    }
}

}  // namespace wardtest
