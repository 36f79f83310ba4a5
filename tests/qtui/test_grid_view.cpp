/*
 * Checks GridView, the widget that shows a grid::Grid owned by its caller, in both directions.
 * Changes made to the grid reach the view through refresh() or render(), and are checked by cell
 * rectangles, model roles and pixels. Scroll bars, mouse and keys go the other way and are checked
 * by the grid's top row, left column, current cell and selection. The geometry tests lean on the
 * fixture's cells of 64 by 16 pixels, which put the first scrolling cell at (64, 32).
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "common/grid.h"
#include "common/grid_clipboard.h"
#include "qtui/control_routines.h"
#include "qtui/grid_model.h"
#include "qtui/grid_view.h"
#include "support/case_printer.h"

namespace {

using qtui::GridTableModel;
using qtui::GridView;

// 30 rows, 20 columns, two fixed rows and one fixed column; every cell
// 16 x 64 pixels (the defaults).
class GridViewTest : public ::testing::Test {
 protected:
  // Each cell's text names its place, so a test can tell an untouched cell from a changed one: row
  // 12, column 5 holds "12-5".
  GridViewTest() : m_grid(30, 20, 2, 1), m_view(&m_grid) {
    for (int r = 0; r < m_grid.rows(); ++r)
      for (int c = 0; c < m_grid.cols(); ++c) m_grid.setText(r, c, QString("%1-%2").arg(r).arg(c));
    m_view.resize(400, 300);
    m_view.show();
    m_view.refresh();
  }

  // sendEvent delivers before it returns, so the grid can be checked on the next line. The event
  // goes to the viewport, where a scroll area takes its mouse input. The button is the left one
  // throughout; buttons tells which are held down, as a drag needs.
  void mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers mods = {}) {
    QMouseEvent e(type, QPointF(p), m_view.viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                  buttons, mods);
    QApplication::sendEvent(m_view.viewport(), &e);
  }
  // Sent straight to the view, so the key arrives whether or not the window has the focus.
  void key(int k, Qt::KeyboardModifiers mods = {}) {
    QKeyEvent e(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(&m_view, &e);
  }

  // Declared before the view, which holds a pointer to it: members are destroyed in reverse order,
  // so the grid outlives the view.
  grid::Grid m_grid;
  GridView m_view;
};

TEST_F(GridViewTest, FixedRowsAndColumnsStayWhileTheRestScrolls) {
  m_grid.setTopRow(20);
  m_grid.setLeftCol(10);
  m_view.refresh();
  EXPECT_EQ(m_view.cellRect(0, 0), QRect(0, 0, 64, 16));
  // Row 1 is fixed and stays at y 16, while column 10, now the first scrolling one, stands right
  // after the fixed column at x 64. In the same way row 20 comes to y 32, below the two fixed
  // rows.
  EXPECT_EQ(m_view.cellRect(1, 10), QRect(64, 16, 64, 16));
  EXPECT_EQ(m_view.cellRect(20, 0), QRect(0, 32, 64, 16));
  EXPECT_EQ(m_view.cellRect(20, 10), QRect(64, 32, 64, 16));
  // A cell scrolled out of sight has an empty rectangle.
  EXPECT_TRUE(m_view.cellRect(5, 5).isEmpty());
  // x 70 falls in 64 to 127, the place of column 10, and y 35 in 32 to 47, the place of row 20.
  EXPECT_EQ(m_view.cellAt(QPoint(70, 35)), qMakePair(20, 10));
  EXPECT_EQ(m_view.verticalScrollBar()->value(), 20);
  EXPECT_EQ(m_view.horizontalScrollBar()->value(), 10);
}

TEST_F(GridViewTest, ScrollBarsMoveTopRowAndLeftCol) {
  m_view.verticalScrollBar()->setValue(7);
  m_view.horizontalScrollBar()->setValue(4);
  EXPECT_EQ(m_grid.topRow(), 7);
  EXPECT_EQ(m_grid.leftCol(), 4);
  EXPECT_EQ(m_view.cellRect(7, 4), QRect(64, 32, 64, 16));
}

// At the end of either scroll bar the last row and column touch the far
// edge: less than one row or column of empty room is left beyond them.
TEST_F(GridViewTest, ScrollBarsEndAtTheLastPage) {
  m_grid.setRowHeight(29, 0);  // a hidden last row takes no room either
  m_view.refresh();
  m_view.verticalScrollBar()->setValue(m_view.verticalScrollBar()->maximum());
  m_view.horizontalScrollBar()->setValue(m_view.horizontalScrollBar()->maximum());
  const QRect last = m_view.cellRect(28, 19);
  ASSERT_FALSE(last.isEmpty());
  EXPECT_LT(m_view.viewport()->height() - (last.bottom() + 1), 16);
  EXPECT_LT(m_view.viewport()->width() - (last.right() + 1), 64);
  // As many whole rows and columns as fit beside the fixed ones.
  const int fitRows = (m_view.viewport()->height() - 32) / 16;
  const int fitCols = (m_view.viewport()->width() - 64) / 64;
  // Row 29 is hidden, so the last page ends at row 28. With a viewport 280 pixels high, (280 - 32)
  // / 16 gives 15 whole rows, and a top row of 29 - 15 = 14 shows rows 14 to 28. No column is
  // hidden, so the columns count from 20.
  EXPECT_EQ(m_grid.topRow(), 29 - fitRows);
  EXPECT_EQ(m_grid.leftCol(), 20 - fitCols);
}

TEST_F(GridViewTest, HiddenRowsAndColumnsTakeNoRoom) {
  m_grid.setColWidth(1, 0);
  m_grid.setRowHeight(2, 0);
  m_grid.setColWidth(2, 1500);  // twips: 100 pixels
  m_view.refresh();
  EXPECT_TRUE(m_view.cellRect(5, 1).isEmpty());
  EXPECT_TRUE(m_view.cellRect(2, 3).isEmpty());
  // With column 1 and row 2 hidden, cell (3, 2) takes the first scrolling place. Its column is 100
  // pixels wide, so column 3 starts at 64 + 100 = 164.
  EXPECT_EQ(m_view.cellRect(3, 2), QRect(64, 32, 100, 16));
  EXPECT_EQ(m_view.cellRect(3, 3), QRect(164, 32, 64, 16));
}

TEST_F(GridViewTest, ModelGivesColoursAlignmentAndFonts) {
  GridTableModel& model = *m_view.model();
  m_grid.setBackColor(3, 3, 0x0000FF);  // red, stored blue-green-red
  m_grid.setForeColor(3, 3, 0xFF0000);  // blue
  m_grid.setAlign(3, 3, grid::RightBottom);
  m_grid.setFontSize(3, 3, 14);
  m_grid.setBold(3, 3, true);
  const QModelIndex i = model.index(3, 3);
  EXPECT_EQ(model.data(i, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
  EXPECT_EQ(model.data(i, Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
  EXPECT_EQ(model.data(i, Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignRight | Qt::AlignBottom);
  EXPECT_EQ(model.data(i, Qt::FontRole).value<QFont>().pointSizeF(), 14);
  EXPECT_TRUE(model.data(i, Qt::FontRole).value<QFont>().bold());
  // 0 is the default: the base colour in the body, the button face in fixed cells.
  EXPECT_EQ(model.data(model.index(4, 4), Qt::BackgroundRole).value<QBrush>().color(),
            QPalette().color(QPalette::Base));
  EXPECT_EQ(model.data(model.index(0, 4), Qt::BackgroundRole).value<QBrush>().color(),
            QPalette().color(QPalette::Button));
}

struct AlignCase {
  int code;
  QString text;
  Qt::Alignment expected;
};
void PrintTo(const AlignCase& c, std::ostream* os) {
  // The flags are printed as a plain number, to be read beside the code and text of a failing
  // case.
  testsupport::printFields(os, c.code, c.text, c.expected.toInt());
}

class GridAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(GridAlignment, CodesBecomeQtFlags) {
  EXPECT_EQ(GridTableModel::alignmentOf(GetParam().code, GetParam().text), GetParam().expected);
}

// In the codes below 9 tried here, code / 3 gives left, centre or right and code % 3 gives top,
// middle or bottom: 3 is centre and top, 8 is right and bottom. Code 9 goes by the text: "12.5"
// reads as a number and stands right, other text stands left, both in the middle of the height.
INSTANTIATE_TEST_SUITE_P(All, GridAlignment,
                         ::testing::Values(AlignCase{0, "a", Qt::AlignLeft | Qt::AlignTop},
                                           AlignCase{1, "a", Qt::AlignLeft | Qt::AlignVCenter},
                                           AlignCase{3, "a", Qt::AlignHCenter | Qt::AlignTop},
                                           AlignCase{4, "a", Qt::AlignHCenter | Qt::AlignVCenter},
                                           AlignCase{8, "a", Qt::AlignRight | Qt::AlignBottom},
                                           AlignCase{9, "12.5", Qt::AlignRight | Qt::AlignVCenter},
                                           AlignCase{9, "日勤", Qt::AlignLeft | Qt::AlignVCenter}));

TEST_F(GridViewTest, PaintsColoursAndCellPictures) {
  // Emptied so that no stroke of text can lie on the centre pixel read below.
  m_grid.setText(3, 2, "");
  m_grid.setBackColor(3, 2, 0x00FF00);
  // Picture sizes are in twips, 15 to the pixel: 960 by 240 is 64 by 16, the whole cell. The first
  // rectangle is filled red, the second only outlined in blue, so the inside shows red and the
  // corner blue.
  m_grid.setPicture(4, 2, {{0, 0, 960, 240, 0x0000FF, true}, {0, 0, 960, 240, 0xFF0000, false}});
  m_grid.touch();
  m_view.refresh();
  const QImage img = m_view.render();
  const QRect green = m_view.cellRect(3, 2);
  EXPECT_EQ(img.pixelColor(green.center()), QColor(0, 255, 0));
  const QRect boxed = m_view.cellRect(4, 2);
  EXPECT_EQ(img.pixelColor(boxed.left() + 20, boxed.top() + 8), QColor(255, 0, 0));  // the fill
  EXPECT_EQ(img.pixelColor(boxed.topLeft()), QColor(0, 0, 255));                     // the frame
}

// A grid grown by the program is painted whole at once, not only where the
// view's model had cells before it caught up with the new size.
TEST_F(GridViewTest, AGrownGridIsPaintedWholeBeforeTheViewPolls) {
  // Row 35 and column 22 both lie beyond the 30 by 20 cells the view was shown with. No refresh()
  // follows the change, so render() itself has to take up the new size and scroll position.
  m_grid.setRows(40);
  m_grid.setCols(25);
  m_grid.setBackColor(35, 22, 0x00FF00);
  m_grid.setTopRow(30);
  m_grid.setLeftCol(18);
  const QImage img = m_view.render();
  EXPECT_EQ(img.pixelColor(m_view.cellRect(35, 22).center()), QColor(0, 255, 0));
}

TEST_F(GridViewTest, RepaintsOnlyWhileRedrawIsOn) {
  m_grid.setBackColor(5, 3, 0x0000FF);
  m_grid.touch();
  m_view.refresh();
  const QPoint p = m_view.cellRect(5, 3).center();
  // Grabs what the viewport paints by itself. It takes the point fixed beforehand, so all three
  // readings look at the same pixel.
  auto shown = [&] { return m_view.viewport()->grab().toImage().pixelColor(p); };
  EXPECT_EQ(shown(), QColor(255, 0, 0));
  // From here the grid holds green, yet the refresh and even the forced repaint below must go on
  // showing red.
  m_grid.setRedraw(false);
  m_grid.setBackColor(5, 3, 0x00FF00);
  m_grid.touch();
  m_view.refresh();
  m_view.viewport()->repaint();
  EXPECT_EQ(shown(), QColor(255, 0, 0));
  // Turning redraw on and refreshing is enough to bring up the change made meanwhile; the colour
  // is not set again.
  m_grid.setRedraw(true);
  m_view.refresh();
  EXPECT_EQ(shown(), QColor(0, 255, 0));
}

TEST_F(GridViewTest, MouseSelectsFromThePressedCellToTheDraggedOne) {
  // The press sets the current cell, and the move with the button held sets only the other end of
  // the selection.
  const QPoint from = m_view.cellRect(3, 2).center();
  const QPoint to = m_view.cellRect(5, 4).center();
  mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
  mouse(QEvent::MouseMove, to, Qt::LeftButton);
  EXPECT_EQ(m_grid.row(), 3);
  EXPECT_EQ(m_grid.col(), 2);
  EXPECT_EQ(m_grid.rowSel(), 5);
  EXPECT_EQ(m_grid.colSel(), 4);
  // A press in a column's header cell changes nothing.
  mouse(QEvent::MouseButtonPress, m_view.cellRect(0, 3).center(), Qt::LeftButton);
  EXPECT_EQ(m_grid.row(), 3);
  // Cell (4, 3) lies inside the block from (3, 2) to (5, 4) and is not the pressed cell, so it
  // must show the highlight colour.
  const QImage img = m_view.render();
  EXPECT_EQ(img.pixelColor(m_view.cellRect(4, 3).topLeft() + QPoint(1, 1)),
            m_view.palette().color(QPalette::Highlight));
}

// The header cell of a data row is pressed as any other cell: the row
// becomes current, the column stays, and the press is told with the fixed
// column it fell on.
TEST_F(GridViewTest, ClickOnARowHeaderTakesTheRowAndTellsThePress) {
  m_grid.setRow(3);
  m_grid.setCol(4);
  // The spy keeps each signal's arguments in order: row, column, button. The click below is a
  // press and a release, and must be told once.
  QSignalSpy pressed(&m_view, &GridView::cellPressed);
  QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, m_view.cellRect(6, 0).center());
  EXPECT_EQ(m_grid.row(), 6);
  EXPECT_EQ(m_grid.col(), 4);
  EXPECT_EQ(m_grid.rowSel(), 6);
  EXPECT_EQ(m_grid.colSel(), 4);
  ASSERT_EQ(pressed.count(), 1);
  EXPECT_EQ(pressed[0][0].toInt(), 6);
  EXPECT_EQ(pressed[0][1].toInt(), 0);
  EXPECT_EQ(pressed[0][2].value<Qt::MouseButton>(), Qt::LeftButton);
  QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, m_view.cellRect(1, 0).center());
  EXPECT_EQ(pressed.count(), 1);  // a fixed row is no data row
  EXPECT_EQ(m_grid.row(), 6);
}

TEST_F(GridViewTest, ArrowKeysMoveAndExtendAndScrollTheCellIntoView) {
  m_grid.setRow(2);
  m_grid.setCol(1);
  key(Qt::Key_Down);
  // Shift leaves the current cell where it is, at row 3, and moves only the selection's far end,
  // from column 1 to 2.
  key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(m_grid.row(), 3);
  EXPECT_EQ(m_grid.colSel(), 2);
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  EXPECT_EQ(m_grid.row(), 2);  // not into the fixed rows
  // Twenty-five steps from row 2, the first data row, reach row 27.
  for (int i = 0; i < 25; ++i) key(Qt::Key_Down);
  EXPECT_EQ(m_grid.row(), 27);
  // Unscrolled, row 27 would start at 27 * 16 = 432, below a view 300 pixels high. A rectangle
  // that is not empty and ends within the viewport shows that the keys scrolled it in.
  EXPECT_FALSE(m_view.cellRect(27, 1).isEmpty());
  EXPECT_LE(m_view.cellRect(27, 1).bottom(), m_view.viewport()->height());
}

TEST(GridViewAlone, KeysOnAGridOfFixedCellsOnlyChangeNothing) {
  // Both of its two rows are fixed, so there is no data row for the key to move to. The current
  // row must stay at 1, and drawing such a grid must still give an image.
  grid::Grid g(2, 3, 2, 1);
  GridView view(&g);
  view.show();
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&view, &down);
  EXPECT_EQ(g.row(), 1);
  EXPECT_FALSE(view.render().isNull());
}

TEST_F(GridViewTest, ColumnFromScreenX) {
  // GridColFromX takes screen coordinates, so the positions below are counted from the view's left
  // edge on the screen.
  const int left = m_view.mapToGlobal(QPoint(0, 0)).x();
  EXPECT_EQ(qtui::GridColFromX(&m_view, left - 50), 0);
  // An x outside the columns is held to the nearest one: 50 pixels left of the view gives column
  // 0, and 5 pixels past all 20 columns gives 19.
  EXPECT_EQ(qtui::GridColFromX(&m_view, left + 64 * 20 + 5), 19);
  EXPECT_EQ(qtui::GridColFromX(&m_view, left + 64 + 3), 1);
  qtui::GridHScroll(&m_view, 10);
  EXPECT_EQ(m_grid.leftCol(), 10);
  // The same screen position now gives column 10: the fixed column still takes the first 64
  // pixels, and the scrolling ones begin behind it.
  EXPECT_EQ(qtui::GridColFromX(&m_view, left + 64 + 3), 10);
}

TEST_F(GridViewTest, BlockCopiedAndPastedThroughTheRealClipboard) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  m_grid.setText(3, 2, "日勤");
  m_grid.setText(3, 3, "夜勤");
  m_grid.setText(4, 2, "");
  m_grid.setText(4, 3, "休");
  const QPoint from = m_view.cellRect(3, 2).center();
  const QPoint to = m_view.cellRect(4, 3).center();
  mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
  mouse(QEvent::MouseMove, to, Qt::LeftButton);
  common::GridCopy(m_grid);
  // Tabs part the columns and a carriage return with line feed parts the rows, with none after the
  // last. The empty cell (4, 2) leaves nothing before its tab.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "日勤\t夜勤\r\n\t休");
  mouse(QEvent::MouseButtonPress, m_view.cellRect(10, 5).center(), Qt::LeftButton);
  // The paste starts at the cell just pressed, (10, 5), and covers the two rows and two columns
  // that were copied.
  common::GridPaste(m_grid, "", 100);
  EXPECT_EQ(m_grid.text(10, 5), "日勤");
  EXPECT_EQ(m_grid.text(10, 6), "夜勤");
  // An empty cell in the copied block overwrites too: "11-5" stood here before.
  EXPECT_EQ(m_grid.text(11, 5), "");
  EXPECT_EQ(m_grid.text(11, 6), "休");
  // The row below the block keeps its first text.
  EXPECT_EQ(m_grid.text(12, 5), "12-5");
}

}  // namespace
