#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <set>
#include <utility>

#include "common/grid.h"
#include "common/grid_clipboard.h"
#include "common/scripted_ui.h"

namespace {

using Cells = std::set<std::pair<int, int>>;

// A 10 x 10 grid whose every cell reads "." so that written cells show.
grid::Grid dottedGrid() {
  grid::Grid g(10, 10, 1, 1);
  for (int r = 0; r < g.rows(); ++r)
    for (int c = 0; c < g.cols(); ++c) g.setText(r, c, QStringLiteral("."));
  return g;
}

Cells writtenCells(const grid::Grid& g) {
  Cells out;
  for (int r = 0; r < g.rows(); ++r)
    for (int c = 0; c < g.cols(); ++c)
      if (g.text(r, c) != QStringLiteral(".")) out.insert({r, c});
  return out;
}

void select(grid::Grid& g, int row, int col, int rowSel, int colSel) {
  g.setRow(row);
  g.setCol(col);
  g.setRowSel(rowSel);
  g.setColSel(colSel);
}

Cells block(int r1, int r2, int c1, int c2) {
  Cells out;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) out.insert({r, c});
  return out;
}

struct PasteCase {
  const char* name;
  int rowSel, colSel;  // the current cell is (3, 2)
  Cells expected;
};

// The worked example: a block of two lines of two cells pasted at (3, 2).
TEST(GridPaste, RepeatsTheBlockOverWholeMultiples) {
  const PasteCase cases[] = {
      {"no selection", 3, 2, block(3, 4, 2, 3)},
      {"rows 3-6, columns 2-3", 6, 3, block(3, 6, 2, 3)},
      {"rows 3-6, columns 2-5", 6, 5, block(3, 6, 2, 5)},
      {"rows 3-5: no multiple", 5, 3, block(3, 4, 2, 3)},
  };
  for (const PasteCase& c : cases) {
    ui::ScopedScriptedUi ui;
    ui->clipboard = QStringLiteral("a\tb\r\nc\td");
    grid::Grid g = dottedGrid();
    select(g, 3, 2, c.rowSel, c.colSel);
    common::GridPaste(g, QString(), 999);
    EXPECT_EQ(writtenCells(g), c.expected) << c.name;
    if (!c.expected.empty()) {
      EXPECT_EQ(g.text(3, 2), QStringLiteral("a")) << c.name;
      EXPECT_EQ(g.text(4, 3), QStringLiteral("d")) << c.name;
    }
    // The selection is left as it was.
    EXPECT_EQ(g.row(), 3);
    EXPECT_EQ(g.col(), 2);
    EXPECT_EQ(g.rowSel(), c.rowSel) << c.name;
    EXPECT_EQ(g.colSel(), c.colSel) << c.name;
    EXPECT_TRUE(g.redraw());
  }
  ui::ScopedScriptedUi ui;
  ui->clipboard = QStringLiteral("a\tb\r\nc\td");
  grid::Grid g = dottedGrid();
  select(g, 3, 2, 6, 5);
  common::GridPaste(g, QString(), 999);
  EXPECT_EQ(g.text(5, 4), QStringLiteral("a"));
  EXPECT_EQ(g.text(6, 5), QStringLiteral("d"));
}

struct DraggedCase {
  const char* name;
  int rowSel, colSel;  // the current cell is (6, 5), where the drag began
  Cells expected;
  const char* topLeft;  // the text of the block's top left cell
};

