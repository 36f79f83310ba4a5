#pragma once
// A ward written into a fresh first database and loaded the way a creation
// run loads it, for tests of whole creation attempts.

#include <gtest/gtest.h>

#include <map>
#include <memory>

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

// Two or three days off requested (希) and reserved for each of the
// members 1 .. `members`.
inline QString requests(int members) {
  QStringList requested;
  for (int m = 1; m <= members; ++m) {
    std::vector<int> days = {m * 7 % 30 + 1, (m * 11 + 5) % 30 + 1};
    if (m % 3 == 0) days.push_back((m * 13 + 9) % 30 + 1);
    for (const int d : days)
      requested << QStringLiteral("(%1, %2, %3)")
                       .arg(testsupport::wardMemberId(m))
                       .arg(d)
                       .arg(kRequested);
  }
  return QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES ") + requested.join(u',');
}

// The tables beside the ward; adjustDays: 勤務日数調整, adjustHours:
// 勤務時間調整; with `limits`, two days a member on which 早 and 夜 may
// not be given (unavailable shifts).
inline QStringList conditions(bool adjustDays, bool adjustHours = true, bool limits = false) {
  QStringList unavailable;
  for (int m = 1; m <= 12; ++m) {
    // The mask's bits follow the shift types' order: 早 1, 日 2, 夜 4.
    for (const int d : {(m * 5 + 3) % 30 + 1, (m * 17 + 2) % 30 + 1})
      unavailable << QStringLiteral("(%1, %2, 5)").arg(testsupport::wardMemberId(m)).arg(d);
  }
  QStringList tables = {
      requests(12), QStringLiteral("UPDATE T_PrimeData SET 不可予約_曜日固定=0"),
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

// The hours of each shift type as T_勤務種別表 holds them.
inline std::map<int, double> shiftHours() {
  std::map<int, double> hoursOf;
  for (const QString& row :
       testdb::dump(db::Cn(), QStringLiteral("SELECT [No], 勤務時間 FROM T_勤務種別表"))) {
    const QStringList f = row.split(u'|');
    hoursOf[f[0].toInt()] = f[1].toDouble();
  }
  return hoursOf;
}

inline StoredAgainstPlan storedAgainstPlan(double plannedHours = kPlannedHours) {
  std::map<int, double> hoursOf = shiftHours();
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
    if (h > plannedHours) {
      found.overPlan << QStringLiteral("%1 %2").arg(m).arg(h);
      found.hoursOver += h - plannedHours;
    }
  return found;
}

}  // namespace plannedtime

// A ward whose 明 is a work type of 0 hours, the night's hours all counted
// on 夜: `members` members (12 or 18), 30 days; 早 and 日 each a sixth of
// the members a day and 夜 one, 8 hours each and 夜 16; 夜 followed by 明;
// 9 planned days off and every member planned at full time, the 21 planned
// work days at 8 hours; the requests of the ward above; the last member may
// never work 夜. adjustDays and adjustHours: 勤務日数調整 and 勤務時間調整.
namespace zerohour {

constexpr int kNight = 3, kAfterNight = 4;
constexpr int kPlannedOff = 9, kPlannedHours = (30 - kPlannedOff) * 8;

struct Case {
  std::string name;
  int members;
  int seed;  // 乱数系列
};
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
inline const Case kCases[] = {{"Members12Series1", 12, -1}, {"Members12Series2", 12, -2},
                              {"Members12Series3", 12, -3}, {"Members18Series1", 18, -1},
                              {"Members18Series2", 18, -2}, {"Members18Series3", 18, -3}};

inline testsupport::Ward ward(int members, int seed) {
  testsupport::Ward w;
  w.members = members;
  w.shifts = {{QStringLiteral("早"), 1, members / 6}, {QStringLiteral("日"), 1, members / 6},
              {QStringLiteral("夜"), 1, 1},           {QStringLiteral("明"), 1, 0},
              {QStringLiteral("希"), 0, 0},           {QStringLiteral("公"), 0, 0}};
  w.plannedOff = kPlannedOff;
  w.required = {{kNight, kAfterNight}};
  w.autoRetry = 1;
  w.seed = seed;
  return w;
}

inline QStringList conditions(int members, bool adjustDays, bool adjustHours) {
  QStringList neverNight;
  for (int d = 1; d <= 30; ++d)
    neverNight << QStringLiteral("(%1, %2, 4)").arg(testsupport::wardMemberId(members)).arg(d);
  return {
      plannedtime::requests(members),
      QStringLiteral("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES ") + neverNight.join(u','),
      QStringLiteral("UPDATE T_PrimeData SET 不可予約_曜日固定=0"),
      QStringLiteral("UPDATE T_勤務種別表 SET 勤務時間=16 WHERE [No]=%1").arg(kNight),
      QStringLiteral("UPDATE T_勤務種別表 SET 勤務時間=0 WHERE [No]=%1").arg(kAfterNight),
      QStringLiteral("UPDATE T_名簿 SET 予定総勤務時間=%1").arg(kPlannedHours),
      QStringLiteral("UPDATE T_基本設定 SET 勤務日数調整=%1, 勤務時間調整=%2")
          .arg(adjustDays ? -1 : 0)
          .arg(adjustHours ? -1 : 0)};
}

// Watches every run of the hours adjustment through the pumps of events:
// the roster is taken when its progress text "勤務時間調整中" shows and
// compared when the text closes. Each cell the run changed is one fill, but
// a 明 after a 夜 changed with it belongs to that night's fill; each fill
// is judged by the hours it adds to the member, less those of the cells it
// replaced.
class HoursFillWatch {
 public:
  explicit HoursFillWatch(ui::ScriptedUi& ui) : m_ui(ui), m_hours(plannedtime::shiftHours()) {
    m_ui.onDoEvents = [this] { pumped(); };
  }
  ~HoursFillWatch() { m_ui.onDoEvents = nullptr; }
  HoursFillWatch(const HoursFillWatch&) = delete;
  HoursFillWatch& operator=(const HoursFillWatch&) = delete;

  int runs = 0;
  int fills = 0;
  QStringList withoutHours;  // "member/day shifts hours"

 private:
  using Roster = decltype(model::PeriodState::Time_Table);

  QString lastSplash() const {
    for (auto it = m_ui.shown.rbegin(); it != m_ui.shown.rend(); ++it)
      if (it->kind == QStringLiteral("splash")) return it->text;
    return QString();
  }
  void pumped() {
    const bool running = lastSplash() == QStringLiteral("勤務時間調整中");
    if (running && !m_before) {
      m_before = std::make_unique<Roster>(model::period().Time_Table);
    } else if (!running && m_before) {
      ++runs;
      judge(*m_before, model::period().Time_Table);
      m_before.reset();
    }
  }
  void judge(const Roster& before, const Roster& after) {
    const model::PeriodState& p = model::period();
    for (int m = 1; m <= p.Member_Cnt; ++m) {
      for (int d = 1; d <= p.Day_Cnt; ++d) {
        if (after[m][d] == before[m][d]) continue;
        QString shifts = common::GetShiftAbbr(after[m][d]);
        double added = m_hours[after[m][d]] - m_hours[before[m][d]];
        const int head = d;
        if (after[m][d] == kNight && d < p.Day_Cnt && after[m][d + 1] == kAfterNight &&
            before[m][d + 1] != kAfterNight) {
          ++d;
          shifts += common::GetShiftAbbr(kAfterNight);
          added += m_hours[kAfterNight] - m_hours[before[m][d]];
        }
        ++fills;
        if (!(added > 0))
          withoutHours << QStringLiteral("%1/%2 %3 %4").arg(m).arg(head).arg(shifts).arg(added);
      }
    }
  }

  ui::ScriptedUi& m_ui;
  std::map<int, double> m_hours;
  std::unique_ptr<Roster> m_before;
};

// The members whose stored roster gives them fewer days off (days without
// 早, 日, 夜 or 明) than planned ("member days off").
inline QStringList shortOfDaysOff(int members) {
  std::map<int, int> worked;
  for (const auto& [cell, s] : plannedtime::storedCells())
    worked[cell.first] += s >= 1 && s <= kAfterNight;
  QStringList shortOf;
  for (int m = 1; m <= members; ++m)
    if (30 - worked[m] < kPlannedOff) shortOf << QStringLiteral("%1 %2").arg(m).arg(30 - worked[m]);
  return shortOf;
}

// After a watched run, stored: every fill added hours, every member keeps
// the planned days off and every request stands.
inline void expectOnlyFillsAddingHours(const HoursFillWatch& watch, int members) {
  EXPECT_EQ(watch.withoutHours, QStringList())
      << watch.withoutHours.size() << " of " << watch.fills << " fills add no hours";
  EXPECT_EQ(shortOfDaysOff(members), QStringList());
  EXPECT_EQ(plannedtime::storedAgainstPlan(kPlannedHours).lost, QStringList());
}

}  // namespace zerohour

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
