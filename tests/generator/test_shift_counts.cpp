// Shift counts and their limits, shared days of two members, the flex
// condition texts and the two exchange tests the swap judge asks.

#include <gtest/gtest.h>

#include "generator/shift_counts.h"
#include "model/run_counting.h"
#include "model/work_arrays.h"
#include "rule_fixture.h"

namespace {

using namespace rulestest;

// These tests write shifts straight into the period's roster and check what the counting and limit
// functions make of them. Limits, groups and flex conditions are set up next to the cells, with
// ready() called before the functions that depend on prepared data. The two exchange tests read
// the roster as it stands after an exchange, so their cases store the finished cells and never
// swap anything. In the limit and exchange checks -1 is a refusal and 0 a pass, whereas
// HoldsFlexShift() answers -1 for a match.
class ShiftCounts : public RuleTest {};

TEST_F(ShiftCounts, CountsReadThePeriodsDaysOnly) {
  p().Time_Table[1][0] = kDay;  // the previous period's last day
  p().Time_Table[1][1] = kDay;
  p().Time_Table[1][30] = kDay;
  p().Time_Table[1][31] = kDay;  // past the period
  p().Time_Table[1][5] = kNight;
  EXPECT_EQ(generator::CountMemberShift(1, kDay), 2);
  EXPECT_EQ(generator::CountShiftExceptDay(1, kDay, 30), 1);
  // A day of -1 leaves no day out, so the result equals the plain count of 2.
  EXPECT_EQ(generator::CountShiftExceptDay(1, kDay, -1), 2);
  // Shift 0 counts the empty cells: 30 days less days 1, 5 and 30 give 27.
  EXPECT_EQ(generator::CountMemberShift(1, 0), 27);
}

TEST_F(ShiftCounts, MaxCountRefusesOnceTheUpperLimitIsReached) {
  struct Row {
    const char* name;
    vb::Variant upper;
    int32_t shift;
    int heldDays;
    int day;
    int expected;
  };
  // A member is refused when the days held equal the limit, not only when they exceed it. A limit
  // of 0 or an empty one never refuses.
  const Row rows[] = {
      {"three held, limit three", 3, kDay, 3, -1, -1},
      {"two held, limit three", 3, kDay, 2, -1, 0},
      {"three held, one of them left out", 3, kDay, 3, 2, 0},
      {"no limit", 0, kDay, 3, -1, 0},
      {"empty limit", vb::Variant(), kDay, 3, -1, 0},
      {"limit of another type", 3, kNight, 3, -1, 0},
      {"undecided cells have no limit", 3, 200, 3, -1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    neutralise();
    shiftColumn(kRowOfDay, model::shiftcol::回数上限, r.upper);
    for (int d = 1; d <= r.heldDays; ++d) p().Time_Table[1][2 * d] = r.shift;
    ready();
    // The held days are 2, 4 and 6, so a case's day 2 means the second of them, day 4. Leaving it
    // out brings three held days down to two, below the limit of three.
    EXPECT_EQ(generator::ChkMaxCount(1, r.shift, r.day == -1 ? -1 : 2 * r.day), r.expected);
  }
}

TEST_F(ShiftCounts, ComboDaysCountSharedDaysWithTheCandidateInPlace) {
  // Member 1 holds 日 on days 1, 2, 5; member 2 on days 2, 5, 6.
  for (int d : {1, 2, 5}) p().Time_Table[1][d] = kDay;
  for (int d : {2, 5, 6}) p().Time_Table[2][d] = kDay;
  struct Row {
    const char* name;
    int a, b, day, member;
    int32_t shift;
    int expected;
  };
  // Days 2 and 5 are shared, hence 2. The candidate's day is judged with the candidate in place of
  // the stored cell: a day shift for member 1 on day 6 makes 3, while a night on day 5 leaves only
  // day 2. If the candidate is neither of the two, its day drops out altogether, which also gives
  // 1.
  const Row rows[] = {
      {"no candidate", 1, 2, -1, -1, -1, 2},
      {"one member with itself", 1, 1, -1, -1, -1, 3},
      {"candidate A on a day B holds", 1, 2, 6, 1, kDay, 3},
      {"candidate A on a shared day", 1, 2, 5, 1, kDay, 2},
      {"candidate B on a day A holds", 1, 2, 1, 2, kDay, 3},
      {"candidate of another shift", 1, 2, 5, 1, kNight, 1},
      {"candidate of neither member", 1, 2, 5, 3, kDay, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(model::CntComboDays(kDay, r.a, r.b, r.day, r.member, r.shift), r.expected);
  }
}

TEST_F(ShiftCounts, MemberLowerLimitTakesTheLastLineWhoseGroupHoldsTheMember) {
  shiftColumn(kRowOfNight, model::shiftcol::回数下限, 2);
  // Group 1 holds Ids 101, 102 (its included group 2) and 103 (sub-group);
  // group 3 holds 106 and 102 and 103 (sub-groups). A line for another
  // abbreviation and the lines after an empty one are not read.
  m_minCountText = QStringLiteral("夜\t1\t4\r\n日\t3\t9\r\n夜\t3\t5\r\n\r\n夜\t9\t7");
  ready();
  struct Row {
    int32_t id;
    int32_t shift;
    int expected;
  };
  // Member 102 is in groups 1 and 3, so the later night line's 5 replaces the 4. Ids 105 and 999
  // match no night line and fall back to the shift type's own lower limit of 2. For the day shift
  // only group 3 has a line, so 106 gets 9 and 101 gets 0.
  const Row rows[] = {{101, kNight, 4}, {102, kNight, 5}, {106, kNight, 5}, {103, kNight, 5},
                      {105, kNight, 2}, {106, kDay, 9},   {101, kDay, 0},   {999, kNight, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    EXPECT_EQ(generator::GetMemberMinCount(r.shift, r.id), r.expected);
  }
  EXPECT_EQ(generator::GetMinCount(kNight), 2);
  EXPECT_EQ(generator::GetMinCount(200), 0);
}

TEST_F(ShiftCounts, FlexConditionTextsSplitIntoFieldsAndDays) {
  QStringList lines;
  for (int f = 0; f <= 8; ++f) {
    QStringList cells;
    // Each cell spells its own line and field, such as 7.31, so a value that lands in the wrong
    // place shows at once.
    for (int c = 0; c <= 33; ++c) cells << QStringLiteral("%1.%2").arg(f).arg(c);
    lines << cells.join(u'\t');
  }
  // Defined: the leading number of the text, read across its TABs.
  p().FlexCond = {QString(), QStringLiteral("1\t2"), QStringLiteral("\t\t")};
  generator::FlexCondArray cond;
  cond[3][3] = QStringLiteral("kept");
  // Index -1 asks which conditions are defined and splits nothing, so cond keeps its content.
  // Entry 1 reads as 12 and counts as defined; entry 2 has only TABs and does not.
  EXPECT_EQ(generator::ReadFlexCond(cond, -1), 1);
  EXPECT_EQ(cond[3][3], QStringLiteral("kept"));

  p().FlexCond = {QString(), lines.join(QStringLiteral("\r\n")), QStringLiteral("2\t\t1")};
  EXPECT_EQ(generator::ReadFlexCond(cond, 1), 7);
  EXPECT_EQ(cond[0][0], QStringLiteral("0.0"));
  EXPECT_EQ(cond[7][31], QStringLiteral("7.31"));
  // The short text must also blank the fields it lacks: cond[7][31] still holds 7.31 from the call
  // before and has to come back empty.
  EXPECT_EQ(generator::ReadFlexCond(cond, 2), 7);
  EXPECT_EQ(cond[0][0], QStringLiteral("2"));
  EXPECT_EQ(cond[0][1], QString());
  EXPECT_EQ(cond[0][2], QStringLiteral("1"));
  EXPECT_EQ(cond[0][3], QString());
  EXPECT_EQ(cond[7][31], QString());
}

TEST_F(ShiftCounts, FlexSwapRefusesHandingAGroupBoundShiftToANonMember) {
  // Rows 1 (101) and 2 (102) belong to group 1, rows 3 (106) and 4 (105) do not.
  struct Row {
    const char* name;
    QString group;
    int a, b;
    int32_t cellA, cellB;  // after the exchange
    int expected;
  };
  // In the first case member 1 now has the day shift and member 4 the night, so the night has left
  // group 1 and the exchange is refused. The second case is the same with a and b reversed,
  // because the order of the two must not matter.
  const Row rows[] = {
      {"member to non-member", QStringLiteral("1"), 1, 4, kDay, kNight, -1},
      {"non-member to member", QStringLiteral("1"), 4, 1, kNight, kDay, -1},
      {"member to member", QStringLiteral("1"), 1, 2, kDay, kNight, 0},
      {"non-member to non-member", QStringLiteral("1"), 3, 4, kDay, kNight, 0},
      {"non-member gave it to a member", QStringLiteral("1"), 1, 4, kNight, kDay, 0},
      {"no group on the day", QString(), 1, 4, kDay, kNight, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    neutralise();
    p().FlexCond[2] = flexText(10, kNight, r.group);
    p().Time_Table[r.a][10] = r.cellA;
    p().Time_Table[r.b][10] = r.cellB;
    ready();
    EXPECT_EQ(generator::ChkFlexSwap(10, r.a, r.b), r.expected);
    // The condition names day 10 only, so the same pair passes on day 9.
    EXPECT_EQ(generator::ChkFlexSwap(9, r.a, r.b), 0);
  }
}

TEST_F(ShiftCounts, HoldsFlexShiftMatchesTheDaysNonBlankShiftFields) {
  p().FlexCond[0] = flexText(10, kNight, {});
  generator::FlexCondArray cond;
  generator::ReadFlexCond(cond, 0);
  p().Time_Table[1][10] = kNight;
  EXPECT_EQ(generator::HoldsFlexShift(1, 10, cond), -1);
  EXPECT_EQ(generator::HoldsFlexShift(2, 10, cond), 0);  // 0 is no blank field
  // The shift matches but day 11 lies outside the condition, so holding it there does not count.
  p().Time_Table[1][11] = kNight;
  EXPECT_EQ(generator::HoldsFlexShift(1, 11, cond), 0);
}

TEST_F(ShiftCounts, PriorityGroupSwapRefusesHandingTheGroupsShiftToANonMember) {
  struct Row {
    const char* name;
    int a, b;
    int32_t cellA, cellB;  // after the exchange
    int expected;
  };
  // 夜 belongs to group 1 first (rows 1, 2, 5 are members).
  const Row rows[] = {
      {"member A lost it to B", 1, 4, kDay, kNight, -1},
      {"member B lost it to A", 4, 1, kNight, kDay, -1},
      {"between members", 1, 2, kDay, kNight, 0},
      {"between non-members", 3, 4, kDay, kNight, 0},
      {"a member received it", 1, 4, kNight, kDay, 0},
      {"day off and a shift without a group", 1, 4, 0, kDay, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    neutralise();
    // The group is set after neutralise(), which starts each round afresh, and before ready().
    shiftColumn(kRowOfNight, model::shiftcol::優先GRP, QStringLiteral("1"));
    p().Time_Table[r.a][10] = r.cellA;
    p().Time_Table[r.b][10] = r.cellB;
    ready();
    EXPECT_EQ(generator::ChkPriorityGrpSwap(10, r.a, r.b), r.expected);
  }
}

}  // namespace
