/*
 * Checks the calendar arithmetic of a roster period and the searches over its shift tables. Year,
 * month, start day and day count in the global state define the period; day n is the start date
 * plus n - 1 and runs on across month ends. Tests change these fields or write shift numbers
 * straight into Time_Table and PrevTimeTable. The latter counts backwards: index 1 is the day just
 * before day 1, index 10 the tenth before.
 */
#include <gtest/gtest.h>

#include "common/period_days.h"
#include "common/period_state.h"
#include "support/module_state.h"

using namespace common;

namespace {

class PeriodDays : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    setPeriod(2024, 1, 25, 31);  // 2024-01-25 (a Thursday) .. 2024-02-24
  }
  void TearDown() override { testsupport::resetAllState(); }

  // Sets only the four fields and leaves the tables alone. The start day may be 0, which means the
  // last day of the month before.
  static void setPeriod(int year, int month, int startDay, int days) {
    model::PeriodState& p = model::period();
    p.RosterYear = year;
    p.RosterMonth = month;
    p.PeriodStartDay = startDay;
    p.Day_Cnt = days;
  }
};

TEST_F(PeriodDays, DaysRunOnIntoTheNextMonth) {
  EXPECT_EQ(GetMonthDay(1), 25);
  // 25 + 7 = 32, one past the end of January, so day 8 is 1 February.
  EXPECT_EQ(GetMonthDay(8), 1);
  EXPECT_EQ(GetPeriodDayNo(1), 8);
  // The reverse lookup: the 31st of January is day 7 of the period, since 25 + 6 = 31.
  EXPECT_EQ(GetPeriodDayNo(31), 7);
  EXPECT_EQ(FormatPeriodDay(8, QStringLiteral("mm/dd")), u"02/01");
  // Day 0 is not refused; it is the date before the start.
  EXPECT_EQ(FormatPeriodDay(0, QStringLiteral("yyyy/mm/dd")), u"2024/01/24");
  // Weekdays run from 1 for Sunday to 7 for Saturday, so Thursday is 5 and day 4, 28 January, is
  // 1.
  EXPECT_EQ(GetDayWeekday(1), 5);
  EXPECT_EQ(GetDayWeekday(4), 1);
}

TEST_F(PeriodDays, WeekdaysFollowEveryChangeOfThePeriod) {
  struct Change {
    int year, month, startDay;
    int weekdayOfDay1;
  };
  // Each changes one field of the period before: 2024-01-25 is a Thursday.
  const Change cases[] = {{2024, 1, 26, 6}, {2024, 2, 26, 2}, {2023, 2, 26, 1}, {2023, 2, 0, 3}};
  EXPECT_EQ(GetDayWeekday(1), 5);
  for (const Change& c : cases) {
    setPeriod(c.year, c.month, c.startDay, 31);
    EXPECT_EQ(GetDayWeekday(1), c.weekdayOfDay1) << c.year << '-' << c.month << '-' << c.startDay;
    // Day -6 is exactly one week before day 1.
    EXPECT_EQ(GetDayWeekday(-6), c.weekdayOfDay1);
    // Day 31 is 30 days after day 1. For a Friday start: (6 + 29) % 7 + 1 = 1, a Sunday.
    EXPECT_EQ(GetDayWeekday(31), (c.weekdayOfDay1 + 29) % 7 + 1);
  }
}

TEST_F(PeriodDays, DayOfMonthMissingOrTwice) {
  setPeriod(2023, 2, 1, 28);
  // February 2023 has no 31st, and 0 says so.
  EXPECT_EQ(GetPeriodDayNo(31), 0);
  EXPECT_EQ(GetPeriodDayNo(28), 28);
  // A count past the month's end meets day 1 again: the later day wins.
  setPeriod(2023, 2, 1, 31);
  EXPECT_EQ(GetPeriodDayNo(1), 29);
}

