// The creation load's reserved shifts, the roster read back from the grid
// and the per-member sums they leave, against the full rebuild of the sums.

#include <gtest/gtest.h>

#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "generator/creation_load.h"
#include "model/condition_loaders.h"
#include "model/grid_bridge.h"
#include "model/run_counting.h"
#include "model/sheet_grids.h"
#include "model/work_arrays.h"
#include "support/period_db_fixture.h"

namespace {

using model::period;
using testsupport::sumsSnapshot;

class CreationLoad : public testsupport::PeriodDb {
 protected:
  // A roster over every member and day with every kind of cell value: the
  // shift types, days off, "??" and "*".
  static void fillRoster() {
    model::PeriodState& p = period();
    const int32_t values[] = {1, 0, 2, 3, 4, 200, 1, 0, 999, 2, 2, 0, 3};
    int k = 0;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d) p.Time_Table[m][d] = values[k++ % std::size(values)];
  }
  // The roster through the bridge, as the roster window shows it.
  static void writeRosterToGrid() {
    const model::PeriodState& p = period();
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d) model::DspPairCells(m, m, d);
  }
  // The sums as a full rebuild from the roster gives them.
  static std::vector<float> rebuilt() {
    const model::PeriodState saved = period();
    model::CalcMemberSum();
    std::vector<float> s = sumsSnapshot();
    period() = saved;
    return s;
  }
};

TEST_F(CreationLoad, RosterWrittenThroughTheGridReadsBackTheSame) {
  load();
  fillRoster();
  const auto roster = period().Time_Table;
  writeRosterToGrid();
  generator::InitSumArrays();
  const std::vector<float> expected = rebuilt();
  period().PrevTimeTable[1][1] = 2;  // day 0 comes from the previous period

  int toDay = 0;
  model::ReadTimeTable(1, toDay, false);
  EXPECT_EQ(toDay, 30);
  const model::PeriodState& p = period();
  for (int m = 0; m <= model::kMaxMember; ++m)
    for (int d = 1; d <= model::kMaxDay; ++d)
      ASSERT_EQ(p.Time_Table[m][d], roster[m][d]) << m << " " << d;
  EXPECT_EQ(p.Time_Table[1][0], 2);
  EXPECT_EQ(sumsSnapshot(), expected);
  EXPECT_FALSE(p.SumsStale);
  // "??" and "*" count in the total column alone.
  EXPECT_EQ(p.Member_Sum[1][generator::kSumTotalCol],
            std::count_if(roster[1].begin() + 1, roster[1].begin() + 31,
                          [](int32_t v) { return v != 0; }));
}

TEST_F(CreationLoad, PartialReadBackClearsTheOtherDays) {
  load();
  fillRoster();
  writeRosterToGrid();
  const auto roster = period().Time_Table;
  int toDay = 5;
  model::ReadTimeTable(3, toDay, true);
  const model::PeriodState& p = period();
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    for (int d = 1; d <= model::kMaxDay; ++d)
      EXPECT_EQ(p.Time_Table[m][d], d >= 3 && d <= 5 ? roster[m][d] : 0) << m << " " << d;
  }
  // Without the sums, they no longer stand for the roster.
  EXPECT_TRUE(p.SumsStale);
  EXPECT_EQ(p.Member_Sum[1][generator::kSumTotalCol], 0);
}

TEST_F(CreationLoad, TextsNamingNoShiftTypeReadAsDaysOff) {
  load();
  for (const char* text : {"休", "", "X", "Err"}) {
    model::SetSheetText(1, 4, QString::fromUtf8(text), false);
    int toDay = 0;
    model::ReadTimeTable(1, toDay, false);
    EXPECT_EQ(period().Time_Table[1][4], 0) << text;
    EXPECT_EQ(period().Member_Sum[1][generator::kSumTotalCol], 1)
        << text;  // the reservation on day 2
  }
}

