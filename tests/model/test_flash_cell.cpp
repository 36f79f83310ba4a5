// Blinking roster cells: colours come back (clamped) after an even number of
// blinks, an empty cell only waits, and a pair blinks in turns.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/grid.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "model/roster_marks.h"

namespace {

class FlashCells : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shell state outlives the fixture, so the stop flag is cleared here instead of carrying over
    // from an earlier test.
    shell::state().StopFlag = 0;
    g.setText(1, 1, QStringLiteral("日"));
    g.setText(2, 1, QStringLiteral("夜"));
    g.setBackColor(1, 1, 0xFFFFFF);
    g.setForeColor(1, 1, 0);
    g.setBackColor(2, 1, 0x00FF00);
    g.setForeColor(2, 1, 0x0000FF);
    g.setRedraw(false);
  }
  grid::Grid g{4, 3, 1, 1};
  ui::ScopedScriptedUi m_ui;
};

// A blink replaces each colour by 0xFFFFFF minus itself, held within 1 to 0xFFFFFE. White gives 0,
// stored as 1, and the next blink gives 0xFFFFFE, not white again. Colours away from those ends,
// such as 0x00FF00, return exactly, and an odd count leaves them inverted, here as 0xFF00FF.
TEST_F(FlashCells, BlinksLeaveTheColoursInvertedOrBackClamped) {
  const struct {
    const char* name;
    int row;
    int times;
    long back;
    long fore;
  } cases[] = {
      {"twice on white and black", 1, 2, 0xFFFFFE, 1},
      {"once on white and black", 1, 1, 1, 0xFFFFFE},
      {"twice on colours", 2, 2, 0x00FF00, 0x0000FF},
      {"three times on colours", 2, 3, 0xFF00FF, 0xFFFF00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two cases share row 1, so the colours are restored before each one; the clock runs on, hence
    // the measured difference.
    SetUp();
    const qint64 before = m_ui->clockMs;
    model::FlashCell(g, c.row, 1, c.times, 100);
    EXPECT_EQ(g.backColor(c.row, 1), c.back);
    EXPECT_EQ(g.foreColor(c.row, 1), c.fore);
    EXPECT_EQ(m_ui->clockMs - before, 100 * c.times);
    EXPECT_EQ(g.row(), c.row);
    EXPECT_EQ(g.col(), 1);
    EXPECT_FALSE(g.redraw());
  }
}

TEST_F(FlashCells, AnEmptyCellOnlyWaits) {
  model::FlashCell(g, 3, 1, 3, 50);
  EXPECT_EQ(g.backColor(3, 1), 0);
  EXPECT_EQ(m_ui->clockMs, 150);
}

TEST_F(FlashCells, APairBlinksInTurnsAndEndsAsBefore) {
  std::vector<long> firstBacks;
  // Samples the first cell whenever a wait runs pending events; 1 is its white inverted and
  // clamped.
  m_ui->onDoEvents = [&] { firstBacks.push_back(g.backColor(1, 1)); };
  model::FlashCellPair(g, 1, 2, 1, 3, 10);
  EXPECT_EQ(m_ui->clockMs, 3 * 4 * 10);
  EXPECT_EQ(g.backColor(1, 1), 0xFFFFFE);
  EXPECT_EQ(g.backColor(2, 1), 0x00FF00);
  // Per round the first cell is inverted at its first wait only.
  EXPECT_EQ(std::count(firstBacks.begin(), firstBacks.end(), 1L), 3);
  // Zero rounds must add no wait, so the clock stays at 120.
  model::FlashCellPair(g, 1, 2, 1, 0, 10);
  EXPECT_EQ(m_ui->clockMs, 3 * 4 * 10);
}

}  // namespace