TEST_F(PeriodDays, AdjustExcludedDaysByWeekdayAndWorkingDay) {
  setPeriod(2024, 1, 1, 31);  // 2024-01-01 is a Monday
  model::PeriodState& p = model::period();
  // Days 1 and 8 are Mondays, so they tell exclusion by weekday from exclusion by day class in the
  // combined case.
  p.DayClass[1] = 1;  // national holiday
  p.DayClass[8] = 1;
  for (int d : {7, 14, 21, 28}) p.DayClass[d] = 2;  // Sundays as fixed days off
  // The first seven places stand for Sunday to Saturday; the eighth excludes days whose DayClass
  // is 0. A shorter or empty string leaves the missing places off.
  struct Case {
    const char* places;
    bool (*excluded)(int weekday, int dayClass);
  } cases[] = {
      {"10000000", [](int w, int) { return w == 1; }},
      {"00000001", [](int, int c) { return c == 0; }},
      {"", [](int, int) { return false; }},
      {"0000001", [](int w, int) { return w == 7; }},
      {"01000001", [](int w, int c) { return w == 2 || c == 0; }},
  };
  for (const auto& c : cases) {
    p.AdjExclWeekday = QString::fromLatin1(c.places);
    for (int d = 1; d <= 31; ++d) {
      EXPECT_EQ(IsAdjustExcludedDay(d), c.excluded(GetDayWeekday(d), p.DayClass[d]))
          << c.places << " day " << d;
    }
  }
}

TEST_F(PeriodDays, ClearTimeTableKeepsDayZeroAndOtherMembers) {
  model::PeriodState& p = model::period();
  // Member 3 is filled as well but lies past this count, so its values must survive.
  p.Member_Cnt2 = 2;
  for (int m = 1; m <= 3; ++m) {
    for (int d = 0; d <= model::kMaxDay; ++d) p.Time_Table[m][d] = 5;
    for (int c = 0; c <= 35; ++c) p.Member_Sum[m][c] = 2;
    p.WorkDays[m] = p.Member_Sum_K[m] = p.MemberHours[m] = 3;
  }
  // This cell is cleared by the call, unlike column 0 of the members' own rows.
  p.Member_Sum[0][0] = 1;
  ClearTimeTable();
  for (int m = 1; m <= 2; ++m) {
    EXPECT_EQ(p.Time_Table[m][0], 5);
    for (int d = 1; d <= 31; ++d) EXPECT_EQ(p.Time_Table[m][d], 0);
    EXPECT_EQ(p.Time_Table[m][32], 5);
    EXPECT_EQ(p.Member_Sum[m][0], 2);
    for (int c = 1; c <= 35; ++c) EXPECT_EQ(p.Member_Sum[m][c], 0);
    EXPECT_EQ(p.WorkDays[m] + p.Member_Sum_K[m] + p.MemberHours[m], 0);
  }
  EXPECT_EQ(p.Time_Table[3][1], 5);
  EXPECT_EQ(p.Member_Sum[3][1], 2);
  EXPECT_EQ(p.WorkDays[3], 3);
  EXPECT_EQ(p.Member_Sum[0][0], 0);
}

TEST_F(PeriodDays, ClearPrevTimeTable) {
  model::PeriodState& p = model::period();
  p.Member_Cnt2 = 1;
  // Rows 0 and 2 surround the only member and show any write outside row 1.
  for (int m = 0; m <= 2; ++m) p.PrevTimeTable[m].fill(4);
  ClearPrevTimeTable();
  EXPECT_EQ(p.PrevTimeTable[1][0], 4);
  for (int k = 1; k <= 31; ++k) EXPECT_EQ(p.PrevTimeTable[1][k], 0);
  EXPECT_EQ(p.PrevTimeTable[0][1], 4);
  EXPECT_EQ(p.PrevTimeTable[2][1], 4);
}

