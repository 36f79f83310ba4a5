#include <gtest/gtest.h>

#include <functional>

#include "common/period_state.h"
#include "common/vb_error.h"
#include "model/group_membership.h"
#include "model/run_counting.h"
#include "support/module_state.h"
#include "support/period_fixture.h"

namespace {

// Shift types: 1 day (8 h), 2 night (16 h), 3 half day (4 h), 4 a rest
// type, 5 late (8 h). Rosters are written one character a day: '.' 0,
// '1'..'5' those shifts, 'U' 200 (undecided), 'A' 999 (any), 'D' 100, 'E' -1.
int shiftOf(QChar c) {
  switch (c.unicode()) {
    case '.':
      return 0;
    case 'U':
      return 200;
    case 'A':
      return 999;
    case 'D':
      return 100;
    case 'E':
      return -1;
    default:
      return c.digitValue();
  }
}

// May 2024 begins on a Wednesday; 31 days.
class RunCounting : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    testsupport::setShiftTypes({
        {1, "日勤", "日", 1, 8.0, {}, {}},
        {2, "夜勤", "夜", 1, 16.0, {}, {}},
        {3, "半日", "半", 0.5, 4.0, {}, {}},
        {4, "公休", "公", 0, 0.0, {}, {}},
        {5, "遅番", "遅", 1, 8.0, {}, {}},
    });
    testsupport::setMembers({{101, "A", 1, 0}, {102, "B", 2, 0}, {103, "C", 11, 0}});
    model::PeriodState& p = model::period();
    p.RosterYear = 2024;
    p.RosterMonth = 5;
    p.PeriodStartDay = 1;
    p.Day_Cnt = 31;
    p.ReserveTable.redim(p.Member_Cnt + 1, p.Day_Cnt + 1);
  }
  void TearDown() override { testsupport::resetAllState(); }

  // Days 1, 2, … of the period.
  static void setRoster(int member, const QString& days) {
    for (int d = 1; d <= days.size(); ++d)
      model::period().Time_Table[member][d] = shiftOf(days[d - 1]);
  }
  // The previous period, oldest first: the last character is the day
  // before day 1 (PrevTimeTable index 1), which roster day 0 holds too.
  static void setPrevious(int member, const QString& days) {
    model::PeriodState& p = model::period();
    const int n = static_cast<int>(days.size());
    for (int i = 0; i < n; ++i) p.PrevTimeTable[member][n - i] = shiftOf(days[i]);
    p.Time_Table[member][0] = p.PrevTimeTable[member][1];
  }
  static void useInitValue(bool on) { model::period().UseInitValue = on ? -1 : 0; }
};

}  // namespace

TEST_F(RunCounting, RestRunsReachIntoThePreviousPeriodOnlyWhenInUse) {
  struct Case {
    const char* previous;
    const char* roster;
    bool useInit;
    int day;
    int length;  // GetRestRunLength
    int before;  // GetRestRunBefore
  } cases[] = {
      // Rest on days 1..3 and the previous period's last four days.
      {"1....", "...1111111111111111111111111111", true, 2, 7, 6},
      {"1....", "...1111111111111111111111111111", false, 2, 3, 2},
      // The day itself counts even when it is work.
      {"11111", "..1..1111111111111111111111111.", false, 3, 5, 3},
      // A work day in between stops the walk before the previous period.
      {".....", ".1..111111111111111111111111111", true, 4, 2, 2},
      // 200, 999, 100, -1 and a rest type read as rest.
      {"1111U", "A4DE11111111111111111111111111.", true, 3, 5, 4},
      // The run through the last day ends there.
      {"11111", "111111111111111111111111111111.", false, 31, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.roster << " day " << c.day << " init " << c.useInit);
    setPrevious(1, c.previous);
    setRoster(1, c.roster);
    useInitValue(c.useInit);
    EXPECT_EQ(model::GetRestRunLength(1, c.day), c.length);
    EXPECT_EQ(model::GetRestRunBefore(1, c.day), c.before);
  }
}

