/*
 * Checks the functions that carry shifts between the period state and the grids on screen. The
 * fixture sets up four shift types, three members and a 30-day period before it lays the grids
 * out, since their row counts come from that data. Member m sits in row m + 3 and day d in column
 * d + 2, so member 2 on day 6 is cell (5, 8). Tests fill Time_Table, the grid or both, because the
 * calls differ in which one they read.
 */
#include <gtest/gtest.h>

#include <random>

#include "common/color_no.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shift_lookup.h"
#include "common/vb_error.h"
#include "model/grid_bridge.h"
#include "model/sheet_grids.h"
#include "model/work_arrays.h"
#include "support/module_state.h"
#include "support/period_fixture.h"

namespace {

// Shift numbers 3, 5, 1, 7 in display order (see the fixture); RestMark 休.
class GridBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    testsupport::setSampleShiftTypes();
    testsupport::setMembers(
        {{340, QStringLiteral("佐藤")}, {12, vb::Variant::null()}, {7, QStringLiteral("鈴木")}});
    model::PeriodState& p = model::period();
    p.Day_Cnt = 30;
    generator::InitWorkArrays();
    model::LayoutSheetGrids(false);
  }
  void TearDown() override {
    // The recount callback holds references to a test's locals, so it must not stay registered
    // once that test has ended.
    model::SetSheetRecount({});
    testsupport::resetAllState();
  }

  static grid::Grid& sheet() { return model::sheets().flxSheet; }
  static long back(int colorNo) { return common::ColorNoToRGB(colorNo); }
};

TEST_F(GridBridge, RosterAndAllocationGridsAreLaidOutForThePeriod) {
  const grid::Grid& g = sheet();
  EXPECT_EQ(g.fixedRows(), 4);
  EXPECT_EQ(g.fixedCols(), 3);
  EXPECT_EQ(g.rows(), 4 + 3);
  // The grid has 31 day columns even though this period has 30 days; day 31 is column 33.
  EXPECT_EQ(g.cols(), 3 + 31);
  EXPECT_EQ(g.text(0, 0), QStringLiteral("3名"));
  EXPECT_EQ(g.text(1, 0), QStringLiteral("ID"));
  EXPECT_EQ(g.text(1, 1), QStringLiteral("氏名"));
  EXPECT_EQ(g.text(1, 2), QStringLiteral("前勤務"));
  EXPECT_EQ(g.text(3, 1), QStringLiteral("六曜"));
  EXPECT_EQ(g.text(4, 0), QStringLiteral("340"));
  EXPECT_EQ(g.text(4, 1), QStringLiteral("佐藤"));
  EXPECT_EQ(g.text(5, 1), QString());  // a Null name
  EXPECT_EQ(g.rowHeight(2), 0);
  EXPECT_EQ(g.rowHeight(3), 0);
  model::LayoutSheetGrids(true);
  EXPECT_NE(g.rowHeight(2), 0);

  const grid::Grid& a = model::sheets().flxAllocate;
  EXPECT_EQ(a.fixedRows(), 1);
  // One header row, then two blocks of four shift rows plus three further rows. The first block
  // fills rows 1 to 4 and the second starts at row 7, so its second shift, 半日, is in row 8.
  EXPECT_EQ(a.rows(), 1 + 2 * 4 + 3);
  EXPECT_EQ(a.cols(), 3 + 31);
  EXPECT_EQ(a.colWidth(0), 0);
  EXPECT_EQ(a.text(0, 1), QStringLiteral("No:勤務名"));
  EXPECT_EQ(a.text(0, 2), QStringLiteral("略称"));
  EXPECT_EQ(a.text(1, 1), QStringLiteral("3:日勤"));  // shift row 1 holds number 3
  EXPECT_EQ(a.text(3, 2), QStringLiteral("夜"));
  EXPECT_EQ(a.text(5, 2), QStringLiteral("計"));
  EXPECT_EQ(a.text(4 + 2 + 2, 1), QStringLiteral("半日"));
  EXPECT_EQ(a.text(4 + 2 + 2, 2), QStringLiteral("半"));

  const grid::Grid& s = model::sheets().flxSummary;
  EXPECT_EQ(s.cols(), 2 + 4 + 5);
  EXPECT_EQ(s.text(0, 2), QStringLiteral("日"));
  EXPECT_EQ(s.text(0, 2 + 4 + 2), QStringLiteral("+-"));
}