TEST_F(PeriodDays, NeighborShiftLooksTenDaysIntoThePreviousPeriod) {
  model::PeriodState& p = model::period();
  p.Day_Cnt = 28;
  EXPECT_EQ(GetNeighborShift(1, 3, false), 0);
  // Index 11 is one day too far back and is ignored.
  p.PrevTimeTable[1][11] = 5;
  EXPECT_EQ(GetNeighborShift(1, 3, false), 0);
  p.PrevTimeTable[1][10] = 3;
  EXPECT_EQ(GetNeighborShift(1, 3, false), 3);
  p.PrevTimeTable[1][1] = 7;
  // The nearest day wins: index 1 is met before the shift at index 10.
  EXPECT_EQ(GetNeighborShift(1, 1, false), 7);
  p.Time_Table[1][1] = 200;
  // A shift inside the current period comes before any from the previous one, and 200 counts as a
  // shift here.
  EXPECT_EQ(GetNeighborShift(1, 3, false), 200);
}

TEST_F(PeriodDays, NeighborShiftForwardStopsAtTheLastDay) {
  model::PeriodState& p = model::period();
  p.Day_Cnt = 28;
  // The cell is filled but lies past the 28 days of the period.
  p.Time_Table[1][29] = 3;
  EXPECT_EQ(GetNeighborShift(1, 28, true), 0);
  EXPECT_EQ(GetNeighborShift(1, 2, true), 0);
  p.Time_Table[1][5] = 7;
  EXPECT_EQ(GetNeighborShift(1, 2, true), 7);
  // The search starts after the given day, so the 7 on day 5 itself does not count.
  EXPECT_EQ(GetNeighborShift(1, 5, true), 0);
}

TEST_F(PeriodDays, SameShiftGap) {
  model::PeriodState& p = model::period();
  p.Day_Cnt = 28;
  p.Time_Table[1][2] = 3;
  p.Time_Table[1][9] = 3;
  // Day 2 is 3 days away and day 9 is 4, so the nearer one gives the result.
  EXPECT_EQ(GetSameShiftGap(1, 3, 5), 3);
  EXPECT_EQ(GetSameShiftGap(1, 3, 7), 2);
  // The shift on the asked day itself is skipped, leaving day 9 at distance 7.
  EXPECT_EQ(GetSameShiftGap(1, 3, 2), 7);
  // 100 is the answer when the shift is nowhere in reach.
  EXPECT_EQ(GetSameShiftGap(1, 4, 5), 100);
  p.Time_Table[2][30] = 3;  // past the period: not looked at
  EXPECT_EQ(GetSameShiftGap(2, 3, 27), 100);
  p.Time_Table[2][0] = 3;
  // Column 0 is searched as the day before day 1: 5 - 0 = 5.
  EXPECT_EQ(GetSameShiftGap(2, 3, 5), 5);
}

TEST_F(PeriodDays, SameShiftGapReachesThePreviousPeriodWhenInUse) {
  model::PeriodState& p = model::period();
  p.PrevTimeTable[1][3] = 6;
  EXPECT_EQ(GetSameShiftGap(1, 6, 5), 100);
  p.UseInitValue = -1;
  // Index 3 is day -2 of the current period, so the gap is 5 + 2 = 7.
  EXPECT_EQ(GetSameShiftGap(1, 6, 5), 7);
  p.Time_Table[1][10] = 6;
  // Day 10 is only 5 days ahead and beats the 7 days back.
  EXPECT_EQ(GetSameShiftGap(1, 6, 5), 5);
}

TEST_F(PeriodDays, CountMembersWithShift) {
  model::PeriodState& p = model::period();
  p.Time_Table[1][4] = 5;
  p.Time_Table[2][4] = 3;
  p.Time_Table[3][4] = 5;
  p.Member_Cnt = 3;
  EXPECT_EQ(CountMembersWithShift(5, 4), 2);
  // Shift 0 counts empty cells: nobody is free on day 4, while all three are on day 5.
  EXPECT_EQ(CountMembersWithShift(0, 4), 0);
  EXPECT_EQ(CountMembersWithShift(0, 5), 3);
  p.Member_Cnt = 2;
  EXPECT_EQ(CountMembersWithShift(5, 4), 1);
  p.Member_Cnt = 0;
  EXPECT_EQ(CountMembersWithShift(0, 5), 0);
}

}  // namespace