TEST_F(RunCounting, WorkRunBefore) {
  setPrevious(1, ".1");
  setRoster(1, "113.111111111111111111111111111");
  useInitValue(false);
  EXPECT_EQ(model::GetWorkRunBefore(1, 3), 3);
  EXPECT_EQ(model::GetWorkRunBefore(1, 1), 1);
  EXPECT_EQ(model::GetWorkRunBefore(1, 5), 1);  // day 4 is rest
  useInitValue(true);
  EXPECT_EQ(model::GetWorkRunBefore(1, 3), 4);  // one more from the previous period
  EXPECT_EQ(model::GetWorkRunBefore(1, 1), 2);
}

TEST_F(RunCounting, ShiftRunLength) {
  struct Case {
    const char* previous;
    const char* roster;
    bool useInit;
    int day, candidate, shift, expected;
  } cases[] = {
      // Shift 3 on the days before and after, candidate 5: the day is not counted.
      {".", "..313..........................", false, 4, 5, 3, 2},
      {".", "..313..........................", false, 4, 3, 3, 3},
      {"3", "3313...........................", true, 3, 3, 3, 5},
      {"3", "3313...........................", false, 3, 3, 3, 4},
      // Work runs: a rest-type candidate gives 0, -1 and work candidates count the day.
      {".", "11.11..........................", false, 3, 4, -1, 0},
      {".", "11.11..........................", false, 3, 0, -1, 0},
      {".", "11.11..........................", false, 3, -1, -1, 5},
      {".", "11.11..........................", false, 3, 3, 0, 5},
      {"1", "21U11..........................", true, 2, -1, -1, 3},  // 200 is rest
      {"1", "21111..........................", true, 2, 5, -1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.roster << " day " << c.day << " cand " << c.candidate);
    setPrevious(1, c.previous);
    setRoster(1, c.roster);
    useInitValue(c.useInit);
    EXPECT_EQ(model::GetShiftRunLength(1, c.day, c.candidate, c.shift), c.expected);
  }
}

TEST_F(RunCounting, SameShiftBefore) {
  setPrevious(1, "122");
  setRoster(1, "22122..........................");
  useInitValue(true);
  EXPECT_EQ(model::CountSameShiftBefore(1, 6, 2), 2);
  EXPECT_EQ(model::CountSameShiftBefore(1, 3, 2), 4);  // days 2, 1 and two before the period
  EXPECT_EQ(model::CountSameShiftBefore(1, 3, 0), 0);
  EXPECT_EQ(model::CountSameShiftBefore(1, 4, 1), 1);
  useInitValue(false);
  EXPECT_EQ(model::CountSameShiftBefore(1, 3, 2), 2);
}

TEST_F(RunCounting, DaysToNextRest) {
  setRoster(1, "1121U1111111111111111111111111A");
  EXPECT_EQ(model::GetDaysToNextRest(1, 31), 1);  // past the period reads as rest
  EXPECT_EQ(model::GetDaysToNextRest(1, 1), 4);   // days 2, 3, 4 and the 200 on day 5
  EXPECT_EQ(model::GetDaysToNextRest(1, 29), 2);  // day 30, then 999 on day 31
  // Cells past the period that hold work end at the array's end.
  model::period().Time_Table[1][32] = 1;
  EXPECT_EQ(model::GetDaysToNextRest(1, 31), 2);
}

TEST_F(RunCounting, ReservedRestAfter) {
  model::PeriodState& p = model::period();
  p.ReserveTable(1, 3) = 4;    // a rest type
  p.ReserveTable(1, 4) = 200;  // undecided counts as rest
  p.ReserveTable(1, 5) = 999;
  p.ReserveTable(1, 7) = 4;
  EXPECT_EQ(model::CountReservedRestAfter(1, 2), 3);
  EXPECT_EQ(model::CountReservedRestAfter(1, 5), 0);  // day 6 has no reservation
  p.ReserveTable(1, 6) = 1;
  EXPECT_EQ(model::CountReservedRestAfter(1, 5), 0);  // a work type
  p.ReserveTable(1, 31) = 4;
  EXPECT_EQ(model::CountReservedRestAfter(1, 30), 1);
}