// Odd days hand the shift number over with the text, even days leave it to be worked out from the
// text. The seed is fixed, so a failure repeats with the same roster.
TEST_F(GridBridge, ARosterWrittenThroughTheBridgeReadsBackTheSameShifts) {
  model::PeriodState& p = model::period();
  const int32_t values[] = {0, 3, 5, 1, 7, 200, 999};
  std::mt19937 rng(3);
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      const int32_t v = values[rng() % 7];
      p.Time_Table[m][d] = v;
      if (d % 2)
        model::SetSheetText(m, d, common::GetShiftAbbr(v), false, v);
      else
        model::SetSheetText(m, d, common::GetShiftAbbr(v), false);  // number unknown
    }
  }
  for (bool cached : {true, false}) {
    SCOPED_TRACE(cached ? "cached numbers" : "numbers read from the texts");
    // Dropping the cached numbers makes the second pass derive each shift from its text, including
    // those of odd days.
    if (!cached) sheet().clearShiftCache();
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        ASSERT_EQ(model::GetSheetShift(m, d), p.Time_Table[m][d]);
  }
  // A reading is kept for the next one.
  EXPECT_EQ(sheet().shiftNo(4, 4), p.Time_Table[1][2]);
}

// The rest mark reads as 0, while a text that matches no shift type reads as -1. That holds even
// when a number was supplied: 100 is passed with its text, yet -1 comes back.
TEST_F(GridBridge, CellsReadBackAsTheirTexts) {
  model::SetSheetText(1, 1, QStringLiteral("休"), false);
  model::SetSheetText(1, 2, QStringLiteral("謎"), false);  // no shift type
  model::SetSheetText(1, 3, common::GetShiftAbbr(100), false, 100);
  EXPECT_EQ(model::GetSheetShift(1, 1), 0);
  EXPECT_EQ(model::GetSheetShift(1, 2), -1);
  EXPECT_EQ(model::GetSheetShift(1, 3), -1);  // "-" names no shift type
  EXPECT_EQ(model::GetSheetText(1, 2).toString(), QStringLiteral("謎"));
}

// With three members, row 7 is already past the end: reading it gives Empty, or 0 as a shift. A
// day outside the columns (day 40 would be column 42 of 34) still throws, and so does writing
// beyond the last member.
TEST_F(GridBridge, AMemberBeyondTheGridReadsEmpty) {
  EXPECT_TRUE(model::GetSheetText(4, 1).isEmpty());
  EXPECT_EQ(model::GetSheetShift(4, 1), 0);
  EXPECT_FALSE(model::GetSheetText(3, 1).isEmpty());
  EXPECT_THROW(model::GetSheetText(1, 40), vb::Error);
  EXPECT_THROW(model::SetSheetText(5, 1, QStringLiteral("日"), false), vb::Error);
}

TEST_F(GridBridge, SetShiftCountsWritesRecountsThenSetsTheRoster) {
  model::PeriodState& p = model::period();
  int recounted = 0;
  // Called from inside SetShift, this sees the order of its steps: the cell text is already new
  // while Time_Table still holds the old 0.
  model::SetSheetRecount([&](int day) {
    ++recounted;
    EXPECT_EQ(day, 6);
    EXPECT_EQ(sheet().text(5, 8), QStringLiteral("半"));
    EXPECT_EQ(p.Time_Table[2][6], 0);  // the recount reads the grid
  });
  p.DayClass[6] = 1;
  // An arbitrary colour that shows whether SetShift painted the cell; with false as its last
  // argument it must survive.
  sheet().setBackColor(5, 8, 123);
  model::SetShift(2, 6, 5, false);
  EXPECT_EQ(recounted, 1);
  EXPECT_EQ(p.Time_Table[2][6], 5);
  // Shift 5 adds half a day of work, and since day 6 has a nonzero day class it also adds one to
  // Member_Sum_K.
  EXPECT_EQ(p.WorkDays[2], 0.5f);
  EXPECT_EQ(p.Member_Sum_K[2], 1);
  EXPECT_EQ(sheet().backColor(5, 8), 123);  // not painted
  EXPECT_EQ(model::GetSheetShift(2, 6), 5);

  // The callback expects day 6 only, so it is removed before day 7 is set.
  model::SetSheetRecount({});
  model::SetShift(2, 7, 3, true);
  EXPECT_EQ(sheet().backColor(5, 9), back(2));
  EXPECT_EQ(sheet().foreColor(5, 9), common::ColorNoToRGB(common::GetComplementColorNo(2)));
}

