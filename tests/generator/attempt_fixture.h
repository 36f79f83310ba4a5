#pragma once
// A ward written into a fresh first database and loaded the way a creation
// run loads it, for tests of whole creation attempts.

#include <gtest/gtest.h>

#include <map>

#include "common/control_window.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/text_file.h"
#include "common/vb_date.h"
#include "db/first_db_fixture.h"
#include "generator/check_lists.h"
#include "generator/generator_state.h"
#include "model/grid_bridge.h"
#include "model/period_loader.h"
#include "model/sheet_grids.h"
#include "model/work_arrays.h"
#include "support/ward_builder.h"

namespace attempttest {

constexpr int kDay = 1, kLate = 2, kNight = 3, kOff = 4;

// 12 members, 30 days; 日 3, 準 1 and 深 1 a day; 9 planned days off;
// 6 work days a week; 深 followed by 公 and by no work shift;
// one of members 1 .. 3 on 日; one member a day on 深 or 準 (flex).
inline testsupport::Ward feasibleWard() {
  testsupport::Ward w;
  w.shifts = {{QStringLiteral("日"), 1, 3},
              {QStringLiteral("準"), 1, 1},
              {QStringLiteral("深"), 1, 1},
              {QStringLiteral("公"), 0, 0}};
  w.weekLimit = 6;
  w.nextDayNg = {{kNight, 7}};
  w.required = {{kNight, kOff}};
  w.combinations = {{kDay, 1, {1, 2, 3}, 0}};
  w.flexCount = 1;
  w.flexShifts = {kNight, kLate};
  return w;
}

// A ward whose members have a planned total working time: 12 members, 30
// days; 早 2, 日 2 and 夜 1 a day, 7.5 hours each; 夜 followed by 明, a day
// off of its own type; 9 planned days off; two or three days off requested
// (希) and reserved for every member; a planned total time of 22 × 7.5
// hours, a day above the planned work days; automatic retry on. With
// `limits`, five work days a week at most as well (the runs are always
// limited to 5 work days and 3 days off).
namespace plannedtime {

constexpr int kNight = 3, kAfterNight = 4, kRequested = 5;
constexpr double kShiftHours = 7.5;
constexpr int kPlannedHours = 165;

inline testsupport::Ward ward(int seed, bool limits = false) {
  testsupport::Ward w;
  if (limits) w.weekLimit = 5;
  w.shifts = {{QStringLiteral("早"), 1, 2}, {QStringLiteral("日"), 1, 2},
              {QStringLiteral("夜"), 1, 1}, {QStringLiteral("明"), 0, 0},
              {QStringLiteral("希"), 0, 0}, {QStringLiteral("公"), 0, 0}};
  w.required = {{kNight, kAfterNight}};
  w.autoRetry = 1;
  w.seed = seed;
  return w;
}

// The tables beside the ward; adjustDays: 勤務日数調整, adjustHours:
// 勤務時間調整; with `limits`, two days a member on which 早 and 夜 may
// not be given (unavailable shifts).
inline QStringList conditions(bool adjustDays, bool adjustHours = true, bool limits = false) {
  QStringList requested, unavailable;
  for (int m = 1; m <= 12; ++m) {
    std::vector<int> days = {m * 7 % 30 + 1, (m * 11 + 5) % 30 + 1};
    if (m % 3 == 0) days.push_back((m * 13 + 9) % 30 + 1);
    for (const int d : days)
      requested << QStringLiteral("(%1, %2, %3)")
                       .arg(testsupport::wardMemberId(m))
                       .arg(d)
                       .arg(kRequested);
    // The mask's bits follow the shift types' order: 早 1, 日 2, 夜 4.
    for (const int d : {(m * 5 + 3) % 30 + 1, (m * 17 + 2) % 30 + 1})
      unavailable << QStringLiteral("(%1, %2, 5)").arg(testsupport::wardMemberId(m)).arg(d);
  }
  QStringList tables = {
      QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES ") + requested.join(u','),
      QStringLiteral("UPDATE T_PrimeData SET 不可予約_曜日固定=0"),
      QStringLiteral("UPDATE T_勤務種別表 SET 勤務時間=%1 WHERE 区分=1").arg(kShiftHours),
      QStringLiteral("UPDATE T_名簿 SET 予定総勤務時間=%1").arg(kPlannedHours),
      QStringLiteral("UPDATE T_基本設定 SET 勤務日数調整=%1, 勤務時間調整=%2")
          .arg(adjustDays ? -1 : 0)
          .arg(adjustHours ? -1 : 0)};
  if (limits)
    tables << QStringLiteral("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES ") +
                  unavailable.join(u',');
  return tables;
}

// The roster stored in T_勤務表 read back against the plan: the reserved
// cells, those holding another shift ("member/day shift"), each member's
// hours, and the members above the planned time ("member hours") with the
// hours above it in all.
struct StoredAgainstPlan {
  int reserved = 0;
  QStringList lost;
  std::map<int, double> hours;
  QStringList overPlan;
  double hoursOver = 0;
};

// The shift stored in T_勤務表 by member and day.
inline std::map<std::pair<int, int>, int> storedCells() {
  std::map<std::pair<int, int>, int> stored;
  db::Recordset rs;
  EXPECT_TRUE(rs.Open(QStringLiteral("SELECT ID, 日付, 勤務No FROM T_勤務表"), db::Cn(),
                      db::adOpenKeyset, db::adLockReadOnly));
  for (; !rs.Eof(); rs.MoveNext())
    stored[{static_cast<int>(rs.value(0).toLong()) - testsupport::wardMemberId(0),
            vb::Day(rs.value(1).toDate())}] = static_cast<int>(rs.value(2).toLong());
  return stored;
}

inline StoredAgainstPlan storedAgainstPlan() {
  std::map<int, double> hoursOf;
  for (const QString& row :
       testdb::dump(db::Cn(), QStringLiteral("SELECT [No], 勤務時間 FROM T_勤務種別表"))) {
    const QStringList f = row.split(u'|');
    hoursOf[f[0].toInt()] = f[1].toDouble();
  }
  StoredAgainstPlan found;
  std::map<std::pair<int, int>, int> stored = storedCells();
  for (const auto& [cell, s] : stored) found.hours[cell.first] += hoursOf[s];
  for (const QString& row :
       testdb::dump(db::Cn(), QStringLiteral("SELECT Id, 日付, 勤務 FROM T_Work_予約"))) {
    const QStringList f = row.split(u'|');
    const int m = f[0].toInt() - testsupport::wardMemberId(0), d = f[1].toInt();
    ++found.reserved;
    if (stored[{m, d}] != f[2].toInt())
      found.lost << QStringLiteral("%1/%2 %3").arg(m).arg(d).arg(stored[{m, d}]);
  }
  for (const auto& [m, h] : found.hours)
    if (h > kPlannedHours) {
      found.overPlan << QStringLiteral("%1 %2").arg(m).arg(h);
      found.hoursOver += h - kPlannedHours;
    }
  return found;
}

}  // namespace plannedtime

class AttemptTest : public testdb::FirstDb {
 protected:
  void SetUp() override {
    FirstDb::SetUp();
    if (HasFatalFailure()) return;
    generator::resetState();
    ui::resetHeadlessControlWindow();
    shell::state().StopFlag = 0;
  }
  void TearDown() override {
    generator::resetState();
    FirstDb::TearDown();
  }
  // The ward written, with further changes to its tables, and the settings
  // read, as the driver does before an attempt.
  void prepare(const testsupport::Ward& w, const QStringList& changes = {}) {
    testsupport::buildWard(w);
    for (const QString& sql : changes) exec(sql);
    loadWard();
  }
  static void loadWard() {
    generator::InitWorkArrays();
    model::ReadPrimeData();
    model::LayoutSheetGrids(false);
  }
  static QString broken() {
    int from = 1;
    return model::GetRuleViolationText(-1, from);
  }
  static QString sheetText(int member, int day) {
    return model::GetSheetText(member, day).toString();
  }
  QString logText(const QString& name) {
    return textfile::read(m_dir.path() + QStringLiteral("/log/") + name);
  }
};

}  // namespace attempttest
