/*
 * Exercises grid::Grid, the scripted UI services and the shell's path state through their public
 * calls. The copy tests are parameterised: a filled grid is flattened to a string list, copied,
 * changed by one GridWrite, restored and changed again, with the lists compared after each step.
 * The UI tests keep a ScopedScriptedUi alive while they call ui::services(), so answers queued on
 * the fake come back through the ordinary calls. The shell test changes shared state and resets it
 * before it ends.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "common/grid.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"

TEST(Grid, ResizeKeepsCellsInsideTheNewBounds) {
  grid::Grid g(3, 3, 1, 1);
  // (2, 2) falls outside once the grid has two columns, so the checks below look at (1, 1)
  // instead.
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
  // Row 4 is just below the selection and would show a fill that ran one row too far.
  EXPECT_EQ(g.text(4, 2), "");
}

TEST(Grid, WritingTextForgetsTheCachedShift) {
  grid::Grid g(3, 3, 1, 1);
  g.setTextAndShift(1, 1, "日", 3);
  EXPECT_EQ(g.shiftNo(1, 1), 3);
  // The cached number belonged to the old text; kept, it would make the cell read as the wrong
  // shift.
  g.setText(1, 1, "夜");
  EXPECT_EQ(g.shiftNo(1, 1), grid::kNoShift);
  g.setTextAndShift(2, 2, "日", 3);
  g.clearShiftCache();
  EXPECT_EQ(g.shiftNo(2, 2), grid::kNoShift);
  EXPECT_EQ(g.text(2, 2), "日");
}

// A copy of a grid (what a load keeps to put back) holds the cells as they
// were, whatever the grid does to its own afterwards, and the grid holds
// what it did; a copy put back makes the grid what it was, and the grid's
// writes after that leave the copy alone too.
struct GridWrite {
  const char* name;
  // A plain function pointer, so the lambdas in the case table must not capture anything.
  void (*write)(grid::Grid& g);
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's bytes.
void PrintTo(const GridWrite& c, std::ostream* os) { *os << c.name; }

class GridCopy : public ::testing::TestWithParam<GridWrite> {
 protected:
  // Gives all cells a distinct text and a shift number, and one cell each a colour and a picture,
  // so that the writes below have something to change.
  static grid::Grid filled() {
    grid::Grid g(4, 4, 1, 1);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) g.setTextAndShift(r, c, QString::number(r * 10 + c), r + c);
    g.setBackColor(2, 2, 0xFF);
    g.setPicture(1, 2, {grid::PictureBox{1, 2, 3, 4, 5, true}});
    return g;
  }
  // One string per cell, row by row: (1, 2) gives "12/3/0/1". Pictures are compared by their count
  // only, and a resize shows as a list of another length.
  static QStringList cells(const grid::Grid& g) {
    QStringList l;
    for (int r = 0; r < g.rows(); ++r)
      for (int c = 0; c < g.cols(); ++c)
        l << QStringLiteral("%1/%2/%3/%4")
                 .arg(g.text(r, c))
                 .arg(g.shiftNo(r, c))
                 .arg(g.backColor(r, c))
                 .arg(g.picture(r, c).size());
    return l;
  }
};

TEST_P(GridCopy, KeepsItsCellsWhateverTheGridWrites) {
  grid::Grid g = filled();
  const QStringList before = cells(g);
  const grid::Grid kept = g;
  GetParam().write(g);
  const QStringList written = cells(g);
  EXPECT_EQ(cells(kept), before);
  // A write that changed nothing would let the other comparisons pass without testing the copy.
  EXPECT_NE(written, before);

  g.restore(kept);
  EXPECT_EQ(cells(g), before);
  // The second write shows that restore left the grid independent of the copy it was given.
  GetParam().write(g);
  EXPECT_EQ(cells(g), written);
  EXPECT_EQ(cells(kept), before);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, GridCopy,
    ::testing::Values(GridWrite{"Text", [](grid::Grid& g) { g.setText(1, 1, "x"); }},
                      GridWrite{"TextAndShift",
                                [](grid::Grid& g) { g.setTextAndShift(3, 3, "y", 9); }},
                      GridWrite{"ShiftNumber", [](grid::Grid& g) { g.setShiftNo(2, 3, 7); }},
                      GridWrite{"Colour", [](grid::Grid& g) { g.setBackColor(2, 2, 0x00FF00); }},
                      GridWrite{"Picture", [](grid::Grid& g) { g.setPicture(1, 2, {}); }},
                      GridWrite{"ACellInPlace", [](grid::Grid& g) { g.at(2, 1).text = "z"; }},
                      GridWrite{"TheSelectionFilled",
                                [](grid::Grid& g) {
                                  g.setRow(1);
                                  g.setCol(1);
                                  g.setRowSel(3);
                                  g.setColSel(3);
                                  g.setFillSelection(true);
                                  g.setCellText("f");
                                }},
                      GridWrite{"Emptied", [](grid::Grid& g) { g.clear(); }},
                      GridWrite{"ShiftsForgotten", [](grid::Grid& g) { g.clearShiftCache(); }},
                      GridWrite{"Shrunk", [](grid::Grid& g) { g.setRows(2); }},
                      GridWrite{"Grown",
                                [](grid::Grid& g) {
                                  // Column 5 exists only after the growth from 4 to 6 columns, so
                                  // the text has to be written second.
                                  g.setCols(6);
                                  g.setText(1, 5, "n");
                                }},
                      GridWrite{"SameSizeThenText",
                                [](grid::Grid& g) {
                                  g.setRows(g.rows());
                                  g.setText(1, 1, "s");
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptedUi, AnswersFromTheQueueThenTheDefaultButton) {
  ui::ScopedScriptedUi fake;
  // One answer for three boxes: the first uses it up, the second falls back to button 2 of Yes/No,
  // the third to its first button, Yes.
  fake->msgBoxAnswers = {ui::vbNo};
  EXPECT_EQ(ui::services().msgBox("q", ui::vbYesNo, "t"), ui::vbNo);
  EXPECT_EQ(ui::services().msgBox("q", ui::vbYesNo + ui::vbDefaultButton2, "t"), ui::vbNo);
  EXPECT_EQ(ui::services().msgBox("q", ui::vbYesNoCancel, "t"), ui::vbYes);
  EXPECT_EQ(fake->texts("msgBox").size(), 3);
  bool cancelled = false;
  fake->inputAnswers = {"12"};
  EXPECT_EQ(ui::services().inputBox("p", "t", "", &cancelled), "12");
  EXPECT_FALSE(cancelled);
  // The queue is empty now, and an input box has no default button to fall back on, so it reports
  // a cancel.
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
  // The state outlives this test, so it is reset before another one reads it.
  shell::resetState();
  EXPECT_EQ(shell::state().MyPath, "");
}
