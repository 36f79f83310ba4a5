#include <gtest/gtest.h>

#include "common/grid.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"

TEST(Grid, ResizeKeepsCellsInsideTheNewBounds) {
  grid::Grid g(3, 3, 1, 1);
  g.setText(2, 2, "x");
  g.setText(1, 1, "y");
  g.setRows(5);
  g.setCols(2);
  EXPECT_EQ(g.text(1, 1), "y");
  EXPECT_EQ(g.rows(), 5);
  EXPECT_EQ(g.text(4, 1), "");
}

TEST(Grid, FillSelectionAppliesToTheWholeBlock) {
  grid::Grid g(5, 5, 1, 1);
  g.setRow(1);
  g.setCol(1);
  g.setRowSel(3);
  g.setColSel(2);
  g.setCellBackColor(0xFF);
  EXPECT_EQ(g.backColor(2, 2), 0);  // fill selection off: the current cell only
  EXPECT_EQ(g.backColor(1, 1), 0xFF);
  g.setFillSelection(true);
  g.setCellText("z");
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) EXPECT_EQ(g.text(r, c), "z");
  EXPECT_EQ(g.text(4, 2), "");
}

TEST(Grid, WritingTextForgetsTheCachedShift) {
  grid::Grid g(3, 3, 1, 1);
  g.setTextAndShift(1, 1, "日", 3);
  EXPECT_EQ(g.shiftNo(1, 1), 3);
  g.setText(1, 1, "夜");
  EXPECT_EQ(g.shiftNo(1, 1), grid::kNoShift);
  g.setTextAndShift(2, 2, "日", 3);
  g.clearShiftCache();
  EXPECT_EQ(g.shiftNo(2, 2), grid::kNoShift);
  EXPECT_EQ(g.text(2, 2), "日");
}

TEST(ScriptedUi, AnswersFromTheQueueThenTheDefaultButton) {
  ui::ScopedScriptedUi fake;
  fake->msgBoxAnswers = {ui::vbNo};
  EXPECT_EQ(ui::services().msgBox("q", ui::vbYesNo, "t"), ui::vbNo);
  EXPECT_EQ(ui::services().msgBox("q", ui::vbYesNo + ui::vbDefaultButton2, "t"), ui::vbNo);
  EXPECT_EQ(ui::services().msgBox("q", ui::vbYesNoCancel, "t"), ui::vbYes);
  EXPECT_EQ(fake->texts("msgBox").size(), 3);
  bool cancelled = false;
  fake->inputAnswers = {"12"};
  EXPECT_EQ(ui::services().inputBox("p", "t", "", &cancelled), "12");
  EXPECT_FALSE(cancelled);
  ui::services().inputBox("p", "t", "", &cancelled);
  EXPECT_TRUE(cancelled);
}

TEST(ScriptedUi, SleepsMoveTheFakeClockAtOnce) {
  ui::ScopedScriptedUi fake;
  const QDateTime start = ui::services().now();
  ui::services().sleepMs(1500);
  EXPECT_EQ(ui::services().tickMs(), 1500);
  EXPECT_EQ(start.msecsTo(ui::services().now()), 1500);
}

TEST(ShellState, ProgramFolderPlacesTheDataRootBesideIt) {
  shell::setProgramFolder("/tmp/prog/");
  const shell::ShellState& s = shell::state();
  EXPECT_EQ(s.MyPath, "/tmp/prog");
  EXPECT_EQ(s.SharePath, "/tmp/prog/Shift");
  EXPECT_EQ(s.DbBasePath, "/tmp/prog/Shift/App_Data");
  EXPECT_EQ(s.DbName, "shift_db.mde");
  shell::resetState();
  EXPECT_EQ(shell::state().MyPath, "");
}
