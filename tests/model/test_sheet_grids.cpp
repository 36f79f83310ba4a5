/*
 * Checks which cells シフト表クリア empties and which it leaves, depending on the day passed to it. The
 * grids are shared state, so each test starts from a reset in which fill() marks every cell of six
 * grids, and a cleared cell can be told from an untouched one.
 */
#include <gtest/gtest.h>

#include "model/sheet_grids.h"
#include "support/module_state.h"

namespace {

using model::sheets;

// Every grid's cells hold their own address and a colour.
void fill() {
  model::SheetGrids& s = sheets();
  for (grid::Grid* g :
       {&s.flxSheet, &s.flxAllocate, &s.flxSummary, &s.flxSumTotal, &s.flxPast10, &s.flxSumPast})
    for (int r = 0; r < g->rows(); ++r)
      for (int c = 0; c < g->cols(); ++c) {
        g->setText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        g->setBackColor(r, c, 0x123456);
      }
}

class SheetClear : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    // Four header rows and two roster rows, sized before fill() because it loops over the current
    // row count.
    sheets().flxSheet.setRows(4 + 2);
    fill();
  }
  void TearDown() override { testsupport::resetAllState(); }
};

// From day 10 on only the roster's texts go; days 1 .. 9 and all colours
// stay, the allocation and previous-period grids are left alone.
TEST_F(SheetClear, FromALaterDayKeepsTheEarlierDaysAndColours) {
  model::シフト表クリア(10);
  const grid::Grid& g = sheets().flxSheet;
  for (int r = 0; r < g.rows(); ++r)
    for (int c = 0; c < g.cols(); ++c) {
      // Day d is in column 3 + d - 1, so day 10 starts at column 12.
      const bool gone = r >= 4 && c >= 3 + 9;
      EXPECT_EQ(g.text(r, c).isEmpty(), gone) << r << "," << c;
      EXPECT_EQ(g.backColor(r, c), 0x123456);
    }
  EXPECT_EQ(sheets().flxAllocate.text(2, 20), "2,20");
  EXPECT_EQ(sheets().flxPast10.text(4, 2), "4,2");
  EXPECT_TRUE(sheets().flxSummary.text(4, 3).isEmpty());
  EXPECT_TRUE(g.redraw());
}

TEST_F(SheetClear, FromTheFirstDayClearsRosterAndAllocationEntirely) {
  for (int fromDay : {0, 1}) {
    // The pass for 0 empties the grids, so they are marked again before the pass for 1.
    fill();
    model::シフト表クリア(fromDay);
    model::SheetGrids& s = sheets();
    for (const grid::Grid* g :
         {&s.flxSheet, &s.flxAllocate, &s.flxSummary, &s.flxSumTotal, &s.flxSumPast}) {
      EXPECT_TRUE(g->text(0, 0).isEmpty()) << fromDay;
      EXPECT_EQ(g->backColor(g->rows() - 1, g->cols() - 1), 0) << fromDay;
    }
    EXPECT_EQ(s.flxPast10.text(0, 0), "0,0");
  }
}

}  // namespace