// A selection dragged upwards or leftwards is filled as the same block
// dragged the other way; a paste written once starts at its top left.
TEST(GridPaste, FillsASelectionDraggedUpOrLeftFromItsTopLeft) {
  const DraggedCase cases[] = {
      {"rows 6 up to 3, columns 5 left to 2", 3, 2, block(3, 6, 2, 5), "a"},
      {"rows 6 up to 5, column 5", 5, 5, block(5, 6, 5, 6), "a"},
      {"row 6, columns 5 left to 2", 6, 2, block(6, 7, 2, 3), "a"},
  };
  for (const DraggedCase& c : cases) {
    ui::ScopedScriptedUi ui;
    ui->clipboard = QStringLiteral("a\tb\r\nc\td");
    grid::Grid g = dottedGrid();
    select(g, 6, 5, c.rowSel, c.colSel);
    const common::PastedBlock pasted = common::GridPaste(g, QString(), 999);
    EXPECT_EQ(writtenCells(g), c.expected) << c.name;
    EXPECT_EQ(g.text(std::min(6, c.rowSel), std::min(5, c.colSel)), c.topLeft) << c.name;
    EXPECT_EQ(block(pasted.top, pasted.bottom, pasted.left, pasted.right), c.expected) << c.name;
    EXPECT_EQ(g.row(), 6);
    EXPECT_EQ(g.col(), 5);
    EXPECT_EQ(g.rowSel(), c.rowSel) << c.name;
    EXPECT_EQ(g.colSel(), c.colSel) << c.name;
  }
}

TEST(GridPaste, TrailingLineEndOfASpreadsheetBlockIsNoRow) {
  ui::ScopedScriptedUi ui;
  ui->clipboard = QStringLiteral("a\tb\r\nc\td\r\n");
  grid::Grid g = dottedGrid();
  select(g, 3, 2, 6, 3);  // two rows of the block repeat twice in four rows
  common::GridPaste(g, QString(), 999);
  EXPECT_EQ(writtenCells(g), block(3, 6, 2, 3));
  EXPECT_EQ(g.text(7, 2), QStringLiteral("."));  // the cell below the block keeps its text
  EXPECT_EQ(g.text(5, 2), QStringLiteral("a"));

  // An empty line inside the block still empties its cell.
  ui->clipboard = QStringLiteral("x\r\n\r\ny");
  g = dottedGrid();
  select(g, 2, 2, 2, 2);
  common::GridPaste(g, QString(), 999);
  EXPECT_EQ(g.text(2, 2), QStringLiteral("x"));
  EXPECT_EQ(g.text(3, 2), QString());
  EXPECT_EQ(g.text(4, 2), QStringLiteral("y"));
  EXPECT_EQ(g.text(5, 2), QStringLiteral("."));
}

// Blocks copied from other programs end their lines with LF or CR alone.
TEST(GridPaste, EveryKindOfLineEndSplitsRows) {
  struct LineEndCase {
    const char* name;
    const char* clipboard;
  };
  const LineEndCase cases[] = {
      {"CR LF", "a\tb\r\nc\td"},
      {"LF", "a\tb\nc\td"},
      {"CR", "a\tb\rc\td"},
      {"trailing CR LF", "a\tb\r\nc\td\r\n"},
      {"trailing LF", "a\tb\nc\td\n"},
      {"trailing CR", "a\tb\rc\td\r"},
      {"mixed", "a\tb\nc\td\r\n"},
  };
  for (const LineEndCase& c : cases) {
    ui::ScopedScriptedUi ui;
    ui->clipboard = QString::fromUtf8(c.clipboard);
    grid::Grid g = dottedGrid();
    select(g, 3, 2, 6, 3);  // two rows of the block repeat twice in four rows
    common::GridPaste(g, QString(), 999);
    EXPECT_EQ(writtenCells(g), block(3, 6, 2, 3)) << c.name;
    EXPECT_EQ(g.text(4, 2), QStringLiteral("c")) << c.name;
    EXPECT_EQ(g.text(5, 3), QStringLiteral("b")) << c.name;
  }

  // An empty line inside an LF block still empties its cell.
  ui::ScopedScriptedUi ui;
  ui->clipboard = QStringLiteral("x\n\ny\n");
  grid::Grid g = dottedGrid();
  select(g, 2, 2, 2, 2);
  common::GridPaste(g, QString(), 999);
  EXPECT_EQ(g.text(3, 2), QString());
  EXPECT_EQ(g.text(4, 2), QStringLiteral("y"));
  EXPECT_EQ(g.text(5, 2), QStringLiteral("."));
}

