#pragma once
// The loaded sample period (April 2024, 30 days from Monday the 1st) with
// its roster and every condition emptied, so that each case of the cell
// rules and the swap judge switches on only what it tests. Shift numbers
// differ from their display rows: rows 1 .. 4 hold 3 (半, half day), 2 (夜),
// 1 (日) and 4 (公, day off). Member rows 1 .. 5 are Ids 101 (group 1),
// 102 (group 2, which group 1 includes; sub-group 3), 106 (group 3), 105
// (group 9) and 103 (no group; sub-groups 1 and 3); rows 6 and 7 (Ids 107
// and 108, group 3) are added here.

#include <gtest/gtest.h>

#include <functional>

#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "generator/generator_state.h"
#include "generator/rule_tables.h"
#include "model/run_counting.h"
#include "model/sheet_grids.h"
#include "model/work_arrays.h"
#include "support/period_db_fixture.h"

namespace rulestest {

// Shift numbers and their display rows.
constexpr int kHalf = 3, kNight = 2, kDay = 1, kOff = 4;
constexpr int kRowOfHalf = 1, kRowOfDay = 3, kRowOfNight = 2, kRowOfOff = 4;

inline model::PeriodState& p() { return model::period(); }
inline void shiftColumn(int row, int col, const vb::Variant& v) { p().ShiftTable(row, col) = v; }
// A forbidden sequence of elements (shift bits, 0 any day off).
inline void addKinsi(int number, const std::vector<int32_t>& steps, const QString& group = {}) {
  model::PeriodState& s = p();
  const int e = s.KinsiPtn_Cnt.toLong() + 1;
  vb::VArray2 grown;
  grown.redim(e, 20);
  for (int r = 1; r < e; ++r)
    for (int c = 0; c <= 20; ++c) grown(r, c) = s.KinsiPtn.get(r, c);
  grown(e, 0) = static_cast<int>(steps.size());
  grown(e, 1) = static_cast<int>(steps.size());
  for (size_t i = 0; i < steps.size(); ++i) grown(e, static_cast<int>(i) + 2) = steps[i];
  grown(e, 11) = group;
  grown(e, 20) = number;
  s.KinsiPtn = grown;
  s.KinsiPtn_Cnt = static_cast<long>(e);
}
// A required sequence d1 → d2 (shift bits).
inline void addHissu(int32_t d1, int32_t d2, const QString& group = {}) {
  model::PeriodState& s = p();
  const int e = s.HissuPtn_Cnt.toLong() + 1;
  vb::VArray2 grown;
  grown.redim(e, 4);
  for (int r = 1; r < e; ++r)
    for (int c = 0; c <= 4; ++c) grown(r, c) = s.HissuPtnTable.get(r, c);
  grown(e, 0) = e;
  grown(e, 1) = d1;
  grown(e, 2) = d2;
  grown(e, 3) = group;
  s.HissuPtnTable = grown;
  s.HissuPtn_Cnt = static_cast<long>(e);
}
inline model::CombCondition comb(int32_t shift, int32_t head, const std::vector<int32_t>& ids,
                                 const QString& letter = {}, int32_t effort = 0) {
  model::CombCondition c;
  c.勤務 = shift;
  c.人数 = head;
  c.Mem[0] = static_cast<int32_t>(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) c.Mem[i + 1] = ids[i];
  c.条件No = letter;
  c.努力 = effort;
  return c;
}
// Flex condition text with one shift field and a group on one day.
inline QString flexText(int day, int32_t shift, const QString& group) {
  QStringList lines;
  for (int f = 0; f <= 7; ++f) {
    QString line;
    for (int c = 0; c < 31; ++c) {
      QString v;
      if (c == day - 1 && f == 0) v = QStringLiteral("1");
      if (c == day - 1 && f == 1) v = QString::number(shift);
      if (c == day - 1 && f == 6) v = group;
      line += v + u'\t';
    }
    lines << line;
  }
  return lines.join(QStringLiteral("\r\n"));
}
inline int32_t bit(int n) { return generator::bitOf(n); }

class RuleTest : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    generator::resetState();
    ASSERT_EQ(load(true), 1);
    model::PeriodState& p = model::period();
    for (int r = 6; r <= 7; ++r) {
      p.MemberList(r, model::membercol::Id) = 101 + r;
      p.MemberList(r, model::membercol::グループNo) = 3;
    }
    p.Member_Cnt = p.Member_Cnt2 = 7;
    neutralise();
  }
  void TearDown() override {
    generator::resetState();
    PeriodDb::TearDown();
  }

  // An empty roster and no condition that refuses anything.
  void neutralise() {
    model::PeriodState& p = model::period();
    for (auto& row : p.Time_Table) row.fill(0);
    for (auto& row : p.PrevTimeTable) row.fill(0);
    p.ReserveTable.redim(p.Member_Cnt + 1, p.Day_Cnt + 1);
    p.ReserveTableOrg.redim(p.Member_Cnt + 1, p.Day_Cnt + 1);
    p.UnavailTable.redim(p.Member_Cnt + 1, p.Day_Cnt + 1);
    p.NextDayNG.fill(vb::Variant());
    p.KinsiPtn.redim(0, 20);
    p.KinsiPtn_Cnt = 0L;
    p.HissuPtnTable.redim(0, 4);
    p.HissuPtn_Cnt = 0L;
    p.CombNgList.assign(1, model::CombCondition{});
    p.CombMustList.assign(1, model::CombCondition{});
    p.FlexCond = {};
    p.MaxWorkRun = p.FazyWorkRun = p.MaxRestRun = p.WeekWorkMax = 0;
    p.BaseWeekday = 1;  // weeks from Monday
    p.UseInitValue = 0;
    p.AdjustDays = p.AdjustHours = 0;
    p.ScriptUse = 0;
    p.TryCount = 10;
    for (int m = 0; m <= model::kMaxMember; ++m) {
      p.PlanWorkDays[m] = 30;
      p.AllowDays[m] = 0;
      p.MemberList(m, model::membercol::予定総勤務時間) = vb::Variant();
    }
    for (int r = 1; r <= p.Shift_Cnt; ++r)
      for (int c : {model::shiftcol::間隔, model::shiftcol::回数上限, model::shiftcol::回数下限,
                    model::shiftcol::優先GRP})
        p.ShiftTable(r, c) = vb::Variant();
    model::period().TryNo = 1;
    model::period().AllSecured = 0;
    model::period().MakeState = 0;
    generator::state().WeekLimitNote.clear();
    shell::state().StopFlag = 0;
    m_minCountText.clear();
    ready();
  }
  // Sums and rule tables after a case changed the roster or the conditions.
  void ready() {
    model::CalcMemberSum();
    generator::PrepareRuleTables(m_minCountText);
  }

  QString m_minCountText;
};

// One case of a table: what it switches on, and what it expects.
struct Case {
  const char* name;
  std::function<void()> setup;
  QString expected;
};

}  // namespace rulestest
