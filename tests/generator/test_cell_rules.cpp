// The cell rules: each rule's reason alone, the first reason in the rules'
// order when several refuse, the manual check's own order, the sequence
// and combination rules, and that no rule leaves the roster or the sums
// changed.

#include <gtest/gtest.h>

#include <QFile>

#include "common/cp932.h"
#include "common/log_files.h"
#include "common/shift_mask.h"
#include "generator/cell_rules.h"
#include "generator/combination_rules.h"
#include "generator/sequence_rules.h"
#include "rule_fixture.h"

namespace {

using namespace rulestest;

// Both helpers go through neutralise(), setup, ready() and ask in this order, so one round leaves
// nothing behind for the next and the rules see prepared tables.
class CellRules : public RuleTest {
 protected:
  // Applies the setups of cases first .. last (all compatible) and expects
  // the reason of `first`, then the same for every later first case.
  template <typename Ask>
  void expectFirstReasonInOrder(const std::vector<Case>& cases, Ask ask) {
    // Round by round the leading rule is dropped while all later ones still refuse. The expected
    // reason can only come out if the check tests the rules in the order of the list.
    for (size_t first = 0; first < cases.size(); ++first) {
      // Many cases share one test, so the trace is what names the failing one.
      SCOPED_TRACE(cases[first].name);
      neutralise();
      for (size_t k = first; k < cases.size(); ++k) cases[k].setup();
      ready();
      EXPECT_EQ(ask(), cases[first].expected);
    }
  }
  // Each case alone.
  template <typename Ask>
  void expectEachAlone(const std::vector<Case>& cases, Ask ask) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      neutralise();
      c.setup();
      ready();
      EXPECT_EQ(ask(), c.expected);
    }
  }
};

// Member row 1 asks for 日 on Wednesday the 10th. Setups of the rules in
// their order; each writes cells of its own only.
const std::vector<Case>& assignableRules() {
  // The position in this list is part of its meaning: other tests pick setups by index (1 weekly
  // days, 4 interval, 6 next day's reservation, 8 work run, 9 required sequence, 10 count limit).
  // A case inserted in between shifts them.
  static const std::vector<Case> cases = {
      {"working hours",
       [] {
         // Eight planned hours cannot hold both the 半 on day 2 and the 日 asked for.
         model::period().MemberList(1, model::membercol::予定総勤務時間) = 8;
         model::period().Time_Table[1][2] = kHalf;
       },
       QStringLiteral("不可:出勤時間オーバー")},
      {"weekly work days",
       [] {
         // The 12th is the Friday of the same week, so 日 on Wednesday would be the second work day
         // where one is allowed.
         model::period().WeekWorkMax = 1;
         model::period().Time_Table[1][12] = kHalf;
       },
       QStringLiteral("不可:週間勤務日数不可")},
      {"unavailable shift", [] { model::period().UnavailTable(1, 10) = 1 << (kRowOfDay - 1); },
       QStringLiteral("不可:個人不可条件と一致")},
      {"previous day's shift",
       [] {
         model::period().Time_Table[1][9] = kNight;
         // This mask counts bits by shift number, so 日 is 1 << 0. The masks in UnavailTable count
         // by display row, where 日 in row 3 is 1 << 2. Mixing them up would bar another shift.
         model::period().NextDayNG[kNight] = 1 << (kDay - 1);
       },
       QStringLiteral("不可:連続勤務条件不可")},
      {"minimum interval",
       [] {
         // 日 on the 8th and again on the 10th are two days apart, less than the interval of 3. The
         // shift table is indexed by display row.
         model::period().ShiftTable(kRowOfDay, model::shiftcol::間隔) = 3;
         model::period().Time_Table[1][8] = kDay;
       },
       QStringLiteral("不可:最少勤務間隔 日")},
      {"forbidden sequence",
       [] {
         // The pattern alone refuses here: NextDayNG is left empty, so the previous-day rule stays
         // silent. The reason quotes the pattern's number, 7.
         model::period().Time_Table[1][9] = kNight;
         addKinsi(7, {1 << (kNight - 1), 1 << (kDay - 1)});
       },
       QStringLiteral("不可:禁止パターン No=7")},
      {"next day's reservation",
       [] {
         // The reservation is entered without a shift in the roster, so the rule has to look at
         // the reserved shift of the 11th.
         model::period().ReserveTable(1, 11) = kNight;
         model::period().NextDayNG[kDay] = 1 << (kNight - 1);
       },
       QStringLiteral("不可:翌日予約と不整合")},
      {"forbidden combination",
       [] {
         // Ids 101 and 102 may not both work 日. Row 2 (Id 102) already does, so row 1 would bring
         // the count to the forbidden 2.
         model::period().CombNgList.push_back(comb(kDay, 2, {101, 102}));
         model::period().Time_Table[2][10] = kDay;
       },
       QStringLiteral("不可:組み合わせ禁止")},
      {"work run",
       [] {
         // With work on the 11th, 日 on the 10th makes a run of two against a limit of one.
         model::period().MaxWorkRun = 1;
         model::period().Time_Table[1][11] = kHalf;
       },
       QStringLiteral("不可:連続勤務日数オーバー")},
      {"required sequence",
       [] {
         // 日 must be followed by 夜, but 夜 is unavailable on the 11th, so the chain fails on its
         // second day and 日 itself is refused.
         addHissu(1 << (kDay - 1), 1 << (kNight - 1));
         model::period().UnavailTable(1, 11) = 1 << (kRowOfNight - 1);
       },
       QStringLiteral("不可:連続必須パターン(1:日)の2日目に不可勤務指定有")},
      {"count upper limit",
       [] {
         // Two 日 are already placed and the limit is 2, so a third is one too many.
         model::period().ShiftTable(kRowOfDay, model::shiftcol::回数上限) = 2;
         model::period().Time_Table[1][1] = kDay;
         model::period().Time_Table[1][3] = kDay;
       },
       QStringLiteral("不可:勤務回数オーバー")},
  };
  return cases;
}