TEST_F(RunCounting, RestRuns) {
  setPrevious(1, "1..");
  setRoster(1, "..11.111..11111.1111111111111..");
  useInitValue(true);
  EXPECT_EQ(model::CountRestRuns(0, 1), 5);
  EXPECT_EQ(model::CountRestRuns(4, 1), 1);  // the first run, with the previous period's two days
  EXPECT_EQ(model::CountRestRuns(2, 1), 2);  // days 9-10 and the run reaching the last day
  EXPECT_EQ(model::CountRestRuns(1, 1), 2);
  useInitValue(false);
  EXPECT_EQ(model::CountRestRuns(2, 1), 3);
}

TEST_F(RunCounting, RunsByLength) {
  struct Case {
    const char* previous;
    const char* roster;
    bool useInit;
    const char16_t* kind;
    int length, start, last, minimum, expected;
  } cases[] = {
      // Off: a single day off on day 1 is the seed, not a run of length 1.
      {"1", ".1111111111111111111111111111111", false, u"休み", 1, 0, 31, 31, 0},
      // On with start 0: day 0 (work) seeds, so day 1 is a finished single day off.
      {"1", ".1111111111111111111111111111111", true, u"休み", 1, 0, 31, 31, 1},
      // The run still open after the last day is never counted.
      {"1", "1111111111111111111111111111.1.", false, u"休み", 1, 0, 31, 31, 1},
      {"1", "1111111111111111111111111111.1.", false, u"勤務", 1, 0, 31, 31, 1},
      // Minimum: runs of at least that length count too.
      {".", "1.11.111.1111.11111.............", false, u"勤務", 99, 1, 31, 2, 4},
      {".", "1.11.111.1111.11111.............", false, u"勤務", 3, 1, 31, 31, 1},
      // 200 and 999 are rest.
      {".", "1U1A1.........................", false, u"休み", 1, 1, 31, 31, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.roster << " init " << c.useInit);
    setPrevious(1, c.previous);
    setRoster(1, c.roster);
    useInitValue(c.useInit);
    EXPECT_EQ(model::CountRunsByLength(1, QString::fromUtf16(c.kind), c.length, c.start, c.last,
                                       c.minimum),
              c.expected);
  }
}

TEST_F(RunCounting, SumRunsByLengthAddsEveryMember) {
  useInitValue(false);
  setRoster(1, "11.11.1111111111111111111111111");
  setRoster(2, "1.1.11111111111111111111111111.");
  setRoster(3, "1111111111111111111111111111111");
  EXPECT_EQ(model::SumRunsByLength(QStringLiteral("休み"), 1, 1, 0), 4);
  // Member 2's day 3, and member 1's days 1-2: the seed day only sets the state.
  EXPECT_EQ(model::SumRunsByLength(QStringLiteral("勤務"), 1, 1, 0), 2);
  EXPECT_EQ(model::SumRunsByLength(QStringLiteral("休み"), 1, 1, 4), 2);
}

TEST_F(RunCounting, WeekStartDay) {
  struct Case {
    int day, weekStart, expected;
  } cases[] = {
      {2, 1, -2},                          // Thursday 2 May, weeks from Sunday
      {5, 1, 5},                           // Sunday
      {5, 0, 5},                           // 0 reads as Sunday
      {1, 4, 1},                           // Wednesday 1 May, weeks from Wednesday
      {7, 4, 1},   {8, 4, 8}, {1, 5, -5},  // weeks from Thursday
      {31, 7, 25},
  };
  for (const Case& c : cases)
    EXPECT_EQ(model::GetWeekStartDay(c.day, c.weekStart), c.expected)
        << c.day << " " << c.weekStart;
}