TEST_F(CreationLoad, ReservedShiftsCountedTwiceAreRebuiltAtTheNextExchange) {
  load();
  model::ReadReservedShifts(1);
  model::PeriodState& p = period();
  // As the loader does it: each reserved cell added once more.
  EXPECT_EQ(p.Member_Sum[1][2], 2);
  EXPECT_EQ(p.WorkDays[1], 2);
  ASSERT_TRUE(p.SumsStale);

  const model::PeriodState stale = p;
  // The exchange as written out: swap, then rebuild every sum.
  std::swap(p.Time_Table[1][2], p.Time_Table[4][2]);
  model::CalcMemberSum();
  const std::vector<float> literal = sumsSnapshot();
  p = stale;
  generator::SwapCell(1, 4, 2);
  EXPECT_EQ(sumsSnapshot(), literal);
  EXPECT_EQ(p.Member_Sum[4][2], 1);
  EXPECT_EQ(p.WorkDays[1], 0);
  EXPECT_FALSE(p.SumsStale);
}

TEST_F(CreationLoad, UndecidedAndAnyCellsSumAndExchange) {
  load();
  model::PeriodState& p = period();
  ASSERT_EQ(p.Time_Table[2][3], 200);
  p.Time_Table[4][3] = 999;
  p.SumsStale = true;
  generator::SwapCell(2, 4, 3);  // a rebuild over both
  generator::SwapCell(2, 1, 3);  // adjusted: 999 against a day off
  generator::SwapCell(4, 5, 3);  // 200 against a day off
  EXPECT_EQ(p.Time_Table[1][3], 999);
  EXPECT_EQ(p.Time_Table[5][3], 200);
  EXPECT_EQ(sumsSnapshot(), rebuilt());
  EXPECT_EQ(p.Member_Sum[5][generator::kSumTotalCol], 2);  // "??" and the reserved 半
  EXPECT_EQ(p.WorkDays[5], 0.5f);
}

TEST_F(CreationLoad, SkippingReservedShiftsLeavesTheRoster) {
  load();
  model::PeriodState& p = period();
  p.Time_Table[4][10] = 1;
  model::SetSheetText(4, 10, QStringLiteral("日"), false);
  model::作成条件読込(true);
  EXPECT_EQ(p.Time_Table[4][10], 1);
  EXPECT_EQ(model::sheets().flxSheet.text(4 + 3, 3 + 9), QStringLiteral("日"));

  model::作成条件読込(false);
  EXPECT_EQ(p.Time_Table[4][10], 0);
  EXPECT_EQ(model::sheets().flxSheet.text(4 + 3, 3 + 9), QString());
  EXPECT_EQ(p.Time_Table[1][2], 2);
  // Cells changed under the sums: the next exchange rebuilds them.
  EXPECT_TRUE(p.SumsStale);
}

TEST_F(CreationLoad, ReservedShiftsBeforeTheCreationStartStayOutOfTheRoster) {
  exec(QStringLiteral("UPDATE T_PrimeData SET 作成開始日=3"));
  EXPECT_EQ(load(), 3);
  const model::PeriodState& p = period();
  EXPECT_EQ(p.ReserveTable(1, 2), 2);
  EXPECT_EQ(p.Time_Table[1][2], 0);
  EXPECT_EQ(p.Time_Table[2][3], 200);
  EXPECT_EQ(p.Member_Sum[1][2], 0);
}

TEST_F(CreationLoad, PairCellsShowTheirShifts) {
  load();
  model::PeriodState& p = period();
  p.Time_Table[1][7] = 0;
  p.Time_Table[2][7] = 3;
  model::SetSheetText(1, 7, QStringLiteral("半"), false);
  model::DspPairCells(1, 2, 7);
  EXPECT_EQ(model::GetSheetText(1, 7).toString(), QString());
  EXPECT_EQ(model::GetSheetText(2, 7).toString(), QStringLiteral("半"));
  EXPECT_EQ(model::GetSheetShift(2, 7), 3);
}

TEST_F(CreationLoad, NoMemberLoadedEndsTheLoad) {
  exec(QStringLiteral("UPDATE T_名簿 SET 除外=-1"));
  period().LoadState = QStringLiteral("基本情報読込要");
  EXPECT_EQ(load(), -1);
  EXPECT_EQ(period().LoadState, QStringLiteral("基本情報読込要"));
}

}  // namespace
