/*
 * Checks that a member's sums stay right while roster cells change, by comparing sums adjusted in
 * place with sums rebuilt from the whole roster. Most tests write cells straight into Time_Table,
 * call CalcMemberSum to bring the sums in line, then exchange cells and compare. SumsStale links
 * the two ways: a write that the sums do not follow sets it, and the next exchange has to leave
 * correct sums and a cleared flag. The roster, sums and flag all live in the shared period state,
 * so the fixture resets it before and after each test. The remaining tests cover the clearing of
 * the work arrays and the bound group query.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "generator/generator_state.h"
#include "generator/staff_one_day.h"
#include "model/grid_bridge.h"
#include "model/run_counting.h"
#include "model/sheet_grids.h"
#include "model/work_arrays.h"
#include "support/module_state.h"
#include "support/period_fixture.h"

namespace {

using generator::kSumTotalCol;

// The sums that the upkeep keeps, compared bit for bit.
struct Sums {
  // Flat list, member after member: columns 0 to kSumTotalCol, then work days, holiday count,
  // hours and work cells. The order matters only in that both sides of a comparison use it.
  std::vector<float> values;
  bool operator==(const Sums&) const = default;
};

// Takes a copy of the live state. Every row from 0 to kMaxMember goes in, not just the loaded
// members, so a stray change to an unused row also breaks equality.
Sums sums() {
  const model::PeriodState& p = model::period();
  Sums s;
  for (int m = 0; m <= model::kMaxMember; ++m) {
    s.values.insert(s.values.end(), p.Member_Sum[m].begin(),
                    p.Member_Sum[m].begin() + kSumTotalCol + 1);
    s.values.push_back(p.WorkDays[m]);
    s.values.push_back(p.Member_Sum_K[m]);
    s.values.push_back(p.MemberHours[m]);
    s.values.push_back(static_cast<float>(p.WorkCells[m]));
  }
  return s;
}

// The sums as CalcMemberSum rebuilds them from the roster now held.
Sums rebuiltSums() {
  // Overwrites the live sums, so whatever is to be compared with the rebuild must be copied first.
  model::CalcMemberSum();
  return sums();
}

class WorkArrays : public ::testing::Test {
 protected:
  // The hours 8, 4, 7.5 and 7.75 are multiples of a quarter and add up exactly in float, so adding
  // and taking back a shift returns the very same sum. Tests that need inexact sums change the
  // hours themselves.
  void SetUp() override {
    testsupport::resetAllState();
    // Display rows hold the numbers 3, 5, 1, 7 (see the fixture) plus 2, a
    // quarter-hour shift.
    testsupport::setShiftTypes({
        {3, "日勤", "日", 1, 8, 0, 2},
        {5, "半日", "半", 0.5, 4, 1, 36},
        {1, "夜勤", "夜", 1, 7.5, 2, 9},
        {7, "公休", "公", 0, {}, {}, {}},
        {2, "遅番", "遅", 1, 7.75, 0, 3},
    });
    std::vector<testsupport::Member> members;
    for (int i = 1; i <= 40; ++i) members.push_back({100 + i, QString::number(i), -1, 8});
    testsupport::setMembers(members);
    model::PeriodState& p = model::period();
    p.RosterYear = 2024;
    p.RosterMonth = 5;
    p.Day_Cnt = 31;
    p.RestMark = QStringLiteral("休");
  }
  void TearDown() override { testsupport::resetAllState(); }

  // A random roster of every kind of value, random day classes and past
  // holiday counts, with sums rebuilt to match.
  void randomRoster(std::mt19937& rng, const std::vector<int32_t>& values) {
    // Entries are picked with equal chance, so repeating a value in the list makes it more
    // frequent: three zeros among eleven entries give about 27 percent empty cells. The cells are
    // written past the upkeep, which is why the rebuild has to come last.
    model::PeriodState& p = model::period();
    std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
    for (int m = 1; m <= p.Member_Cnt; ++m) {
      for (int d = 1; d <= p.Day_Cnt; ++d) p.Time_Table[m][d] = values[pick(rng)];
      p.Member_Sum_K_Past[m] = static_cast<float>(rng() % 9);
    }
    for (int d = 1; d <= p.Day_Cnt; ++d) p.DayClass[d] = static_cast<int16_t>(rng() % 3);
    model::CalcMemberSum();
  }

  // Exchanges at random and checks the sums against a rebuild every few
  // exchanges; the rebuild leaves the same sums, so drift would show.
  void randomSwaps(std::mt19937& rng, int count) {
    // The two members drawn may be the same, so exchanges that change nothing are covered too. A
    // failed ASSERT leaves this helper but not the calling test.
    model::PeriodState& p = model::period();
    std::uniform_int_distribution<int> member(1, p.Member_Cnt), day(1, p.Day_Cnt);
    for (int i = 1; i <= count; ++i) {
      generator::SwapCell(member(rng), member(rng), day(rng));
      ASSERT_FALSE(p.SumsStale);
      if (i % 97 == 0) {
        // Copied before the rebuild replaces the sums under test. With 5000 exchanges this runs 51
        // times, the last after 4947; the check after the loop covers the other 53.
        const Sums kept = sums();
        ASSERT_EQ(kept, rebuiltSums()) << "after " << i << " exchanges";
      }
    }
    EXPECT_EQ(sums(), rebuiltSums());
  }
};

TEST_F(WorkArrays, InitWorkArraysEmptiesEveryArrayWhateverThePeriod) {
  model::PeriodState& p = model::period();
  // A short period, so that the cells filled below at days 31 and 32 lie outside it. Clearing that
  // stopped at Day_Cnt would leave them behind.
  p.Day_Cnt = 28;
  p.Time_Table[151][32] = 3;
  p.Time_Table[1][0] = 5;
  p.PrevTimeTable[151][31] = 1;
  p.NeedTable[32][32] = 4;
  p.DayClass[32] = 2;
  p.WeekCondTable(8, 7) = 1;
  p.Member_Sum[151][35] = 1;
  p.Member_Sum[0][0] = 1;
  p.WorkDays[151] = p.Member_Sum_K[151] = p.MemberHours[151] = 2;
  p.Member_Sum_K_Past[3] = 4;
  p.Member_Sum_K_Shift[151][32] = 6;
  p.SumsStale = true;
  model::period().MemberOrder[151] = 9;

  generator::InitWorkArrays();

  for (int m = 0; m <= model::kMaxMember; ++m) {
    for (int d = 0; d <= model::kMaxDay; ++d) ASSERT_EQ(p.Time_Table[m][d], 0);
    for (int d = 0; d <= 31; ++d) ASSERT_EQ(p.PrevTimeTable[m][d], 0);
  }
  EXPECT_EQ(p.NeedTable[32][32], 0);
  EXPECT_EQ(p.DayClass[32], 0);
  EXPECT_EQ(p.WeekCondTable.ubound1(), 8);
  EXPECT_EQ(p.WeekCondTable.ubound2(), 7);
  // The table keeps its bounds, and its cells become empty rather than merely zero.
  EXPECT_TRUE(p.WeekCondTable(8, 7).isEmpty());
  EXPECT_EQ(p.Member_Sum[151][35], 0);
  EXPECT_EQ(p.Member_Sum[0][0], 0);
  EXPECT_EQ(p.WorkDays[151] + p.Member_Sum_K[151] + p.MemberHours[151], 0);
  EXPECT_EQ(p.Member_Sum_K_Past[3], 0);
  EXPECT_EQ(p.Member_Sum_K_Shift[151][32], 0);
  EXPECT_EQ(model::period().MemberOrder[151], 0);
  EXPECT_FALSE(p.SumsStale);  // an empty roster and empty sums agree
}

TEST_F(WorkArrays, ResizeEmptiesTheFourSumsOnlyAndMarksThemStale) {
  model::PeriodState& p = model::period();
  p.Time_Table[1][1] = 3;
  model::CalcMemberSum();
  p.Member_Sum_K_Shift[2][3] = 6;
  p.Member_Sum_K_Past[2] = 4;

  // Member_Sum_K_Shift is not among the arrays emptied here; it takes InitSumArrays, called at the
  // end, to clear it.
  generator::ResizeSumArrays();
  EXPECT_EQ(p.Member_Sum[1][3], 0);
  EXPECT_EQ(p.WorkDays[1], 0);
  EXPECT_EQ(p.Member_Sum_K_Past[2], 0);
  EXPECT_EQ(p.Member_Sum_K_Shift[2][3], 6);
  EXPECT_EQ(p.Time_Table[1][1], 3);
  EXPECT_TRUE(p.SumsStale);  // the roster still holds a shift

  generator::InitSumArrays();
  EXPECT_EQ(p.Member_Sum_K_Shift[2][3], 0);
}

// One call of UpdateMemberSum and the sums expected from zero. A delta of 1 counts the shift in
// and -1 takes it out. The class of the day decides whether k moves, and k moves by a whole 1 even
// for a half day.
struct CellCase {
  const char* what;
  int32_t shift;
  int16_t dayClass;
  int delta;
  float column;  // Member_Sum(m, shift) when the shift has a column
  float total, workDays, k, hours;
};

// Take the half day on a holiday: column 5 and the total rise by 1, work days by 0.5, k by 1 and
// hours by 4. A day off on the same kind of day raises just its column and the total.
TEST_F(WorkArrays, UpdateMemberSumAppliesOneCellChange) {
  const CellCase cases[] = {
      {"full day on a working day", 3, 0, 1, 1, 1, 1, 0, 8},
      {"half day on a national holiday", 5, 1, 1, 1, 1, 0.5f, 1, 4},
      {"quarter hours on a fixed day off", 2, 2, 1, 1, 1, 1, 1, 7.75f},
      {"taken back", 1, 1, -1, -1, -1, -1, -1, -7.5f},
      {"rest type: its column and the total only", 7, 1, 1, 1, 1, 0, 0, 0},
      {"day off given through the upkeep", 0, 1, 1, 1, 1, 0, 0, 0},
      {"undecided: the total only", 200, 1, 1, 0, 1, 0, 0, 0},
      {"any shift: the total only", 999, 2, 1, 0, 1, 0, 0, 0},
      {"no shift type: the total only", 31, 1, 1, 1, 1, 0, 0, 0},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from zero sums. The shift types must survive this call, since the expected
    // hours come from them.
    generator::InitWorkArrays();
    model::PeriodState& p = model::period();
    p.DayClass[4] = c.dayClass;
    generator::UpdateMemberSum(2, c.shift, 4, c.delta);
    // 200 and 999 have no column, and using them as an index would run past the row.
    if (c.shift >= 0 && c.shift <= model::kMaxShift) {
      EXPECT_EQ(p.Member_Sum[2][c.shift], c.column);
    }
    EXPECT_EQ(p.Member_Sum[2][kSumTotalCol], c.total);
    EXPECT_EQ(p.WorkDays[2], c.workDays);
    EXPECT_EQ(p.Member_Sum_K[2], c.k);
    EXPECT_EQ(p.MemberHours[2], c.hours);
    // Nothing else moved: no other member, no column past the total.
    float others = 0;
    // Absolute values are added so that a wrong plus and a wrong minus cannot cancel out.
    for (int m = 0; m <= model::kMaxMember; ++m) {
      for (int col = 0; col <= 35; ++col)
        if (m != 2 || (col != c.shift && col != kSumTotalCol))
          others += std::abs(p.Member_Sum[m][col]);
      if (m != 2)
        others +=
            std::abs(p.WorkDays[m]) + std::abs(p.Member_Sum_K[m]) + std::abs(p.MemberHours[m]);
    }
    EXPECT_EQ(others, 0);
  }
}

TEST_F(WorkArrays, RandomExchangesKeepTheSumsOfARebuild) {
  std::mt19937 rng(20240501);
  randomRoster(rng, {0, 0, 0, 3, 3, 5, 1, 7, 2, 200, 999});
  randomSwaps(rng, 5000);
}

TEST_F(WorkArrays, RandomExchangesKeepTheSumsWithHoursOfAnyFraction) {
  // Hours such as 7.8 do not add up exactly in Single; the exchanges must
  // still leave what a rebuild gives.
  model::PeriodState& p = model::period();
  p.ShiftTable(1, model::shiftcol::勤務時間) = 7.8;
  p.ShiftTable(5, model::shiftcol::勤務時間) = 5.0 / 3.0;
  std::mt19937 rng(7);
  randomRoster(rng, {0, 3, 5, 1, 7, 2, 200});
  randomSwaps(rng, 3000);
}

TEST_F(WorkArrays, HoursChangedBetweenExchangesAreJudgedAgain) {
  // Whether exchanges may adjust the sums is judged once per change of the
  // shift types; hours of any fraction set after exchanges must count.
  std::mt19937 rng(11);
  randomRoster(rng, {0, 3, 5, 1, 7, 2, 200});
  // Lets exchanges run with the quarter-hour types first, so that a judgement wrongly kept after
  // the changes below would show.
  randomSwaps(rng, 200);
  model::period().ShiftTable(1, model::shiftcol::勤務時間) = 7.8;
  model::period().ShiftTable(2, model::shiftcol::区分) = 0.3;
  // The sums held still follow the old hours. After this rebuild a difference can only come from
  // the exchanges.
  model::CalcMemberSum();
  randomSwaps(rng, 3000);
}

TEST_F(WorkArrays, CurrentSumsAreAdjustedNotRebuilt) {
  // Guards the tests above against passing through full rebuilds: a
  // discrepancy that no writer flagged survives an exchange elsewhere.
  model::PeriodState& p = model::period();
  p.Time_Table[2][3] = 3;
  model::CalcMemberSum();
  // Member 1 has no shift, so a rebuild would replace this 100. It is planted without setting
  // SumsStale, and the exchange between members 2 and 3 must leave it while moving the 8 hours
  // across.
  p.MemberHours[1] = 100;
  generator::SwapCell(2, 3, 3);
  EXPECT_EQ(p.MemberHours[1], 100);
  EXPECT_EQ(p.MemberHours[3], 8);
  EXPECT_EQ(p.MemberHours[2], 0);
}

TEST_F(WorkArrays, ExchangeOfEqualShiftsChangesNothing) {
  model::PeriodState& p = model::period();
  p.Time_Table[1][5] = 3;
  p.Time_Table[2][5] = 3;
  p.DayClass[5] = 1;
  model::CalcMemberSum();
  const Sums before = sums();
  const auto roster = p.Time_Table;
  // Equal shifts of two members on a holiday, then a member exchanged with himself on an empty
  // day. Neither may move a cell or a sum.
  generator::SwapCell(1, 2, 5);
  generator::SwapCell(4, 4, 6);
  EXPECT_EQ(p.Time_Table, roster);
  EXPECT_EQ(sums(), before);
}

TEST_F(WorkArrays, UndecidedAndAnyCellsSumAndSwapWithinTheArrays) {
  model::PeriodState& p = model::period();
  p.Time_Table[1][2] = 200;
  p.Time_Table[2][2] = 3;
  p.Time_Table[3][2] = 999;
  p.DayClass[2] = 1;
  model::CalcMemberSum();
  EXPECT_EQ(p.Member_Sum[1][kSumTotalCol], 1);
  EXPECT_EQ(p.WorkDays[1], 0);

  // Day 2 goes from 200, 3, 999 for members 1 to 3 to 3, 200, 999, and with the next exchange to
  // 3, 999, 200. Member 1 thereby gains holiday work, while the other two count in the total
  // alone.
  generator::SwapCell(1, 2, 2);
  generator::SwapCell(2, 3, 2);
  EXPECT_EQ(p.Time_Table[1][2], 3);
  EXPECT_EQ(p.Time_Table[2][2], 999);
  EXPECT_EQ(p.Time_Table[3][2], 200);
  EXPECT_EQ(p.Member_Sum[1][3], 1);
  EXPECT_EQ(p.Member_Sum_K[1], 1);
  EXPECT_EQ(p.Member_Sum[2][kSumTotalCol], 1);
  EXPECT_EQ(p.WorkDays[2], 0);
  EXPECT_EQ(p.Member_Sum[3][kSumTotalCol], 1);
  for (int m = 1; m <= 3; ++m)
    for (int col = kSumTotalCol + 1; col <= 35; ++col) EXPECT_EQ(p.Member_Sum[m][col], 0);
  EXPECT_EQ(sums(), rebuiltSums());
}

TEST_F(WorkArrays, CellsOutsideThePeriodAreNotCounted) {
  model::PeriodState& p = model::period();
  p.Day_Cnt = 30;
  // Day 31 is past the 30-day period and day 0 is before it. Both hold a shift for one member
  // only, so counting either exchange would upset the sums.
  p.Time_Table[1][31] = 3;
  p.Time_Table[2][0] = 1;
  model::CalcMemberSum();
  generator::SwapCell(1, 2, 31);
  generator::SwapCell(1, 2, 0);
  generator::SwapCell(1, 41, 5);  // beyond the loaded members
  EXPECT_EQ(sums(), rebuiltSums());
}

struct StaleWriter {
  const char* what;
  void (*write)();
};

TEST_F(WorkArrays, WritesThatSkipTheUpkeepMarkTheSumsStale) {
  const StaleWriter writers[] = {
      {"roster cleared", [] { common::ClearTimeTable(); }},
      {"sums emptied without a recount", [] { generator::ResizeSumArrays(); }},
      {"a shift set over another", [] { model::SetShift(1, 1, 5, false); }},
      {"a day off set through the upkeep", [] { model::SetShift(2, 2, 0, false); }},
  };
  for (const StaleWriter& w : writers) {
    SCOPED_TRACE(w.what);
    model::PeriodState& p = model::period();
    // The loop does not reset the fixture between writers, so the cells and past counts are set
    // again each time. The grids must be laid out because SetShift also writes to them.
    for (int m = 1; m <= p.Member_Cnt; ++m) p.Member_Sum_K_Past[m] = 2;
    p.DayClass[1] = 1;
    p.Time_Table[1][1] = 3;
    p.Time_Table[3][1] = 1;
    model::LayoutSheetGrids(false);
    model::CalcMemberSum();
    // The flag has to be clear here, or the check after the write would prove nothing about the
    // writer.
    ASSERT_FALSE(p.SumsStale);

    w.write();
    EXPECT_TRUE(p.SumsStale);
    // The two SetShift writers touch members 1 and 2, but this exchange involves 3 and 4.
    // Adjusting those two alone could not mend the sums, so the exchange must rebuild them all.
    generator::SwapCell(3, 4, 1);
    EXPECT_FALSE(p.SumsStale);
    // Each writer leaves sums that an adjustment alone would not repair.
    EXPECT_EQ(sums(), rebuiltSums());
  }
}

TEST_F(WorkArrays, ShiftSetOnAnEmptyCellKeepsTheSumsCurrent) {
  model::PeriodState& p = model::period();
  model::LayoutSheetGrids(false);
  model::CalcMemberSum();
  // The cell was empty, so there is no earlier shift to take out and the flag stays clear, unlike
  // the same call over a filled cell.
  model::SetShift(1, 1, 3, false);
  EXPECT_FALSE(p.SumsStale);
  EXPECT_EQ(p.Member_Sum[1][3], 1);
  EXPECT_EQ(sums(), rebuiltSums());
}

struct WorkCellChange {
  const char* what;
  void (*change)();
};

TEST_F(WorkArrays, KeptWorkCellsEqualARecountOfTheRowAfterEachKindOfChange) {
  const WorkCellChange changes[] = {
      {"work exchanged for a day off", [] { generator::SwapCell(1, 2, 1); }},
      {"half day exchanged for a rest type", [] { generator::SwapCell(3, 4, 2); }},
      {"undecided exchanged for work", [] { generator::SwapCell(5, 1, 3); }},
      {"any shift exchanged for a day off", [] { generator::SwapCell(6, 2, 3); }},
      {"exchange with sums left stale",
       [] {
         // Written past the upkeep, so the flag is set by hand. The exchange on day 1 must then
         // also pick up this cell on day 5.
         model::period().Time_Table[1][5] = 3;
         model::period().SumsStale = true;
         generator::SwapCell(1, 2, 1);
       }},
      {"shift set on an empty cell", [] { model::SetShift(2, 6, 1, false); }},
      {"saved state given back after exchanges",
       [] {
         // The kept counts must return together with the roster; restoring one without the other
         // would fail the recount below.
         generator::SaveWorkState();
         generator::SwapCell(1, 2, 1);
         generator::SwapCell(3, 4, 2);
         generator::RestoreWorkState();
       }},
  };
  for (const WorkCellChange& c : changes) {
    SCOPED_TRACE(c.what);
    testsupport::resetAllState();
    // The framework runs SetUp once per test, so it is called by hand to give every change a fresh
    // state.
    SetUp();
    model::PeriodState& p = model::period();
    model::LayoutSheetGrids(false);
    // One array per day, with members 1 to 6 across. Member 1 holds 3, 0 and 1 on the three days,
    // so the first change trades that 3 for member 2's 0.
    const int32_t day1[] = {3, 0, 5, 7, 200, 999};
    const int32_t day2[] = {0, 2, 5, 7, 1, 0};
    const int32_t day3[] = {1, 0, 2, 0, 200, 999};
    for (int m = 1; m <= 6; ++m) {
      p.Time_Table[m][1] = day1[m - 1];
      p.Time_Table[m][2] = day2[m - 1];
      p.Time_Table[m][3] = day3[m - 1];
    }
    model::CalcMemberSum();
    c.change();
    ASSERT_FALSE(p.SumsStale);
    for (int m = 1; m <= p.Member_Cnt; ++m) {
      // Counts cells, not their value in days, so this is a different figure from WorkDays, where
      // a half day adds 0.5.
      int recount = 0;
      for (int d = 1; d <= p.Day_Cnt; ++d)
        if (!common::IsRestShift(p.Time_Table[m][d])) ++recount;
      EXPECT_EQ(p.WorkCells[m], recount) << "member " << m;
      EXPECT_EQ(model::CountWorkDays(m), recount) << "member " << m;
    }
  }
}

TEST_F(WorkArrays, GroupMemberSqlBindsTheGroupNumber) {
  const generator::BoundSql q = generator::GetGrpMemberSql(5);
  EXPECT_EQ(
      q.sql,
      "SELECT Q_Member_Scdl.ID, T_グループ.グループNo FROM T_グループ INNER JOIN Q_Member_Scdl "
      "ON T_グループ.グループNo = Q_Member_Scdl.グループNo WHERE (((T_グループ.グループNo)=?));");
  // Stops the test here if nothing was bound, as the next check reads the first parameter. The
  // group number travels as that parameter and the SQL text holds just a placeholder.
  ASSERT_EQ(q.params.size(), 1u);
  EXPECT_EQ(q.params[0].toLong(), 5);
}

}  // namespace
