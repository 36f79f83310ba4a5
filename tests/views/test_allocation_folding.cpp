#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QtTest/QTest>
#include <memory>

#include "app/qt_test_support.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "model/sheet_grids.h"
#include "qtui/grid_view.h"
#include "support/period_db_fixture.h"
#include "views/allocation_folding.h"
#include "views/frm_main.h"

namespace {

using model::sheets;

// The period fixture's four shift types: allocation rows 1 .. 4, the
// "要求数" row 6 with its toggle cell in column 2, requirement rows 7 .. 10.
class Folding : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    load();
    m_form = std::make_unique<views::frmMain>();
    m_form->resize(1200, 800);
    rebuild();
  }
  void TearDown() override {
    m_form.reset();
    views::DummyLockWindow(nullptr);
    PeriodDb::TearDown();
  }
  void rebuild() {
    m_form->シフト表表示(false);
    m_form->Form_Resize();
  }
  // A click with the mouse over the column and the row current.
  void clickAllocate(int row, int col) {
    qtui::GridView* v = m_form->picAllocate->flxAllocate;
    sheets().flxAllocate.setRow(row);
    int x = v->colWidthPx(col) / 2;
    for (int c = 0; c < col; ++c) x += v->colWidthPx(c);
    m_ui->mouse = v->mapToGlobal(QPoint(x, 5));
    views::flxAllocate_Click(*m_form);
  }
  // The allocation panel as the user sees it, when pictures are asked for.
  void shot(const char* name) {
    qttest::settle();
    qttest::saveShot(m_form->picAllocate, name);
  }
  std::vector<int> heights(int from, int to) const {
    std::vector<int> h;
    for (int r = from; r <= to; ++r) h.push_back(sheets().flxAllocate.rowHeight(r));
    return h;
  }

  ui::ScopedScriptedUi m_ui;
  std::unique_ptr<views::frmMain> m_form;
};

TEST_F(Folding, AllocationRowsFoldAndUnfold) {
  QPushButton* button = m_form->picAllocate->cmd縮小;
  EXPECT_EQ(button->text(), "縮小↑");
  views::cmd縮小_Click(*m_form);
  EXPECT_EQ(button->text(), "拡張↓");
  EXPECT_EQ(heights(1, 4), std::vector<int>(4, 0));
  EXPECT_EQ(heights(7, 10), std::vector<int>(4, -1));
  views::cmd縮小_Click(*m_form);
  EXPECT_EQ(button->text(), "縮小↑");
  EXPECT_EQ(heights(1, 4), std::vector<int>(4, 220));
}

TEST_F(Folding, ToggleCellFoldsTheRequirementRowsOtherCellsDoNothing) {
  const grid::Grid& g = sheets().flxAllocate;
  clickAllocate(6, 5);
  clickAllocate(3, 2);
  EXPECT_EQ(heights(7, 10), std::vector<int>(4, -1));
  clickAllocate(6, 2);
  EXPECT_EQ(g.text(6, 2), "拡張↓");
  EXPECT_EQ(g.backColor(6, 2), 0xFFFFC0);
  EXPECT_EQ(heights(7, 10), std::vector<int>(4, 0));
  EXPECT_EQ(g.rowHeight(11), -1);  // the requirement total stays
  clickAllocate(6, 2);
  EXPECT_EQ(g.text(6, 2), "縮小↑");
  EXPECT_EQ(g.backColor(6, 2), 0xC0FFFF);
  EXPECT_EQ(heights(7, 10), std::vector<int>(4, 220));
}

// The toggle cell sits in a fixed column: a click with the mouse makes its
// row current and folds; the right button only opens the menu.
TEST_F(Folding, ToggleCellFoldsOnARealClick) {
  m_form->show();
  qtui::GridView* v = m_form->picAllocate->flxAllocate;
  const grid::Grid& g = sheets().flxAllocate;
  const QPoint at = v->cellRect(6, 2).center();
  ASSERT_FALSE(v->cellRect(6, 2).isEmpty());
  m_ui->mouse = v->viewport()->mapToGlobal(at);
  QTest::mouseClick(v->viewport(), Qt::RightButton, {}, at);
  if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  EXPECT_EQ(g.text(6, 2), "縮小↑");
  shot("allocation_unfolded");
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(g.row(), 6);
  EXPECT_EQ(g.text(6, 2), "拡張↓");
  EXPECT_EQ(heights(7, 10), std::vector<int>(4, 0));
  shot("allocation_requirements_folded");
  QTest::mouseClick(m_form->picAllocate->cmd縮小, Qt::LeftButton);
  EXPECT_EQ(heights(1, 4), std::vector<int>(4, 0));
  shot("allocation_both_folded");
  QTest::mouseClick(m_form->picAllocate->cmd縮小, Qt::LeftButton);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(g.text(6, 2), "縮小↑");
  EXPECT_EQ(heights(7, 10), std::vector<int>(4, 220));
}

// A rebuild writes the toggle cell unfolded but leaves the rows hidden: the
// first click keeps them hidden, the second shows them.
TEST_F(Folding, AfterARebuildTheFirstClickKeepsTheRowsHidden) {
  clickAllocate(6, 2);
  rebuild();
  EXPECT_EQ(sheets().flxAllocate.text(6, 2), "縮小↑");
  clickAllocate(6, 2);
  EXPECT_EQ(sheets().flxAllocate.text(6, 2), "拡張↓");
  EXPECT_EQ(heights(7, 10), std::vector<int>(4, 0));
  clickAllocate(6, 2);
  EXPECT_EQ(heights(7, 10), std::vector<int>(4, 220));
}

// Narrowing leaves the first four columns; restoring gives all columns
// plus 525 twips.
TEST_F(Folding, RosterNarrowsToItsFirstFourColumnsAndBack) {
  QPushButton* button = m_form->picSheet->cmdExpand;
  EXPECT_EQ(button->text(), "≪ 縮小 ");
  views::cmdExpand_Click(*m_form);
  EXPECT_EQ(button->text(), "拡張 ≫");
  EXPECT_EQ(m_form->picSheet->width(), qtui::twipsToPx(600 + 1500 + 600 + 270));
  EXPECT_EQ(m_form->picMain->x(), m_form->picSheet->width());
  views::cmdExpand_Click(*m_form);
  EXPECT_EQ(button->text(), "≪ 縮小 ");
  EXPECT_EQ(m_form->picSheet->width(), qtui::twipsToPx(views::FlxWidth(sheets().flxSheet) + 525));
  EXPECT_TRUE(sheets().flxSheet.redraw());
}

}  // namespace