TEST_F(RunCounting, WeekWorkDays) {
  // Week of day 2 from Sunday: days -2 .. 4, the previous period's last
  // three days read whatever UseInitValue says.
  setPrevious(1, "11.21");
  setRoster(1, "1.3.11111111111111111111111111.");
  useInitValue(false);
  struct Case {
    int day, weekStart, shift, ownDay, expected;
  } cases[] = {
      {2, 1, 0, 0, 5},   // prev 2, 1 (the '.' not), day 1, 3, and day 2 as if worked
      {2, 1, 0, -1, 4},  // day 2 by its content: rest
      {2, 1, 1, 0, 2},   // shift 1: prev 1 and day 1; the day itself not counted
      {2, 1, 3, -1, 1},  {3, 1, 3, -1, 1},
      {3, 1, 3, 0, 0},   // the day holds 3 but a given shift leaves it out
      {5, 1, 0, -1, 7},  // days 5..11
      {31, 1, 0, 0, 6},  // days 26..30 and the day itself
      {31, 1, 0, -1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "day " << c.day << " shift " << c.shift << " own " << c.ownDay);
    EXPECT_EQ(model::GetWeekWorkDays(1, c.day, c.weekStart, c.shift, c.ownDay), c.expected);
  }
}

TEST_F(RunCounting, WeekStartingOnDayZeroReadsRosterDayZero) {
  // Weeks from Tuesday: day 1 (Wednesday) lies in the week of days 0 .. 6.
  model::PeriodState& p = model::period();
  setRoster(1, ".......111111111111111111111111");
  setPrevious(1, ".");
  p.Time_Table[1][0] = 1;
  EXPECT_EQ(model::GetWeekWorkDays(1, 3, 3, 0, -1), 1);
}

TEST_F(RunCounting, PatternMatches) {
  using V = vb::Variant;
  // The only rest days of both periods: days 10..13.
  setPrevious(2, "1111111111");
  setRoster(2, "111111111....111111111111111111");
  useInitValue(true);
  EXPECT_EQ(model::CountPatternMatches(102, 11, 0, {V(0), V(0)}), 2);
  EXPECT_EQ(model::CountPatternMatches(102, 11, 1, {V(0), V(0)}), 1);  // days 12, 13 only
  EXPECT_EQ(model::CountPatternMatches(102, 11, 0, {V(0), V(0), V(1)}), 1);
  // Shift 5 on the last day matches, the empty position after it reading 0.
  setRoster(3,
            "111111111111111111111111111111"
            "5");
  EXPECT_EQ(model::CountPatternMatches(103, 5, 1, {V(5), V(0)}), 1);
  // A numeric text compares with a number by value.
  EXPECT_EQ(model::CountPatternMatches(103, 5, 1, {V("5"), V(0)}), 1);
  // Bad input.
  EXPECT_EQ(model::CountPatternMatches(999, 5, 1, {V(5)}), -1);
  EXPECT_EQ(model::CountPatternMatches(103, 5, 1, {}), -1);
}

TEST_F(RunCounting, PatternMayBeginInThePreviousPeriodWhenInUse) {
  using V = vb::Variant;
  setPrevious(1, "1111111122");
  setRoster(1, "2111111111111111111111111111111");
  useInitValue(true);
  EXPECT_EQ(model::CountPatternMatches(101, 5, 1, {V(2), V(2), V(2)}), 1);
  useInitValue(false);
  // Off: the first position is the day before the period.
  EXPECT_EQ(model::CountPatternMatches(101, 5, 1, {V(2), V(2), V(2)}), 0);
  EXPECT_EQ(model::CountPatternMatches(101, 5, 1, {V(2), V(2)}), 1);
}

