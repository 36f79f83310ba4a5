// The re-adjust tool's search: single exchanges, the plans it finds, and
// that a search leaves the roster as it was.

#include <gtest/gtest.h>

#include "common/vb_date.h"
#include "generator/readjust.h"
#include "rule_fixture.h"

namespace {

using namespace rulestest;

// The tests put a day shift on member 1 on day 5 and look for someone who can take it over. They
// start with single exchanges through TrySwapPair(), go on to plans from SearchPlan(), and end
// with the plan's list handling, text and execution. A plan entry names a day and the two members,
// a and b, who trade cells on it. Tests that edit cells or unavailability call ready() before
// asking the generator, and the search() helper compares roster and sums around the call.
constexpr int kTarget = 1, kDayNo = 5;

class Readjust : public RuleTest {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    // A fatal failure in the base SetUp() only returns from that function, so without this check
    // the code would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    p().Time_Table[kTarget][kDayNo] = kDay;
    ready();
  }
  static void unavailable(int member, int day, int row) {
    // One bit stands for each shift row, row 1 being bit 0: row 3 gives 1 << 2 = 4. The assignment
    // replaces bits set earlier for that cell.
    p().UnavailTable(member, day) = 1 << (row - 1);
  }
  // Everyone but the target and `offMember` works a day shift on the day.
  void othersWork(int day, int offMember) {
    for (int m = 2; m <= p().Member_Cnt; ++m)
      if (m != offMember) p().Time_Table[m][day] = kDay;
  }
  // The search, checked to leave the roster and the sums untouched.
  generator::ReadjustPlan search(int day, int target, int& found) {
    // auto without a reference makes a copy, which the comparison after the search depends on.
    const auto roster = p().Time_Table;
    const std::vector<float> sums = testsupport::sumsSnapshot();
    generator::ReadjustPlan plan;
    found = generator::SearchPlan(plan, day, target);
    EXPECT_EQ(p().Time_Table, roster);
    EXPECT_EQ(testsupport::sumsSnapshot(), sums);
    return plan;
  }
};

struct PairCase {
  const char* name;
  std::function<void()> setup;
  int x, y;
  // 0 means the exchange was made, -1 that it was refused, and 1 that only the second member may
  // not take its new cell. In the last two the cells keep their values. Blocking member 2
  // therefore gives 1 for the pair (1, 2) but -1 for (2, 1).
  int expected;
  bool swapped;  // the exchange stays
};

TEST_F(Readjust, TrySwapPairAsksEachMemberAboutTheCellItReceives) {
  const PairCase cases[] = {
      {"a member with itself", [] {}, kTarget, kTarget, -1, false},
      {"the off member takes the shift", [] {}, kTarget, 2, 0, true},
      {"the off member may not take the shift", [] { unavailable(2, kDayNo, kRowOfDay); }, kTarget,
       2, 1, true},
      {"the first member may not take the shift", [] { unavailable(2, kDayNo, kRowOfDay); }, 2,
       kTarget, -1, false},
      {"two work cells", [] { p().Time_Table[2][kDayNo] = kNight; }, kTarget, 2, -1, false},
      {"the off member's day off is reserved",
       [] {
         p().Time_Table[2][kDayNo] = kOff;
         p().ReserveTable(2, kDayNo) = kOff;
       },
       kTarget, 2, -1, false},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so each round resets the conditions and lays the target's shift
    // again before its own setup.
    neutralise();
    p().Time_Table[kTarget][kDayNo] = kDay;
    c.setup();
    ready();
    const int32_t x = p().Time_Table[c.x][kDayNo], y = p().Time_Table[c.y][kDayNo];
    EXPECT_EQ(generator::TrySwapPair(c.x, c.y, kDayNo), c.expected);
    EXPECT_EQ(p().Time_Table[c.x][kDayNo], c.swapped ? y : x);
    EXPECT_EQ(p().Time_Table[c.y][kDayNo], c.swapped ? x : y);
  }
}

TEST_F(Readjust, AFreePartnerGivesAOneEntryPlan) {
  othersWork(kDayNo, 3);
  int found = 0;
  const generator::ReadjustPlan plan = search(kDayNo, kTarget, found);
  // The search returns the member who closes the plan, here the only one off, and 0 when there is
  // no plan.
  EXPECT_EQ(found, 3);
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_EQ(plan[0].day, kDayNo);
  EXPECT_EQ(plan[0].a, kTarget);
  EXPECT_EQ(plan[0].b, 3);
}