TEST_F(CellRules, EachRuleRefusesAloneWithItsReason) {
  expectEachAlone(assignableRules(), [] { return generator::ChkAssignable(1, kDay, 10, 0, 0); });
  // The counter-check: without a setup the same question is allowed, so the refusals above come
  // from the setups.
  neutralise();
  EXPECT_EQ(generator::ChkAssignable(1, kDay, 10, 0, 0), QString());
}

TEST_F(CellRules, TheFirstRuleInOrderGivesTheReason) {
  expectFirstReasonInOrder(assignableRules(),
                           [] { return generator::ChkAssignable(1, kDay, 10, 0, 0); });
}

TEST_F(CellRules, FilledAndReservedCells) {
  // The original and the current reservation tables both hold the shift, as for a cell reserved
  // beforehand.
  p().Time_Table[1][10] = kNight;
  p().ReserveTableOrg(1, 10) = kNight;
  p().ReserveTable(1, 10) = kNight;
  p().WeekWorkMax = 1;  // no rule runs on a filled cell
  p().Time_Table[1][12] = kHalf;
  ready();
  EXPECT_EQ(generator::ChkAssignable(1, kDay, 10, 0, 0), QStringLiteral("(2:夜)：予約済"));
  // The current reservation stays while the original one is gone. That difference turns the reason
  // from "reserved" into "required sequence", the state PlaceHissuChain leaves behind.
  p().ReserveTableOrg(1, 10) = 0;
  EXPECT_EQ(generator::ChkAssignable(1, kOff, 10, 0, -1), QStringLiteral("(2:夜)：連続必須"));

  // A free reserved cell: the mark ends the check unless the working-time
  // limits are asked, which replace it.
  neutralise();
  // The cell is free but reserved for the very shift asked. The last argument decides: -1 ends
  // with the mark, 0 goes on to the working-time limits.
  p().ReserveTableOrg(1, 10) = p().ReserveTable(1, 10) = kDay;
  ready();
  EXPECT_EQ(generator::ChkAssignable(1, kDay, 10, 0, -1), QStringLiteral("不可:：予約済"));
  EXPECT_EQ(generator::ChkAssignable(1, kDay, 10, 0, 0), QString());
  // Typed over by hand, the reserved cell holds nothing: no mark ends the
  // check.
  p().ReserveTable(1, 10) = 0;
  EXPECT_EQ(generator::ChkAssignable(1, kDay, 10, 0, -1), QString());
  p().ReserveTable(1, 10) = kDay;
  // With no work days planned, the limit refuses even the reserved shift, which proves that the
  // limits really ran in place of the mark.
  p().PlanWorkDays[1] = 0;
  EXPECT_EQ(generator::ChkAssignable(1, kDay, 10, 0, 0), QStringLiteral("不可:出勤日数オーバー"));
}

TEST_F(CellRules, RestTypesStopAfterTheCombinationRule) {
  assignableRules()[8].setup();   // work run
  assignableRules()[10].setup();  // count upper limit of 日
  // A second 公 would break this limit of 1, but the count rule comes after the point where rest
  // types leave the check.
  p().ShiftTable(4, model::shiftcol::回数上限) = 1;
  p().Time_Table[1][20] = kOff;
  ready();
  EXPECT_EQ(generator::ChkAssignable(1, kOff, 10, 0, 0), QString());
  // The same state still refuses 日, with the work run as the earlier of the two rules that apply.
  EXPECT_EQ(generator::ChkAssignable(1, kDay, 10, 0, 0),
            QStringLiteral("不可:連続勤務日数オーバー"));
}