TEST_F(RunCounting, ShiftOnDayByGroup) {
  model::PeriodState& p = model::period();
  testsupport::setGroups({{1, "一", 0, "2"}, {2, "二", 0, ""}, {11, "十一", 0, ""}});
  setRoster(1, "1");
  setRoster(2, "1");
  setRoster(3, "1");
  EXPECT_EQ(model::CountShiftOnDay(1, "", 1), 3);
  EXPECT_EQ(model::CountShiftOnDay(1, "1", 1), 2);  // group 1 includes group 2
  EXPECT_EQ(model::CountShiftOnDay(1, "2", 1), 1);
  EXPECT_EQ(model::CountShiftOnDay(1, "11", 1), 1);
  EXPECT_EQ(model::CountShiftOnDay(1, "1", 2), 0);
  // Sub-group lists match whole entries only.
  p.MemberList(3, model::membercol::補助GrpNo) = QStringLiteral("12");
  EXPECT_EQ(model::CountShiftOnDay(1, "1", 1), 2);
  p.MemberList(3, model::membercol::補助GrpNo) = QStringLiteral("3,1");
  EXPECT_EQ(model::CountShiftOnDay(1, "1", 1), 3);
}

TEST_F(RunCounting, GroupMembershipFollowsInclusionAndEndsCycles) {
  model::PeriodState& p = model::period();
  testsupport::setGroups({{1, "一", 0, "2"}, {2, "二", 0, "1,,x"}, {11, "十一", 0, ""}});
  model::KeyedCollection members;
  EXPECT_EQ(model::CollectGroupMembers(1, members), 2);
  EXPECT_EQ(members, (model::KeyedCollection{101, 102}));
  // A sub-group list naming 2 makes a member of 2, not of the group including it.
  p.MemberList(3, model::membercol::補助GrpNo) = QStringLiteral("2");
  EXPECT_TRUE(model::IsGroupMember(103, 2));
  EXPECT_FALSE(model::IsGroupMember(103, 1));
  EXPECT_FALSE(model::IsGroupMember(555, 1));
  model::KeyedCollection groups;
  EXPECT_EQ(model::CollectIncludedGroups(2, groups), 2);
  EXPECT_TRUE(model::IsCollectionKey("1", groups));
  EXPECT_FALSE(model::IsCollectionKey("3", groups));
}

TEST_F(RunCounting, WorkDaysCountNoSpecialNumbers) {
  setRoster(1, "1234UADE5");
  EXPECT_EQ(model::CountWorkDays(1), 4);  // 1, 2, 3 (half day) and 5
}

TEST_F(RunCounting, MemberSumsRebuildOnTopOfThePastValues) {
  model::PeriodState& p = model::period();
  p.DayClass[2] = 1;  // national holiday
  p.DayClass[3] = 2;  // fixed weekly day off
  p.DayClass[5] = 1;  // holidays holding a rest type and 200 count nothing
  p.DayClass[6] = 2;
  p.Member_Sum_K_Past[1] = 5;
  p.Member_Sum_K[1] = 5;
  p.Member_Sum[0][0] = 1;  // the past results are loaded
  setRoster(1, "132.4UA........................");
  setRoster(2, "5555555555555555555555555555555");
  p.Member_Sum[1][5] = 9;  // stale
  p.Member_Sum_K[2] = 7;   // stale, no past part

  for (int pass = 0; pass < 2; ++pass) {
    model::CalcMemberSum();
    EXPECT_EQ(p.Member_Sum[0][0], 1);
    EXPECT_EQ(p.Member_Sum[1][1], 1);
    EXPECT_EQ(p.Member_Sum[1][2], 1);
    EXPECT_EQ(p.Member_Sum[1][3], 1);
    EXPECT_EQ(p.Member_Sum[1][4], 1);
    EXPECT_EQ(p.Member_Sum[1][5], 0);
    EXPECT_EQ(p.Member_Sum[1][0], 0);   // a day off is no shift given
    EXPECT_EQ(p.Member_Sum[1][32], 6);  // every other cell, 200 and 999 included
    EXPECT_EQ(p.WorkDays[1], 2.5f);
    EXPECT_EQ(p.Member_Sum_K[1], 7);  // the past 5, the half day and the night
    EXPECT_EQ(p.MemberHours[1], 28.0f);
    EXPECT_EQ(p.Member_Sum[2][5], 31);
    EXPECT_EQ(p.WorkDays[2], 31);
    EXPECT_EQ(p.Member_Sum_K[2], 4);
    EXPECT_EQ(p.MemberHours[2], 248.0f);
    EXPECT_EQ(p.Member_Sum[3][32], 0);
    EXPECT_EQ(p.WorkDays[3], 0);
  }
}