TEST_F(Readjust, AMemberWhoMayNotTakeTheShiftIsCarriedToTheNextDay) {
  othersWork(kDayNo, 2);
  unavailable(2, kDayNo, kRowOfDay);
  p().Time_Table[2][kDayNo + 1] = kDay;
  // The night keeps the target from being a free partner on day 6, since two work cells are not
  // exchanged. Member 2, who took the shift on day 5, then passes on its day 6 shift to member 3,
  // the first one off.
  p().Time_Table[kTarget][kDayNo + 1] = kNight;
  ready();
  int found = 0;
  const generator::ReadjustPlan plan = search(kDayNo, kTarget, found);
  EXPECT_EQ(found, 3);
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ((std::vector<int>{plan[0].day, plan[0].a, plan[0].b}),
            (std::vector<int>{kDayNo, kTarget, 2}));
  EXPECT_EQ((std::vector<int>{plan[1].day, plan[1].a, plan[1].b}),
            (std::vector<int>{kDayNo + 1, 2, 3}));
}

TEST_F(Readjust, NoPlanOnTheLastDayOrWhenNobodyIsOff) {
  // The other members are free on this day, yet the search gives no plan for the last day of the
  // period.
  p().Time_Table[kTarget][p().Day_Cnt] = kDay;
  ready();
  int found = -1;
  EXPECT_TRUE(search(p().Day_Cnt, kTarget, found).empty());
  EXPECT_EQ(found, 0);
  for (int d = kDayNo; d <= p().Day_Cnt; ++d)
    for (int m = 1; m <= p().Member_Cnt; ++m) p().Time_Table[m][d] = kDay;
  ready();
  EXPECT_TRUE(search(kDayNo, kTarget, found).empty());
  EXPECT_EQ(found, 0);
}

TEST_F(Readjust, PlanPushAppendsRemovesAndClears) {
  generator::ReadjustPlan plan;
  // The list stops at 100 entries, so pushes 101 to 120 are dropped.
  for (int i = 1; i <= 120; ++i) generator::PlanPush(plan, i, 1, 2);
  EXPECT_EQ(plan.size(), 100u);
  // The day argument doubles as a command: -1 removes the last entry, leaving day 99 at the back,
  // and 0 empties the list.
  generator::PlanPush(plan, -1, 0, 0);
  EXPECT_EQ(plan.size(), 99u);
  EXPECT_EQ(plan.back().day, 99);
  generator::PlanPush(plan, 0, 0, 0);
  EXPECT_TRUE(plan.empty());
}

TEST_F(Readjust, PlanTextListsEachExchangeWithItsDate) {
  const generator::ReadjustPlan plan{{5, 1, 2}, {6, 2, 3}};
  const QString text = generator::PlanText(plan, p().PeriodStartDate);
  EXPECT_TRUE(text.startsWith(QStringLiteral("以下のように勤務を入れ替えて調整します\r\n\r\n")));
  // The text shows the member's Id, not its row: row 1 is 101. Day 5 is counted from the period's
  // start date.
  EXPECT_TRUE(text.contains(QStringLiteral("2024/04/05日　<101 ")));
  EXPECT_TRUE(text.contains(QStringLiteral("2024/04/06日　<102 ")));
  EXPECT_EQ(text.count(QStringLiteral(" ⇔ <")), 2);
}

TEST_F(Readjust, ApplyPlanMakesTheExchangesOrUndoesThemAll) {
  // Grids for the fixture's seven members, which a carried-out plan redraws.
  model::LayoutSheetGrids(false);
  shell::state().ShiftUnsaved = 0;
  // The second exchange gives member 3 a shift it may not take.
  unavailable(3, kDayNo + 1, kRowOfNight);
  p().Time_Table[2][kDayNo + 1] = kNight;
  ready();
  const auto roster = p().Time_Table;
  // The first exchange is possible by itself, so an unchanged roster shows that it was taken back
  // when the second one failed.
  EXPECT_FALSE(generator::ApplyPlan({{kDayNo, kTarget, 2}, {kDayNo + 1, 2, 3}}));
  EXPECT_EQ(p().Time_Table, roster);
  EXPECT_EQ(shell::state().ShiftUnsaved, 0);
  EXPECT_TRUE(generator::ApplyPlan({{kDayNo, kTarget, 2}}));
  EXPECT_EQ(p().Time_Table[kTarget][kDayNo], 0);
  EXPECT_EQ(p().Time_Table[2][kDayNo], kDay);
  EXPECT_EQ(shell::state().ShiftUnsaved, -1);
}

}  // namespace