// A day off adds no work day: the work-day limits that refuse 日 on the
// cell never refuse 公.
TEST_F(CellRules, WorkDayLimitsNeverRefuseADayOff) {
  const std::vector<Case> cases = {
      assignableRules()[1],
      {"work days beyond the plan", [] { p().PlanWorkDays[1] = 0; },
       QStringLiteral("不可:出勤日数オーバー")},
      {"weekly limit once the plan is exceeded",
       [] {
         p().AdjustHours = -1;  // no limit of the work days themselves
         // The weekly limit of 5 is far from reached in the week of the 10th. It refuses because
         // two work days are placed where the plan has one.
         p().WeekWorkMax = 5;
         p().PlanWorkDays[1] = 1;
         p().Time_Table[1][20] = kDay;
         p().Time_Table[1][21] = kHalf;
       },
       QStringLiteral("不可:週間勤務日数不可")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    neutralise();
    c.setup();
    ready();
    // 日 must be refused first; otherwise the empty answer for 公 would prove nothing.
    EXPECT_EQ(generator::ChkAssignable(1, kDay, 10, 0, 0), c.expected);
    EXPECT_EQ(generator::ChkAssignable(1, kOff, 10, 0, 0), QString());
  }
}

// A forbidden sequence with an empty group column binds every member, those
// without a group (member row 5) too.
TEST_F(CellRules, ForbiddenSequenceWithoutAGroupBindsMembersWithoutAGroup) {
  addKinsi(4, {bit(kNight), bit(kDay)});
  for (int m : {1, 5}) p().Time_Table[m][9] = kNight;
  ready();
  // The result is the number of the matching pattern, or 0 for none. The arguments are shift,
  // member row, day and last day.
  EXPECT_EQ(generator::MatchKinsiPtn(kDay, 1, 10, 30), 4);
  EXPECT_EQ(generator::MatchKinsiPtn(kDay, 5, 10, 30), 4);
  EXPECT_EQ(generator::ChkAssignable(5, kDay, 10, 0, 0), QStringLiteral("不可:禁止パターン No=4"));
}

// The manual check asks whether member row 1's day off on the 10th may
// become 日.
const std::vector<Case>& manualRules() {
  // The order differs from assignableRules(): the weekly limit comes after the sequence rules
  // here. Setups that share a cell must write the same value, since they are applied together in
  // the ordered test.
  static const std::vector<Case> cases = {
      {"the cell holds work", [] { model::period().Time_Table[1][10] = kHalf; },
       QStringLiteral("休み")},
      // A reserved day off, a required chain's cell or a kept entry.
      {"the cell is reserved", [] { model::period().ReserveTable(1, 10) = kOff; },
       QStringLiteral("予約済")},
      {"unavailable shift", [] { model::period().UnavailTable(1, 10) = 1 << (kRowOfDay - 1); },
       QStringLiteral("不可勤務")},
      {"working hours",
       [] {
         model::period().MemberList(1, model::membercol::予定総勤務時間) = 8;
         model::period().Time_Table[1][2] = kHalf;
       },
       QStringLiteral("勤務日数/時間超過")},
      {"previous day's shift",
       [] {
         model::period().Time_Table[1][9] = kNight;
         model::period().NextDayNG[kNight] = 1 << (kDay - 1);
       },
       QStringLiteral("連続不可")},
      {"next day's shift",
       [] {
         // Here the shift standing on the next day counts, not a reservation as in
         // assignableRules().
         model::period().Time_Table[1][11] = kNight;
         model::period().NextDayNG[kDay] = 1 << (kNight - 1);
       },
       QStringLiteral("不可勤務：翌日")},
      {"forbidden sequence",
       [] {
         model::period().Time_Table[1][9] = kNight;
         addKinsi(7, {1 << (kNight - 1), 1 << (kDay - 1)});
       },
       QStringLiteral("禁止パターン：7")},
      {"weekly work days",
       [] {
         model::period().WeekWorkMax = 1;
         model::period().Time_Table[1][12] = kHalf;
       },
       QStringLiteral("週間勤務日数")},
      {"work run",
       [] {
         model::period().MaxWorkRun = 1;
         // 夜 and not 半, because the next-day setup above also needs 夜 on the 11th; another shift
         // would overwrite it when both are applied.
         model::period().Time_Table[1][11] = kNight;
       },
       QStringLiteral("連続勤務日数")},
      {"forbidden combination",
       [] {
         model::period().CombNgList.push_back(comb(kDay, 2, {101, 102}));
         model::period().Time_Table[2][10] = kDay;
       },
       QStringLiteral("メンバー組み合わせ")},
      {"count upper limit",
       [] {
         model::period().ShiftTable(kRowOfDay, model::shiftcol::回数上限) = 2;
         model::period().Time_Table[1][1] = kDay;
         model::period().Time_Table[1][3] = kDay;
       },
       QStringLiteral("勤務回数上限")},
  };
  return cases;
}

TEST_F(CellRules, ManualCheckHasItsOwnOrder) {
  auto ask = [] {
    // The preset text shows that an allowed cell gets its reason cleared and not just left as it
    // was.
    QString reason = QStringLiteral("stale");
    // The argument order is shift, day, member, unlike ChkAssignable, which takes member, shift,
    // day. All are integers, so the compiler does not catch a swap.
    const int result = generator::ChkAssignableManual(kDay, 10, 1, 30, reason);
    EXPECT_EQ(result, reason.isEmpty() ? 0 : -1);
    return reason;
  };
  expectEachAlone(manualRules(), ask);
  expectFirstReasonInOrder(manualRules(), ask);
  neutralise();
  EXPECT_EQ(ask(), QString());
  // No interval, required-sequence or next-day-reservation rule.
  for (int k : {4, 9, 6}) assignableRules()[k].setup();
  ready();
  EXPECT_EQ(ask(), QString());
}

TEST_F(CellRules, WeekLimitRefusesEveryDayOnceThePlanIsExceeded) {
  // Two work days stand on the 20th and 21st against a plan of one, so the plan is exceeded before
  // the question is asked.
  p().WeekWorkMax = 5;
  p().PlanWorkDays[1] = 1;
  p().Time_Table[1][20] = kDay;
  p().Time_Table[1][21] = kHalf;
  ready();
  // Day 3 lies in a week without work and is refused all the same: past the plan, the week's own
  // count no longer matters.
  EXPECT_EQ(generator::ChkWeekLimit(1, 3), -1);
  EXPECT_EQ(generator::state().WeekLimitNote,
            QStringLiteral("週間勤務日数不可 基点=日 上限日数=5 日=04/03 Mem_No=1\r\n"));
  // Two planned days for two placed ones is not exceeded, so the normal weekly count applies again
  // and day 3 passes.
  p().PlanWorkDays[1] = 2;
  EXPECT_EQ(generator::ChkWeekLimit(1, 3), 0);
  // A weekly limit of 0 switches the rule off, even with the plan exceeded.
  p().WeekWorkMax = 0;
  p().PlanWorkDays[1] = 1;
  EXPECT_EQ(generator::ChkWeekLimit(1, 3), 0);
}

TEST_F(CellRules, WorkRunAllowsOneDayOverOnlyWhenFuzzy) {
  struct Row {
    const char* name;
    int run, fuzzy, secured, tryNo;
    bool hasLongRun;
    int expected;
  };
  // The run is passed in and compared with a limit of 3. One day over needs the fuzzy flag, and
  // then either all requirements secured or try 8 and later with no such run yet on the member's
  // row. Two over is refused even with both flags set.
  const Row rows[] = {
      {"within the limit", 3, 0, 0, 1, false, 0},
      {"one over, strict", 4, 0, -1, 10, false, -1},
      {"one over, every requirement met", 4, -1, -1, 1, false, 0},
      {"one over, late try, no such run yet", 4, -1, 0, 8, false, 0},
      {"one over, early try", 4, -1, 0, 7, false, -1},
      {"one over, late try, a run of that length", 4, -1, 0, 8, true, -1},
      {"two over", 5, -1, -1, 10, false, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    neutralise();
    p().MaxWorkRun = 3;
    p().FazyWorkRun = r.fuzzy;
    model::period().AllSecured = r.secured;
    model::period().TryNo = r.tryNo;
    // Days 2 to 5 form a run of four, the same length as the run being asked for.
    if (r.hasLongRun)
      for (int d = 2; d <= 5; ++d) p().Time_Table[1][d] = kDay;
    ready();
    EXPECT_EQ(generator::ChkWorkRun(r.run, 1), r.expected);
  }
}

TEST_F(CellRules, NextDayTests) {
  // After 夜 all three work shifts are barred, which leaves only days off for the next day.
  p().NextDayNG[kNight] = bit(kDay) | bit(kNight) | bit(kHalf);
  ready();
  EXPECT_TRUE(generator::IsNextDayNG(kNight, kDay));
  EXPECT_FALSE(generator::IsNextDayNG(kNight, kOff));
  EXPECT_FALSE(generator::IsNextDayNG(kNight, 0));
  // The values 200 and 999 have no entry in the mask, on either side of the comparison. They bar
  // nothing and, as the StopFlag check below shows, do not count as errors.
  EXPECT_FALSE(generator::IsNextDayNG(200, kDay));
  EXPECT_FALSE(generator::IsNextDayNG(kNight, 999));
  EXPECT_EQ(shell::state().StopFlag, 0);
  // The answer is about work: a permitted day off does not make it 1.
  EXPECT_EQ(generator::HasNextDayWork(kNight), 0);  // only the day off may follow
  EXPECT_EQ(generator::HasNextDayWork(kDay), 1);

  // A negative shift number, in contrast, is an error: the answer is still false, but the stop
  // flag is set and a message is shown.
  EXPECT_FALSE(generator::IsNextDayNG(-1, kDay));
  EXPECT_EQ(shell::state().StopFlag, -1);
  // Asserted and not just expected, because the next lines read the first element.
  ASSERT_EQ(m_ui->shown.size(), 1u);
  EXPECT_EQ(m_ui->shown[0].text, QStringLiteral("連続勤務必須パターンの値不正"));
  EXPECT_EQ(m_ui->shown[0].title, QStringLiteral("続行不可"));
}

TEST_F(CellRules, ForbiddenSequenceWindow) {
  struct Row {
    const char* name;
    std::function<void()> setup;
    int day;
    int expected;
  };
  const int32_t night = bit(kNight), dayBit = bit(kDay);
  // The shift asked is 日 throughout and is not written into the roster; the function puts it in
  // place of the cell of the given day when it compares.
  const Row rows[] = {
      {"ends on the day",
       [&] {
         p().Time_Table[1][9] = kNight;
         addKinsi(4, {night, dayBit});
       },
       10, 4},
      {"starts on the day",
       [&] {
         // The day asked may be any step of a pattern, so shifts already standing later are
         // compared too.
         p().Time_Table[1][11] = kNight;
         addKinsi(4, {dayBit, night});
       },
       10, 4},
      {"any work and a day off",
       [&] {
         // A step of 0 asks for a day off and the full mask for any work: 半 on the 9th, nothing on
         // the 10th and 日 on the 11th fit the three steps.
         p().Time_Table[1][9] = kHalf;
         addKinsi(5, {common::GetAllShiftMask(), 0, dayBit});
       },
       11, 5},
      {"a rest type is a day off",
       [&] {
         // A step of 0 is met by the rest type 公 as well as by an empty cell.
         p().Time_Table[1][10] = kOff;
         addKinsi(5, {night, 0, dayBit});
         p().Time_Table[1][9] = kNight;
       },
       11, 5},
      {"an undecided cell is no work",
       [&] {
         p().Time_Table[1][9] = 200;
         addKinsi(5, {common::GetAllShiftMask(), dayBit});
       },
       10, 0},
      {"the excluded group's member",
       [&] {
         // The group column names the group that is exempt; member row 1 belongs to group 1, so
         // the pattern does not bind it.
         p().Time_Table[1][9] = kNight;
         addKinsi(4, {night, dayBit}, QStringLiteral("1"));
       },
       10, 0},
      {"the first matching pattern",
       [&] {
         // No. 8 does not fit, while 6 and 4 both do. The result is 6, the first in list order and
         // not the smallest number.
         p().Time_Table[1][9] = kNight;
         addKinsi(8, {night, night});
         addKinsi(6, {night, dayBit});
         addKinsi(4, {night, dayBit});
       },
       10, 6},
      {"previous period unused",
       [&] {
         p().PrevTimeTable[1][1] = kNight;
         addKinsi(4, {night, dayBit});
       },
       1, 0},
      {"previous period used",
       [&] {
         // Only with this switch does day 1 see the shift of the day before the period, taken from
         // PrevTimeTable.
         p().UseInitValue = -1;
         p().PrevTimeTable[1][1] = kNight;
         addKinsi(4, {night, dayBit});
       },
       1, 4},
      {"early days test patterns ending before the day",
       [&] {
         // The pattern is complete on days 1 and 2, before the day asked, and is reported
         // nevertheless. The next case shows the same for day 17 without a match.
         p().Time_Table[1][1] = kNight;
         p().Time_Table[1][2] = kNight;
         addKinsi(4, {night, night});
       },
       3, 4},
      {"later days do not",
       [&] {
         p().Time_Table[1][15] = kNight;
         p().Time_Table[1][16] = kNight;
         addKinsi(4, {night, night});
       },
       17, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    neutralise();
    r.setup();
    ready();
    EXPECT_EQ(generator::MatchKinsiPtn(kDay, 1, r.day, 30), r.expected);
  }
}

TEST_F(CellRules, LongForbiddenSequenceSkipsStartsOutsideTheWindowAndIsLoggedOnce) {
  // 日 followed by seven days off: it fits the window only at starts that
  // do not hold the day's own shift in its first step.
  addKinsi(9, {bit(kDay), 0, 0, 0, 0, 0, 0, 0});
  ready();
  EXPECT_EQ(generator::MatchKinsiPtn(kDay, 1, 10, 30), 0);
  EXPECT_EQ(generator::MatchKinsiPtn(kDay, 1, 3, 30), 0);
  // Within the window it still matches.
  addKinsi(3, {0, 0, bit(kDay), 0, 0, 0, 0, 0});
  ready();
  // 日 is the third step, so the pattern starts on the 8th and ends on the 15th. No. 9 stands
  // earlier in the list and still does not match.
  EXPECT_EQ(generator::MatchKinsiPtn(kDay, 1, 10, 30), 3);
  QFile log(common::logFolder() + QStringLiteral("/log.txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = cp932::decode(log.readAll());
  // No. 9 was in the list for both ready() calls and No. 3 for the second only. The three matches
  // in between added no line.
  EXPECT_EQ(text.count(QStringLiteral("禁止パターン No=9")), 2);  // once per preparation
  EXPECT_EQ(text.count(QStringLiteral("禁止パターン No=3")), 1);
}

TEST_F(CellRules, RequiredChainTrialRestoresTheRoster) {
  const int32_t dayBit = bit(kDay), night = bit(kNight), half = bit(kHalf);
  struct Row {
    const char* name;
    std::function<void()> setup;
    int day;
    int expected;
  };
  // The result is the length of the chain, 0 when no rule starts with the shift, and negative when
  // the chain cannot be placed.
  const Row rows[] = {
      {"no chain", [] {}, 10, 0},
      {"a chain of three days",
       [&] {
         addHissu(dayBit, night);
         addHissu(night, half);
       },
       10, 3},
      {"rows read once in order",
       [&] {
         // The list is walked once. 日 passes the first rule, the second leads to 夜, and the rule
         // for 夜 is already behind, so the chain ends at two days.
         addHissu(night, half);
         addHissu(dayBit, night);
       },
       10, 2},
      {"cut at the period's end",
       [&] {
         // From the 29th the third day would fall after the 30th. The chain is not refused for
         // that, and the result still counts all three.
         addHissu(dayBit, night);
         addHissu(night, half);
       },
       29, 3},
      {"over the planned days",
       [&] {
         // The chain needs two work days and the plan has room for one.
         addHissu(dayBit, night);
         p().PlanWorkDays[1] = 1;
       },
       10, -1},
      {"the day after may not follow",
       [&] {
         // 夜 on the 11th would be followed by the 半 already on the 12th, which NextDayNG bars.
         // This has its own result, -2.
         addHissu(dayBit, night);
         p().Time_Table[1][12] = kHalf;
         p().NextDayNG[kNight] = half;
       },
       10, -2},
      {"a reservation in the way",
       [&] {
         addHissu(dayBit, night);
         p().ReserveTable(1, 11) = kHalf;
       },
       10, -1},
      {"the run gets too long",
       [&] {
         // The 9th, 10th and 11th would make a run of three where two are allowed.
         addHissu(dayBit, night);
         p().MaxWorkRun = 2;
         p().Time_Table[1][9] = kHalf;
       },
       10, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    neutralise();
    r.setup();
    ready();
    // Copied after ready() and compared after the trial: the trial may write into the tables, but
    // has to put everything back, also when it fails.
    const auto roster = p().Time_Table;
    const std::vector<float> sums = testsupport::sumsSnapshot();
    EXPECT_EQ(generator::TryHissuChain(kDay, 1, r.day), r.expected);
    EXPECT_EQ(p().Time_Table, roster);
    EXPECT_EQ(testsupport::sumsSnapshot(), sums);
  }
}

TEST_F(CellRules, RequiredSequenceReasons) {
  const int32_t dayBit = bit(kDay), night = bit(kNight);
  addHissu(dayBit, night);
  ready();
  EXPECT_EQ(generator::ChkHissuRule(kDay, 1, 10, 30, 0), QString());
  // 夜 is the second step of the rule and starts none itself, so there is nothing to check.
  EXPECT_EQ(generator::ChkHissuRule(kNight, 1, 10, 30, 0), QString());

  // The 11th is reserved for 日 where the chain needs 夜, so the trial fails and gives the general
  // reason.
  p().ReserveTable(1, 11) = kDay;
  EXPECT_EQ(generator::ChkHissuRule(kDay, 1, 10, 30, 0),
            QStringLiteral("連続必須で勤務数オーバー"));

  // A chain of one shift passes the trial whatever its run; without
  // chainMode the run before the day and the chain is checked.
  neutralise();
  addHissu(dayBit, dayBit);
  // 半 on the 8th and 9th with 日 on the 10th and 11th make four days against the limit of 3. The
  // last argument, 1, leaves this test out.
  p().Time_Table[1][8] = kHalf;
  p().Time_Table[1][9] = kHalf;
  p().MaxWorkRun = 3;
  ready();
  EXPECT_EQ(generator::ChkHissuRule(kDay, 1, 10, 30, 0),
            QStringLiteral("連続勤務日数超過(連続必須)"));
  EXPECT_EQ(generator::ChkHissuRule(kDay, 1, 10, 30, 1), QString());

  // The group column leaves the chain of a group's member shorter.
  neutralise();
  addHissu(dayBit, night, QStringLiteral("1"));
  // 夜 is unavailable for both members; only row 3, outside the exempt group 1, needs it and is
  // refused.
  p().UnavailTable(1, 11) = 1 << (kRowOfNight - 1);
  p().UnavailTable(3, 11) = 1 << (kRowOfNight - 1);
  ready();
  EXPECT_EQ(generator::ChkHissuRule(kDay, 1, 10, 30, 0), QString());
  EXPECT_EQ(generator::ChkHissuRule(kDay, 3, 10, 30, 0),
            QStringLiteral("連続必須パターン(1:日)の2日目に不可勤務指定有"));
}

TEST_F(CellRules, PlaceRequiredChainWritesRosterReservationsAndSums) {
  addHissu(bit(kDay), bit(kNight));
  // Together the two rules give 日, 夜, 公; the day off is a step of the chain like any other.
  addHissu(bit(kNight), bit(kOff));
  ready();
  // The result -1 means that the chain was placed.
  EXPECT_EQ(generator::PlaceHissuChain(kDay, 1, 10), -1);
  EXPECT_EQ(p().Time_Table[1][10], kDay);
  EXPECT_EQ(p().Time_Table[1][11], kNight);
  EXPECT_EQ(p().Time_Table[1][12], kOff);
  // The chain is also entered as reservations, which keeps later steps from changing its cells.
  EXPECT_EQ(p().ReserveTable(1, 10), kDay);
  EXPECT_EQ(p().ReserveTable(1, 11), kNight);
  EXPECT_EQ(p().ReserveTable(1, 12), kOff);
  EXPECT_EQ(generator::ChkAssignable(1, kHalf, 11, 0, 0), QStringLiteral("(2:夜)：連続必須"));
  const std::vector<float> kept = testsupport::sumsSnapshot();
  // The sums kept up to date while placing must equal a full recalculation. A chain step that
  // forgot to add its shift would show up here.
  model::CalcMemberSum();
  EXPECT_EQ(testsupport::sumsSnapshot(), kept);
}

// A chain whose later day a cell rule refuses would stop half made: its
// first shift is refused, and the roster and sums stay as they were.
TEST_F(CellRules, AChainThatWouldStopHalfMadeIsNotStarted) {
  // In both cases the first day taken alone is free; the obstacle lies on a later day of the chain
  // 日, 夜, 公.
  const struct {
    const char* name;
    std::function<void()> setup;
  } cases[] = {
      {"the third day is taken", [] { p().Time_Table[1][12] = kHalf; }},
      {"the second day completes a forbidden sequence",
       [] {
         // 夜 on the 11th in front of the 半 on the 12th would complete the forbidden pair.
         addKinsi(1, {bit(kNight), bit(kHalf)});
         p().Time_Table[1][12] = kHalf;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    neutralise();
    addHissu(bit(kDay), bit(kNight));
    addHissu(bit(kNight), bit(kOff));
    c.setup();
    ready();
    const auto roster = p().Time_Table;
    const std::vector<float> sums = testsupport::sumsSnapshot();
    EXPECT_EQ(generator::ChkAssignable(1, kDay, 10, 0, 0),
              QStringLiteral("不可:連続必須で勤務数オーバー"));
    EXPECT_EQ(p().Time_Table, roster);
    EXPECT_EQ(testsupport::sumsSnapshot(), sums);
    // Called although the check refused: placing must hold back by itself too and leave no first
    // day behind.
    generator::PlaceHissuChain(kDay, 1, 10);
    EXPECT_EQ(p().Time_Table, roster);
  }
}

TEST_F(CellRules, DayClassLetters) {
  // Day 1 is a Monday, day 6 a fixed Saturday off, day 29 a national holiday.
  for (int w = 1; w <= 7; ++w) p().WeekCondTable(2, w) = w == 2 ? 1 : 0;  // set B: Mondays
  struct Row {
    const char* letter;
    int day;
    int32_t use;
    bool expected;
  };
  // Weekday 2 is Monday, so set B fits the 1st and 8th but not the 9th. An empty letter or a 0
  // with spaces around it restricts nothing, 平 leaves out the fixed day off on the 6th, and 休
  // takes the holiday on the 29th. An unknown letter fits no day.
  const Row rows[] = {{"B", 1, 0, true},   {"", 2, 1, true},    {" 0 ", 2, 1, true},
                      {"平", 1, 1, true},  {"平", 6, 1, false}, {"休", 29, 1, true},
                      {"休", 2, 1, false}, {"B", 8, 1, true},   {"B", 9, 1, false},
                      {"I", 1, 1, false},  {"x", 1, 1, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.letter) + " " + std::to_string(r.day));
    EXPECT_EQ(generator::ChkDayClass(r.day, QString::fromUtf8(r.letter), r.use), r.expected);
  }
}

TEST_F(CellRules, ForbiddenCombinations) {
  int32_t candidate = kDay;
  struct Row {
    const char* name;
    std::function<void()> setup;
    int expected;
  };
  // The candidate counts as holding the shift although it is not in the roster. Ids 101 and 103
  // are member rows 1 and 5, so 日 in row 5 completes a pair.
  const Row rows[] = {
      {"another listed member holds it",
       [&] {
         p().CombNgList.push_back(comb(kDay, 2, {101, 103}));
         p().Time_Table[5][10] = kDay;
       },
       -1},
      {"not enough others",
       [&] {
         // The candidate and Id 103 make two, one below the three that are forbidden together.
         p().CombNgList.push_back(comb(kDay, 3, {101, 103, 102}));
         p().Time_Table[5][10] = kDay;
       },
       0},
      {"the member is not listed",
       [&] {
         p().CombNgList.push_back(comb(kDay, 2, {102, 103}));
         p().Time_Table[5][10] = kDay;
       },
       0},
      {"another shift",
       [&] {
         p().CombNgList.push_back(comb(kNight, 2, {101, 103}));
         p().Time_Table[5][10] = kNight;
       },
       0},
      {"any shift",
       [&] {
         // For a condition on any shift (999) even the undecided value 200 counts as a shift held.
         p().CombNgList.push_back(comb(999, 2, {101, 103}));
         p().Time_Table[5][10] = 200;
       },
       -1},
      {"letter not applying",
       [&] {
         // Switches the day letters on; the 10th is an ordinary Wednesday, so a condition for 休
         // does not apply.
         p().WeekCondOn[0] = 1;
         p().CombNgList.push_back(comb(kDay, 2, {101, 103}, QStringLiteral("休")));
         p().Time_Table[5][10] = kDay;
       },
       0},
      {"effort only in the last try allows and ends the scan",
       [&] {
         // In try 10 an effort-only condition no longer refuses, and the scan stops there. The
         // second record is the same but strict, and would refuse if it were reached.
         model::period().TryNo = 10;
         p().CombNgList.push_back(comb(kDay, 2, {101, 103}, {}, 1));
         p().CombNgList.push_back(comb(kDay, 2, {101, 103}));
         p().Time_Table[5][10] = kDay;
       },
       0},
      {"effort only before the last try",
       [&] {
         model::period().TryNo = 9;
         p().CombNgList.push_back(comb(kDay, 2, {101, 103}, {}, 1));
         p().Time_Table[5][10] = kDay;
       },
       -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    neutralise();
    candidate = kDay;
    r.setup();
    ready();
    EXPECT_EQ(generator::ChkCombNg(1, candidate, 10), r.expected);
  }
}

TEST_F(CellRules, ForbiddenCombinationOfTheDayMatchesMemberRowsAndAnyShift) {
  struct Row {
    const char* name;
    model::CombCondition record;
    int32_t cellA, cellB;
    int expected;
  };
  // This check looks at shifts already placed, without a candidate. An empty cell is not "any
  // shift", while 200 is.
  const Row rows[] = {
      {"listed members by Id", comb(kDay, 2, {101, 103}), kDay, kDay, -1},
      {"one short", comb(kDay, 2, {101, 103}), kDay, kNight, 0},
      {"any shift", comb(999, 2, {101, 103}), kHalf, 200, -1},
      {"any shift, a day off", comb(999, 2, {101, 103}), kHalf, 0, 0},
      {"weekday sets are not read", comb(kDay, 2, {101, 103}, QStringLiteral("休")), kDay, kDay,
       -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    neutralise();
    // The letters are switched on in every row, so the last one shows that this check ignores
    // them: the condition for 休 refuses on a Wednesday.
    p().WeekCondOn[0] = 1;
    p().CombNgList.push_back(r.record);
    p().Time_Table[1][10] = r.cellA;
    p().Time_Table[5][10] = r.cellB;
    ready();
    EXPECT_EQ(generator::ChkCombNgDay(10), r.expected);
  }
}

TEST_F(CellRules, RequiredCombinationNamesTheShiftNumberAndTheMembersHoldingIt) {
  // 日 is number 1 in display row 3; two members required, one holds it.
  p().CombMustList.push_back(comb(kNight, 1, {102}));
  // The trailing 1 is the effort flag, which comes back as the last number of the report.
  p().CombMustList.push_back(comb(kDay, 2, {101, 102, 103}, {}, 1));
  p().Time_Table[2][10] = kNight;
  p().Time_Table[1][10] = kDay;
  ready();
  QString text;
  EXPECT_EQ(generator::ChkHissuCombo(10, text), 0);
  // The numbers are the condition's place in the list (the first one is met), the shift number,
  // the members required, the members holding it and the effort flag.
  EXPECT_EQ(text, QStringLiteral("2,1,2,1,1"));
  p().Time_Table[5][10] = kDay;
  text.clear();
  // Here -1 means that all conditions are met and 0 that one is not, and the text stays empty when
  // they are met.
  EXPECT_EQ(generator::ChkHissuCombo(10, text), -1);
  EXPECT_EQ(text, QString());

  // A listed Id that is not on the roster ends the count.
  neutralise();
  // Id 101 does hold 日, but it stands after the unknown 999 and is no longer counted, so the
  // report says 0 of 1.
  p().CombMustList.push_back(comb(kDay, 1, {999, 101}));
  p().Time_Table[1][10] = kDay;
  ready();
  EXPECT_EQ(generator::ChkHissuCombo(10, text), 0);
  EXPECT_EQ(text, QStringLiteral("1,1,1,0,0"));
}

TEST_F(CellRules, CountAndPickListedMembers) {
  // The list holds member rows from index 1 on, and element 0 is a placeholder. The last argument
  // says how many entries are used, so with 2 the row at index 3 is left out.
  const std::vector<int> list = {0, 1, 2, 3};
  p().Time_Table[2][10] = kDay;
  p().Time_Table[3][10] = kDay;
  ready();
  EXPECT_EQ(generator::CountListOnShift(10, kDay, list, 3), 2);
  EXPECT_EQ(generator::CountListOnShift(10, kDay, list, 2), 1);

  // Rows 2 and 3 are taken; of rows 1 and 4, row 4 has more unavailable
  // shift types.
  const std::vector<int> candidates = {0, 1, 2, 4};
  // One unavailable shift makes row 4 the less flexible of the two free candidates, so it is
  // picked before row 1.
  p().UnavailTable(4, 10) = 1 << (kRowOfNight - 1);
  ready();
  QString report;
  EXPECT_EQ(generator::PickMustMember(10, kDay, candidates, 3, report), 4);
  // The report names the candidate that already holds the shift, not the one picked.
  EXPECT_EQ(report, QStringLiteral("  2:102→(1:日)\r\n"));
  report.clear();
  // Both candidates already hold the shift, so nobody is left to pick.
  EXPECT_EQ(generator::PickMustMember(10, kDay, {0, 2, 3}, 2, report), -1);
}

// A roster with every kind of cell, reservations of "??" and "*", and every
// condition switched on.
class RulesOnAFullRoster : public RuleTest {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    if (HasFatalFailure()) return;
    // Fourteen values run on across the rows without a restart. A row takes 31 cells for a period
    // of 30 days, so each member begins three values later and the rows differ.
    const int32_t values[] = {1, 0, 2, 3, 4, 200, 1, 0, 999, 2, 2, 0, 3, 200};
    int k = 0;
    for (int m = 1; m <= p().Member_Cnt; ++m)
      for (int d = 0; d <= p().Day_Cnt; ++d) p().Time_Table[m][d] = values[k++ % std::size(values)];
    for (int d = 1; d <= p().Day_Cnt; d += 3) {
      // Every third day gets one reservation, moving through rows 1 to 7: day 1 puts 200 in row 2,
      // day 4 puts 999 in row 5.
      p().ReserveTable(1 + d % 7, d) = d % 2 ? 200 : 999;
      p().ReserveTableOrg(1 + d % 7, d) = 999;
    }
    p().NextDayNG[kNight] = bit(kDay);
    p().NextDayNG[0] = bit(kNight);
    // Sets the bits of all display rows, so member 2 can take no shift type on day 5.
    p().UnavailTable(2, 5) = 0x7FFFFFFF;
    p().MaxWorkRun = 4;
    p().MaxRestRun = 3;
    p().WeekWorkMax = 5;
    p().ShiftTable(kRowOfDay, model::shiftcol::間隔) = 2;
    p().ShiftTable(kRowOfDay, model::shiftcol::回数上限) = 9;
    p().ShiftTable(kRowOfNight, model::shiftcol::回数下限) = 3;
    p().ShiftTable(kRowOfNight, model::shiftcol::優先GRP) = QStringLiteral("1");
    // The mask 7 is 1 + 2 + 4, so it accepts 日, 夜 or 半. The next pattern forbids four such days in
    // a row.
    addKinsi(1, {bit(kNight), 0, 7});
    addKinsi(2, {7, 7, 7, 7});
    addHissu(bit(kNight), bit(kOff));
    p().CombNgList.push_back(comb(999, 3, {101, 102, 103}));
    p().CombMustList.push_back(comb(kDay, 1, {106, 105}));
    p().FlexCond[1] = flexText(10, kNight, QStringLiteral("1"));
    model::period().MakeState = 1;
    p().AdjustDays = -1;
    // Comes last, so that the sums and tables are prepared from the finished state.
    ready();
  }
};

TEST_F(RulesOnAFullRoster, EveryRuleLeavesRosterAndSumsAsTheyWere) {
  const auto roster = p().Time_Table;
  const std::vector<float> sums = testsupport::sumsSnapshot();
  int refused = 0;
  for (int m = 1; m <= p().Member_Cnt; ++m)
    for (int d = 1; d <= p().Day_Cnt; ++d)
      for (int32_t s : {1, 2, 3, 4, 200, 999}) {
        refused += generator::ChkAssignable(m, s, d, 0, 0).isEmpty() ? 0 : 1;
        QString reason;
        // The answers do not matter here; the calls are made for their side effects, with the
        // special values 200 and 999 among the shifts.
        generator::ChkAssignableManual(s, d, m, p().Day_Cnt, reason);
        generator::ChkHissuRule(s, m, d, p().Day_Cnt, 0);
        generator::ChkCombNg(m, s, d);
        QString text;
        generator::ChkHissuCombo(d, text);
      }
  // Guards against an empty proof: if no cell were refused, the paths that leave a rule early
  // would not have run.
  EXPECT_GT(refused, 0);
  // Compared once after all calls, so a change by any rule on any cell shows, unless a later call
  // happened to undo it.
  EXPECT_EQ(p().Time_Table, roster);
  EXPECT_EQ(testsupport::sumsSnapshot(), sums);
}

}  // namespace