// Scripts pass members and days of their own: one outside the roster arrays
// is error 9, never a read of the next member's row or past the array.
TEST_F(RunCounting, IndexOutsideTheRosterArraysIsSubscriptOutOfRange) {
  struct BoundsCase {
    const char* name;
    bool takesMember;
    std::function<int(int member, int day)> count;
  };
  const BoundsCase cases[] = {
      {"GetRestRunLength", true, [](int m, int d) { return model::GetRestRunLength(m, d); }},
      {"GetRestRunBefore", true, [](int m, int d) { return model::GetRestRunBefore(m, d); }},
      {"GetWorkRunBefore", true, [](int m, int d) { return model::GetWorkRunBefore(m, d); }},
      {"GetShiftRunLength", true,
       [](int m, int d) { return model::GetShiftRunLength(m, d, 1, 1); }},
      {"CountSameShiftBefore", true,
       [](int m, int d) { return model::CountSameShiftBefore(m, d, 1); }},
      {"GetDaysToNextRest", true, [](int m, int d) { return model::GetDaysToNextRest(m, d); }},
      {"CountReservedRestAfter", true,
       [](int m, int d) { return model::CountReservedRestAfter(m, d); }},
      {"GetWeekWorkDays", true,
       [](int m, int d) { return model::GetWeekWorkDays(m, d, 1, 0, -1); }},
      {"CountShiftOnDay", false,
       [](int, int d) { return model::CountShiftOnDay(d, QStringLiteral("1"), 1); }},
      {"CountShiftOnDay of all members", false,
       [](int, int d) { return model::CountShiftOnDay(d, QString(), 1); }},
  };
  const struct {
    int member, day;
  } indexes[] = {{1, 0},  {1, 32}, {151, 5}, {0, 5},  {1, 33},
                 {1, -1}, {1, 60}, {152, 5}, {-1, 5}, {400, 5}};
  auto inside = [](int index, int last) { return index >= 0 && index <= last; };
  useInitValue(true);
  for (const BoundsCase& c : cases) {
    for (const auto& at : indexes) {
      const bool expectError = !inside(at.day, model::kMaxDay) ||
                               (c.takesMember && !inside(at.member, model::kMaxMember));
      try {
        c.count(at.member, at.day);
        EXPECT_FALSE(expectError) << c.name << " read member " << at.member << ", day " << at.day;
      } catch (const vb::Error& e) {
        EXPECT_TRUE(expectError) << c.name << " " << at.member << "/" << at.day;
        EXPECT_EQ(e.number(), vb::errSubscriptRange) << c.name;
      }
    }
  }
  // Members alone, and the seed day of the run counter.
  for (int member : {-1, 152, 1000}) {
    EXPECT_THROW(model::CountWorkDays(member), vb::Error) << member;
    EXPECT_THROW(model::CountRestRuns(0, member), vb::Error) << member;
    EXPECT_THROW(model::CountRunsByLength(member, QStringLiteral("休み"), 1, 1, 31, 31), vb::Error)
        << member;
  }
  EXPECT_THROW(model::CountRunsByLength(1, QStringLiteral("休み"), 1, 33, 31, 31), vb::Error);
  EXPECT_NO_THROW(model::CountRunsByLength(1, QStringLiteral("休み"), 1, 32, 31, 31));
  // Shift 0 is answered before any array is read.
  EXPECT_EQ(model::CountSameShiftBefore(1, 99, 0), 0);
}
