/*
 * Tests the routines that clear, paint, pin, measure, draw and export the cells of a grid::Grid.
 * Shift types are shared module state, so the fixture loads a sample set before each test and
 * resets everything afterwards. Tests typically build a grid, often with filledGrid, call a
 * routine and compare cells inside and outside the area it should touch. The pinning test also
 * replaces the shift types midway, which makes the order of its calls essential.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <utility>

#include "common/color_no.h"
#include "common/grid_routines.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shift_lookup.h"
#include "support/module_state.h"
#include "support/period_fixture.h"

namespace {

constexpr long kWhite = 0xFFFFFF;

// A grid of 2 fixed rows and 2 fixed columns, 4 x 5 data cells, every cell
// holding its "row,col" text in colour 5.
grid::Grid filledGrid() {
  grid::Grid g(6, 7, 2, 2);
  for (int r = 0; r < g.rows(); ++r) {
    for (int c = 0; c < g.cols(); ++c) {
      g.setText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
      g.setBackColor(r, c, 5);
      g.setForeColor(r, c, 5);
    }
  }
  // Puts the current cell at (3, 4), away from (0, 0), so that a test can tell when a routine has
  // moved it.
  g.setRow(3);
  g.setCol(4);
  return g;
}

class GridRoutines : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before as well as after, so that a test does not depend on what ran earlier in the
    // same process.
    testsupport::resetAllState();
    testsupport::setSampleShiftTypes();  // RestMark 休, RestColor 7
  }
  void TearDown() override { testsupport::resetAllState(); }

  // Expected colours come from the palette functions, so the tests fix which colour number is
  // chosen and not its RGB value.
  static long back(int colorNo) { return common::ColorNoToRGB(colorNo); }
  static long fore(int colorNo) {
    return common::ColorNoToRGB(common::GetComplementColorNo(colorNo));
  }
};

TEST_F(GridRoutines, ClearGridEmptiesAndWhitensFromTheColumnOn) {
  grid::Grid g = filledGrid();
  // Off beforehand, so the check at the end proves that ClearGrid turns drawing on by itself
  // rather than putting back the caller's setting.
  g.setRedraw(false);
  common::ClearGrid(g, 3);  // the third data column is grid column 4
  for (int r = 0; r < g.rows(); ++r) {
    for (int c = 0; c < g.cols(); ++c) {
      SCOPED_TRACE(QStringLiteral("%1,%2").arg(r).arg(c).toStdString());
      // The column argument counts data columns from 1, so 3 means grid column 2 + 3 - 1 = 4, and
      // column 3 keeps its content.
      const bool cleared = r >= 2 && c >= 4;
      EXPECT_EQ(g.text(r, c).isEmpty(), cleared);
      EXPECT_EQ(g.backColor(r, c), cleared ? kWhite : 5);
      EXPECT_EQ(g.foreColor(r, c), cleared ? 0 : 5);
    }
  }
  // The current cell is not put back to (3, 4); a caller that needs its position must save it
  // first.
  EXPECT_EQ(g.row(), 0);
  EXPECT_EQ(g.col(), 0);
  EXPECT_FALSE(g.fillSelection());
  EXPECT_TRUE(g.redraw());
}

TEST_F(GridRoutines, ClearGridOfAGridWithoutDataRowsDoesNothing) {
  grid::Grid g(2, 5, 2, 2);
  g.setText(1, 3, QStringLiteral("x"));
  common::ClearGrid(g, 1);
  // The start column lies beyond the three data columns as well, and the call must still return
  // without touching a cell.
  common::ClearDayOffMarks(g, 9);
  EXPECT_EQ(g.text(1, 3), QStringLiteral("x"));
}

TEST_F(GridRoutines, ClearDayOffMarksKeepsEveryOtherText) {
  grid::Grid g = filledGrid();
  g.setText(2, 1, QStringLiteral("休"));  // fixed column: stays
  g.setText(3, 2, QStringLiteral("休"));  // before the first column: stays
  g.setText(3, 5, QStringLiteral("休"));
  g.setText(5, 6, QStringLiteral("休"));
  // Data column 2 is grid column 2 + 2 - 1 = 3, which is why the mark at (3, 2) survives although
  // it is in a data cell.
  common::ClearDayOffMarks(g, 2);
  EXPECT_EQ(g.text(2, 1), QStringLiteral("休"));
  EXPECT_EQ(g.text(3, 2), QStringLiteral("休"));
  EXPECT_EQ(g.text(3, 5), QString());
  EXPECT_EQ(g.text(5, 6), QString());
  // Another text is kept, but its cell still loses its colours: whitening covers all cells from
  // column 3 on, not just those with the mark.
  EXPECT_EQ(g.text(4, 4), QStringLiteral("4,4"));
  EXPECT_EQ(g.backColor(4, 4), kWhite);
  EXPECT_EQ(g.foreColor(4, 4), 0);
  EXPECT_EQ(g.backColor(4, 2), 5);
  EXPECT_EQ(g.backColor(4, 3), kWhite);
}

TEST_F(GridRoutines, PaintCellByTextColoursFromTheAbbreviation) {
  struct Case {
    const char* abbr;
    int colorNo;
  };
  // 休 takes RestColor, while an unknown abbreviation and an empty one both fall back to colour 15.
  const Case cases[] = {{"日", 2}, {"半", 36}, {"休", 7}, {"??", 15}, {"", 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.abbr);
    grid::Grid g = filledGrid();
    common::PaintCellByText(QString::fromUtf8(c.abbr), 4, 5, g);
    // The painted cell becomes the current one, and the abbreviation passed in decides the colours
    // without being written to the cell.
    EXPECT_EQ(g.row(), 4);
    EXPECT_EQ(g.col(), 5);
    EXPECT_EQ(g.backColor(4, 5), back(c.colorNo));
    EXPECT_EQ(g.foreColor(4, 5), fore(c.colorNo));
    EXPECT_EQ(g.text(4, 5), QStringLiteral("4,5"));
  }
}

TEST_F(GridRoutines, PaintCellByShiftWritesTextColoursAndNumber) {
  struct Case {
    int32_t shift;
    const char* text;
    long back, fore;
    int32_t cached;
  };
  const Case cases[] = {
      {-1, "", 0, 0, grid::kNoShift},  // default colours, read back from the text
      {0, "休", back(7), fore(7), 0},
      {5, "半", back(36), fore(36), 5},
      {200, "??", back(15), fore(15), 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift);
    grid::Grid g = filledGrid();
    common::PaintCellByShift(g, 2, 3, c.shift);
    EXPECT_EQ(g.text(2, 3), QString::fromUtf8(c.text));
    EXPECT_EQ(g.backColor(2, 3), c.back);
    EXPECT_EQ(g.foreColor(2, 3), c.fore);
    EXPECT_EQ(g.shiftNo(2, 3), c.cached);
  }
}

// Cells pinned under the sample types (日 3, 半 5, 夜 1, 公 7), then the
// types loaded again with 日 and 半 swapped, 夜 renamed L, 公 gone and 早 (9)
// new: each cell shows and reads back as the number it stood for; a gone
// type's cell keeps its text and reads as no type; a day of a type deleted
// before (6, shown "Err") keeps its number; any other cell is read from its
// text under the new types.
TEST_F(GridRoutines, PinnedCellsFollowTheirShiftNumbersThroughAReload) {
  struct Case {
    const char* before;
    bool written;  // with its number, not only its text
    const char* after;
    int32_t readsAs;
  };
  // 早 names no type when the cells are pinned, so it stays a plain text and reads as 9 once the
  // new types include it.
  const Case cases[] = {
      {"日", false, "半", 3},  {"半", true, "日", 5},    {"夜", false, "L", 1},
      {"公", true, "公", -1},  {"早", false, "早", 9},   {"休", false, "休", 0},
      {"", true, "", 0},       {"??", false, "??", 200}, {"*", true, "*", 999},
      {"Err", true, "Err", 6},
  };
  grid::Grid g(4, 5, 1, 1);
  const auto cellOf = [&g](size_t i) {
    // Four cases to a row: i = 5 gives row 1 + 5 / 4 = 2 and column 1 + 5 % 4 = 2. Ten cases fit
    // into the 3 x 4 data cells.
    return std::pair{1 + static_cast<int>(i) / 4, 1 + static_cast<int>(i) % 4};
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto [r, c] = cellOf(i);
    const QString text = QString::fromUtf8(cases[i].before);
    // Err stands for a deleted type, so its number 6 is passed directly instead of being looked up
    // from the text.
    if (cases[i].written)
      common::SetCellShiftText(g, r, c, text,
                               text == u"Err" ? 6 : common::GetShiftNoFromAbbr(text));
    else
      g.setText(r, c, text);
  }
  g.setText(0, 1, QStringLiteral("夜"));  // a fixed cell is no roster cell
  // Must run while the old types are loaded: a plain 日 is pinned as 3 here, but after the reload
  // the same text would mean 5.
  common::PinShiftNumbers(g);
  testsupport::setShiftTypes({
      {3, QStringLiteral("日勤"), QStringLiteral("半"), 1, 8, 0, 2},
      {5, QStringLiteral("半日"), QStringLiteral("日"), 0.5, 4, 1, 36},
      {1, QStringLiteral("夜勤"), QStringLiteral("L"), 1, 7.5, 2, 9},
      {9, QStringLiteral("早番"), QStringLiteral("早"), 1, 8, 1, 3},
  });
  // The load lost 公 (7).
  common::ShowPinnedShifts(g, {7});
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].before);
    const auto [r, c] = cellOf(i);
    EXPECT_EQ(g.text(r, c), QString::fromUtf8(cases[i].after));
    // A cached number wins over the text, so Err still reads as 6 though no loaded type has that
    // number. Without one, the text is looked up under the new types.
    const int32_t cached = g.shiftNo(r, c);
    EXPECT_EQ(cached == grid::kNoShift ? common::GetShiftNoFromAbbr(g.text(r, c)) : cached,
              cases[i].readsAs);
  }
  EXPECT_EQ(g.text(0, 1), QStringLiteral("夜"));
}

TEST_F(GridRoutines, RepaintSelectionGivesTheSameBlockWhicheverWayItWasDragged) {
  // Returns the back colours of the whole grid row by row, so comparing two results also covers
  // the cells outside the selection.
  auto repaint = [](int row, int col, int rowSel, int colSel) {
    grid::Grid g = filledGrid();
    for (int r = 2; r < g.rows(); ++r)
      for (int c = 2; c < g.cols(); ++c) g.setText(r, c, QStringLiteral("日"));
    g.setRow(row);
    g.setCol(col);
    g.setRowSel(rowSel);
    g.setColSel(colSel);
    common::RepaintSelection(g);
    EXPECT_TRUE(g.redraw());
    std::vector<long> colours;
    for (int r = 0; r < g.rows(); ++r)
      for (int c = 0; c < g.cols(); ++c) colours.push_back(g.backColor(r, c));
    return colours;
  };
  // Rows 2-4 and columns 3-5, dragged from the top left, then from the bottom right, then from the
  // top right corner.
  const auto down = repaint(2, 3, 4, 5);
  EXPECT_EQ(down, repaint(4, 5, 2, 3));
  EXPECT_EQ(down, repaint(2, 5, 4, 3));
  // Needed only for its 7 columns: cell (3, 4) is at index 3 * 7 + 4 = 25 of the flattened
  // colours.
  grid::Grid g = filledGrid();
  EXPECT_EQ(down[3 * g.cols() + 4], back(2));
  EXPECT_EQ(down[5 * g.cols() + 4], 5);  // below the block
}

TEST_F(GridRoutines, RepaintSelectionReportsABlockOutsideTheGrid) {
  ui::ScopedScriptedUi ui;
  grid::Grid g = filledGrid();
  // Row 9 does not exist in a grid of 6 rows; the setter takes it, and the error comes up only
  // when the block is repainted.
  g.setRowSel(9);
  // Drawing must be on again even when the repaint ends in an error, or the grid would stay frozen
  // on screen.
  g.setRedraw(false);
  common::RepaintSelection(g);
  // ASSERT rather than EXPECT, because reading shown[0] below needs the entry to exist.
  ASSERT_EQ(ui->shown.size(), 1u);
  EXPECT_EQ(ui->shown[0].text, QStringLiteral("9 インデックスが有効範囲にありません。"));
  EXPECT_TRUE(g.redraw());
}

TEST_F(GridRoutines, TotalSizesCountDefaultsAndHiddenLines) {
  grid::Grid g(3, 4, 1, 1);
  // A height of 0 means hidden and adds nothing; it is not taken as unset. The total is the
  // default for row 0, plus 0, plus 300.
  g.setRowHeight(1, 0);
  g.setRowHeight(2, 300);
  g.setColWidth(0, 600);
  g.setColWidth(3, 0);
  EXPECT_EQ(common::GridTotalHeight(g), grid::Grid::kDefaultRowTwips + 300);
  EXPECT_EQ(common::GridTotalWidth(g), 600 + 2 * grid::Grid::kDefaultColTwips);
}

TEST_F(GridRoutines, CellPictureIsAFramedBoxOfTheShiftColour) {
  grid::Grid g(3, 3, 1, 1);
  g.setColWidth(1, 300);
  g.setRowHeight(1, 240);
  g.setText(1, 1, QStringLiteral("日"));
  g.setRow(1);
  g.setCol(1);
  common::DrawCellPicture(g, 12, 3);
  const grid::CellPicture& pic = g.picture(1, 1);
  ASSERT_EQ(pic.size(), 4u);  // the fill and three frame lines
  // The box is 15 smaller than the cell each way: 300 - 15 = 285 and 240 - 15 = 225.
  EXPECT_EQ(pic[0], (grid::PictureBox{0, 0, 285, 225, back(2), true}));
  EXPECT_EQ(pic[1], (grid::PictureBox{0, 0, 285, 225, back(12), false}));
  // The third line is inset by 30 on each side, so its size is 285 - 60 = 225 by 225 - 60 = 165.
  EXPECT_EQ(pic[3], (grid::PictureBox{30, 30, 225, 165, back(12), false}));
  EXPECT_EQ(g.align(1, 1), grid::CenterTop);
  EXPECT_EQ(g.foreColor(1, 1), fore(2));

  // An empty cell, or no frame colour: no picture, the back colour of the
  // empty abbreviation (15) or of the text.
  common::DrawCellPicture(g, 0, 3);
  // The picture left by the first call has to be removed here, not merely left without a new one.
  EXPECT_TRUE(g.picture(1, 1).empty());
  EXPECT_EQ(g.backColor(1, 1), back(2));
  g.setText(1, 1, QString());
  common::DrawCellPicture(g, 12, 3);
  EXPECT_EQ(g.backColor(1, 1), back(15));
}

TEST_F(GridRoutines, PicturesDrawnOverTheDataCellsAndClearedEverywhere) {
  grid::Grid g = filledGrid();
  // Draws on a fixed cell, which the whole-grid call below skips. One frame line gives two boxes,
  // the fill and the line.
  common::DrawCellPictureAt(g, 0, 0, 1, 2, 3, 1);
  EXPECT_EQ(g.foreColor(0, 0), 2);
  EXPECT_EQ(g.picture(0, 0).size(), 2u);
  common::GridDrawPictures(g, 4);
  EXPECT_TRUE(g.picture(1, 3).empty());  // fixed
  EXPECT_EQ(g.picture(5, 6).size(), 4u);
  // Clearing has to reach the fixed cells too, since (0, 0) got its picture above; the loop
  // therefore starts at 0.
  common::GridClearPictures(g);
  for (int r = 0; r < g.rows(); ++r)
    for (int c = 0; c < g.cols(); ++c) EXPECT_TRUE(g.picture(r, c).empty());
  EXPECT_TRUE(g.redraw());
}

TEST_F(GridRoutines, GridsAsTextEndEveryCellWithATab) {
  grid::Grid a(2, 2, 0, 0), b(1, 1, 0, 0);
  a.setText(0, 0, QStringLiteral("a"));
  a.setText(0, 1, QStringLiteral("b"));
  a.setText(1, 0, QStringLiteral("c"));
  a.setText(1, 1, QStringLiteral("d"));
  // The last cell of a row gets a tab too, unlike the text GridCopy puts on the clipboard, where
  // tabs only separate cells.
  EXPECT_EQ(common::GridArrayToText({&a}), QStringLiteral("a\tb\t\r\nc\td\t\r\n"));
  // The second grid follows without a separator, and its single empty cell still yields a tab and
  // a line end.
  EXPECT_EQ(common::GridArrayToText({&a, &b}), QStringLiteral("a\tb\t\r\nc\td\t\r\n\t\r\n"));
}

}  // namespace
