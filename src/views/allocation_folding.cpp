/*
 * Folds and unfolds parts of the roster window by setting row heights to zero or by changing the
 * roster's width. No flag holds the state: the click handlers read it from the caption of the
 * button or cell, and the setters write caption and colour together. Row folding ends with the
 * allocation grid being fitted to its pane again, while the roster's width goes through a
 * placement that is laid out and applied step by step.
 */
#include "views/allocation_folding.h"

#include <QPushButton>
#include <algorithm>

#include "common/period_state.h"
#include "common/ui_services.h"
#include "model/grid_bridge.h"
#include "qtui/control_routines.h"
#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"
#include "views/frm_main.h"
#include "views/roster_sizing.h"

namespace views {

namespace {

// Colours are in COLORREF order, blue-green-red: 0xC0FFFF is a light yellow, 0xFFFFC0 a light
// cyan.
constexpr long kShownBack = 0xC0FFFF, kHiddenBack = 0xFFFFC0;
// These texts are compared as well as shown, so whatever writes a toggle's caption must use these
// constants, or the next click misreads the state.
const QString kFold = QStringLiteral("縮小↑"), kUnfold = QStringLiteral("拡張↓");
const QString kNarrow = QStringLiteral("≪ 縮小 "), kWiden = QStringLiteral("拡張 ≫");
constexpr int kRosterAnimationMs = 500;

void paintButton(QPushButton* b, const QString& caption, long back) {
  b->setText(caption);
  b->setStyleSheet(QStringLiteral("background-color: %1;").arg(qtui::fromColorRef(back).name()));
}

grid::Grid& alloc() { return model::sheets().flxAllocate; }

// The grid reaches down to the pane's bottom less 23 pixels.
void fitAllocateHeight(frmMain& form) {
  qtui::GridView* v = form.picAllocate->flxAllocate;
  v->resize(v->width(), std::max(0, form.picAllocate->height() - v->y() - 23));
}

}  // namespace

void SetAllocateHeight(frmMain& form, bool show) {
  paintButton(form.picAllocate->cmd縮小, show ? kFold : kUnfold, show ? kShownBack : kHiddenBack);
  grid::Grid& g = alloc();
  // Unfolded rows take the height of row 0, which the loop leaves alone; it must keep its height
  // for the rows to come back.
  const int h = show ? g.rowHeight(0) : 0;
  for (int i = 1; i <= model::period().Shift_Cnt && i < g.rows(); ++i) {
    g.setRowHeight(i, h);
    ui::services().sleepMs(1);
  }
  g.touch();
  fitAllocateHeight(form);
}

void cmd縮小_Click(frmMain& form) {
  // The caption names what the next click does: kFold means the rows are showing, so the click
  // hides them, and any other text makes it show them.
  SetAllocateHeight(form, form.picAllocate->cmd縮小->text() != kFold);
}

void SetAllocateNeddHeight(frmMain& form, bool show) {
  grid::Grid& g = alloc();
  // With one fixed row, 5 shifts and 12 rows in the grid this covers rows 8 to 10; the last row is
  // left as it is.
  for (int i = g.fixedRows() + model::period().Shift_Cnt + 2; i <= g.rows() - 2; ++i)
    g.setRowHeight(i, show ? g.rowHeight(0) : 0);
  g.touch();
  fitAllocateHeight(form);
}

void flxAllocate_Click(frmMain& form) {
  qtui::GridView* v = form.picAllocate->flxAllocate;
  const int col = qtui::GridColFromX(v, ui::services().mousePosition().x());
  grid::Grid& g = alloc();
  const int row = g.row();
  // The column comes from the mouse and may lie outside the grid, so both indexes are checked
  // before the cell is read.
  if (col < 0 || col >= g.cols() || row < 0 || row >= g.rows()) return;
  const QString text = g.text(row, col);
  if (text != kFold && text != kUnfold) return;
  const bool show = text == kUnfold;
  g.setText(row, col, show ? kFold : kUnfold);
  g.setBackColor(row, col, show ? kShownBack : kHiddenBack);
  SetAllocateNeddHeight(form, show);
}

void SetExpandCaption(frmMain& form, bool narrowed) {
  paintButton(form.picSheet->cmdExpand, narrowed ? kWiden : kNarrow,
              narrowed ? kHiddenBack : kShownBack);
}

void cmdExpand_Click(frmMain& form) {
  const grid::Grid& g = model::sheets().flxSheet;
  int w = 0;
  // shownColWidth is summed before anything moves; a grid with fewer than four columns gives the
  // sum of those it has.
  for (int c = 0; c <= 3 && c < g.cols(); ++c) w += g.shownColWidth(c);
  if (form.picSheet->cmdExpand->text() != kWiden) {
    SetExpandCaption(form, true);
    AnimateRosterWidth(form, w, kRosterAnimationMs);
  } else {
    SetExpandCaption(form, false);
    AnimateRosterWidth(form, FlxWidth(g) + 525, kRosterAnimationMs);
  }
  model::SetSheetRedraw(true);
}

// The tally widths and the starting width are measured once, before the first step; the placement
// is read anew in each step, since the step before has changed it.
void AnimateRosterWidth(frmMain& form, int target, int ms) {
  const model::SheetGrids& s = model::sheets();
  const std::array<int32_t, 4> tallies = {FlxWidth(s.flxSummary), FlxWidth(s.flxSumTotal),
                                          FlxWidth(s.flxPast10), FlxWidth(s.flxSumPast)};
  const int32_t a = qtui::pxToTwips(form.picSheet->flxSheet->width());
  for (int i = 0; i <= 20; ++i) {
    const qint64 start = ui::services().tickMs();
    Placement p = form.placement();
    LayoutRosterWidth(p, easedRosterWidth(a, target, i, ms), qtui::pxToTwips(form.width()),
                      tallies);
    form.place(p);
    const qint64 spent = ui::services().tickMs() - start;
    // Each step is given ms / 20: at 500 ms that is 25, so a step that took 10 ms sleeps 15, and
    // one that took 30 goes on at once.
    ui::services().sleepMs(static_cast<int>(std::max<qint64>(0, ms / 20 - spent)));
  }
}

}  // namespace views