TEST(GridPaste, EdgesOfTheGridAndRowAndColumnZero) {
  ui::ScopedScriptedUi ui;
  ui->clipboard = QStringLiteral("a\tb\tc");
  grid::Grid g = dottedGrid();
  select(g, 2, 8, 2, 8);
  common::GridPaste(g, QString(), 999);
  EXPECT_EQ(writtenCells(g), block(2, 2, 8, 9));  // column 10 is past the grid

  // Repeated from row 0, column 0: neither is ever written.
  ui->clipboard = QStringLiteral("p\tq\r\nr\ts");
  g = dottedGrid();
  select(g, 0, 0, 3, 3);
  common::GridPaste(g, QString(), 999);
  EXPECT_EQ(writtenCells(g), block(1, 3, 1, 3));
  EXPECT_EQ(g.text(1, 1), QStringLiteral("s"));
  EXPECT_EQ(g.text(2, 2), QStringLiteral("p"));
}

TEST(GridPaste, FilterTextAndMaximumCells) {
  ui::ScopedScriptedUi ui;
  ui->clipboard = QStringLiteral("×\tA\t\t×\tB");
  grid::Grid g = dottedGrid();
  select(g, 1, 1, 1, 1);
  common::GridPaste(g, QStringLiteral("×"), 999);
  const QStringList got{g.text(1, 1), g.text(1, 2), g.text(1, 3), g.text(1, 4), g.text(1, 5)};
  EXPECT_EQ(got, (QStringList{QStringLiteral("×"), QStringLiteral("."), QString(),
                              QStringLiteral("×"), QStringLiteral(".")}));

  g = dottedGrid();
  select(g, 1, 1, 1, 1);
  ui->clipboard = QStringLiteral("1\t2\t3\t4\t5\r\n6\t7\t8\t9\t0");
  common::GridPaste(g, QString(), 2);
  EXPECT_EQ(writtenCells(g), block(1, 2, 1, 2));
  EXPECT_EQ(g.text(2, 2), QStringLiteral("7"));
}

TEST(GridPaste, EmptyClipboardChangesNothing) {
  ui::ScopedScriptedUi ui;
  grid::Grid g = dottedGrid();
  const uint64_t before = g.revision();
  select(g, 2, 2, 2, 2);
  common::GridPaste(g, QString(), 999);
  EXPECT_EQ(g.revision(), before);
  EXPECT_TRUE(ui->shown.empty());
}

TEST(GridPaste, WrittenCellsForgetTheirShiftNumber) {
  ui::ScopedScriptedUi ui;
  ui->clipboard = QStringLiteral("夜");
  grid::Grid g = dottedGrid();
  g.setTextAndShift(2, 2, QStringLiteral("日"), 3);
  select(g, 2, 2, 2, 2);
  common::GridPaste(g, QString(), 999);
  EXPECT_EQ(g.text(2, 2), QStringLiteral("夜"));
  EXPECT_EQ(g.shiftNo(2, 2), grid::kNoShift);
}

TEST(GridCopy, BlockInEitherDirectionAndSingleCell) {
  ui::ScopedScriptedUi ui;
  grid::Grid g(4, 4, 1, 1);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) g.setText(r, c, QString::number(r * 10 + c));
  g.setText(2, 2, QString());
  select(g, 1, 1, 2, 3);
  common::GridCopy(g);
  const QString forward = ui->clipboard;
  EXPECT_EQ(forward, QStringLiteral("11\t12\t13\r\n21\t\t23"));
  select(g, 2, 3, 1, 1);
  common::GridCopy(g);
  EXPECT_EQ(ui->clipboard, forward);

  select(g, 0, 0, 0, 0);  // a fixed cell belongs to the block when selected
  common::GridCopy(g);
  EXPECT_EQ(ui->clipboard, QStringLiteral("0"));

  // What is copied pastes back as the same block.
  select(g, 1, 1, 2, 3);
  common::GridCopy(g);
  grid::Grid target(4, 4, 1, 1);
  select(target, 1, 1, 1, 1);
  common::GridPaste(target, QString(), 999);
  EXPECT_EQ(target.text(2, 3), QStringLiteral("23"));
  EXPECT_EQ(target.text(1, 2), QStringLiteral("12"));
}

}  // namespace