TEST_F(GridBridge, DayOffColoursGoToEveryEmptyRosterDay) {
  model::PeriodState& p = model::period();
  for (int d = 1; d <= p.Day_Cnt; ++d) {
    p.Time_Table[1][d] = 3;  // a member without a day off
    model::SetSheetText(1, d, QStringLiteral("日"), false, 3);
  }
  // Only Time_Table gets this shift, and the cell text stays blank. That cell, column 6, is still
  // blank afterwards, so the table and not the grid decides which days are off.
  p.Time_Table[2][4] = 1;
  model::休み色設定();
  for (int d = 1; d <= p.Day_Cnt; ++d) {
    EXPECT_EQ(sheet().text(4, 2 + d), QStringLiteral("日"));
    EXPECT_EQ(sheet().backColor(4, 2 + d), 0);
  }
  EXPECT_EQ(sheet().text(5, 5), QStringLiteral("休"));
  EXPECT_EQ(sheet().backColor(5, 5), back(7));
  EXPECT_EQ(sheet().text(5, 6), QString());  // the shift of day 4 stays
  EXPECT_EQ(sheet().text(6, 3 + 29), QStringLiteral("休"));
  EXPECT_EQ(sheet().text(6, 3 + 30), QString());  // after the period
  EXPECT_TRUE(sheet().redraw());
}

TEST_F(GridBridge, ShiftColoursRepaintEveryRosterCellFromItsText) {
  // Here the text alone is written and Time_Table stays 0, so the colour found below can only come
  // from the text.
  model::SetSheetText(3, 30, QStringLiteral("夜"), false);
  const long fixedBack = sheet().backColor(4, 2);  // the layout's header colour
  model::勤務色設定();
  EXPECT_EQ(sheet().backColor(6, 32), back(9));
  EXPECT_EQ(sheet().backColor(4, 3), back(15));   // an empty cell
  EXPECT_EQ(sheet().backColor(4, 2), fixedBack);  // fixed column untouched
  EXPECT_TRUE(sheet().redraw());
}

TEST_F(GridBridge, RedrawOfTheThreeMainGridsAndPendingEvents) {
  ui::ScopedScriptedUi ui;
  model::SetSheetRedraw(false);
  model::SheetGrids& s = model::sheets();
  EXPECT_FALSE(s.flxSheet.redraw());
  EXPECT_FALSE(s.flxAllocate.redraw());
  EXPECT_FALSE(s.flxSummary.redraw());
  // The past-totals grid is not among the three switched, so its redraw stays on.
  EXPECT_TRUE(s.flxSumPast.redraw());
  model::SetSheetRedraw(true);
  EXPECT_TRUE(s.flxSheet.redraw() && s.flxAllocate.redraw() && s.flxSummary.redraw());
  EXPECT_EQ(ui->doEventsCount, 2);
}

TEST_F(GridBridge, SheetPositionByKind) {
  sheet().setRow(5);
  sheet().setCol(9);
  sheet().setText(5, 9, QStringLiteral("日"));
  // Positions are counted from the first data cell: row 5 less 3 is member 2, column 9 less 2 is
  // day 7. The kind is matched whatever its letter case, and an unknown kind gives Empty.
  EXPECT_EQ(model::GetSheetPos(QStringLiteral("ROW")).toLong(), 2);
  EXPECT_EQ(model::GetSheetPos(QStringLiteral("col")).toLong(), 7);
  EXPECT_EQ(model::GetSheetPos(QStringLiteral("Dt")).toString(), QStringLiteral("日"));
  EXPECT_TRUE(model::GetSheetPos(QStringLiteral("cell")).isEmpty());
}

TEST_F(GridBridge, ClearingTheRosterGridsFromDayOne) {
  model::SheetGrids& s = model::sheets();
  // Fills header and data cells alike, so the check afterwards can tell what was cleared from what
  // was spared.
  for (grid::Grid* g : {&s.flxSheet, &s.flxAllocate, &s.flxSummary}) {
    for (int r = 0; r < g->rows(); ++r) {
      for (int c = 0; c < g->cols(); ++c) {
        g->setText(r, c, QStringLiteral("x"));
        g->setPicture(r, c, {{0, 0, 1, 1, 1, true}});
      }
    }
  }
  model::ClearRosterGrids(1);
  for (grid::Grid* g : {&s.flxSheet, &s.flxAllocate, &s.flxSummary}) {
    for (int r = 0; r < g->rows(); ++r) {
      for (int c = 0; c < g->cols(); ++c) {
        const bool data = r >= g->fixedRows() && c >= g->fixedCols();
        ASSERT_EQ(g->text(r, c).isEmpty(), data) << r << "," << c;
        if (data) {
          ASSERT_EQ(g->backColor(r, c), 0xFFFFFF);
        }
      }
    }
  }
  // The roster loses its pictures in the fixed cells too, although the texts there stay.
  EXPECT_TRUE(s.flxSheet.picture(0, 0).empty());
  EXPECT_TRUE(s.flxSheet.picture(4, 3).empty());
  EXPECT_FALSE(s.flxAllocate.picture(2, 5).empty());  // only the roster's pictures go
}

}  // namespace
