/*
 * Turns keys, clicks and menu entries on the roster grid into cell edits, cursor moves and the
 * header highlight. An edit first passes editRefused, then changes cells inside
 * model::EditRosterByHand, and afterwards the tallies are recounted and drawing is switched on
 * again. InstallRosterEditing ties the handlers to the form's view: keys come through an event
 * filter, mouse actions through the view's signals, the rest through its menu. Apart from the
 * picker, which can be given another view, the handlers work on the one shared roster grid and its
 * current cell or selection.
 */
#include "views/roster_cell_editing.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "common/color_no.h"
#include "common/control_window.h"
#include "common/grid_clipboard.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "model/grid_bridge.h"
#include "model/period_load.h"
#include "model/period_store.h"
#include "model/roster_marks.h"
#include "model/sheet_grids.h"
#include "model/tally_grids.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/window_routines.h"
#include "views/frm_main.h"
#include "views/roster_option_bar.h"
#include "views/shift_flag_dialogs.h"

namespace views {

namespace {

grid::Grid& roster() { return model::sheets().flxSheet; }

// A hand edit of a roster that is not the file's period is refused in one
// box, before anything is taken.
bool editRefused(const QString& title) {
  // True means the edit was refused and the caller must stop.
  return model::RefuseWhileNotFilePeriod(title,
                                         QStringLiteral("シフト表への入力は受け付けていません。"));
}

void recountAndDraw() {
  model::集計総更新(false);
  model::SetSheetRedraw(true);
}

void invertHighlight(const frmMain& form) {
  model::InvertHeaderCells(roster(), form.HighlightRow, form.HighlightCol, 3);
  model::InvertHeaderCells(model::sheets().flxAllocate, 0, form.HighlightCol, 2);
}

// Enter: down the column, then on to the top of the next one and, after
// the last cell, back to the first.
void moveDown(grid::Grid& g) {
  if (g.row() < g.rows() - 1) {
    g.setRow(g.row() + 1);
    return;
  }
  // With 5 columns, the last row of column 3 leads to row 1 of column 4, and that of column 4 to
  // row 1 of column 1. Row 0 and column 0 are never a target.
  const int col = g.col() < g.cols() - 1 ? g.col() + 1 : 1;
  g.setRow(1);
  g.setCol(col);
}

// Watches the roster grid's view: keys, the pressed button, double-clicks.
class RosterEditFilter : public QObject {
 public:
  RosterEditFilter(frmMain& form, QObject* parent) : QObject(parent), m_form(form) {}
  // Only key presses are taken here. Returning true keeps the key from the view's own handling,
  // false lets it through; the view is refreshed in both cases.
  bool eventFilter(QObject* o, QEvent* e) override {
    qtui::GridView* view = m_form.picSheet->flxSheet;
    if (o == view && e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      const bool handled = flxSheet_KeyDown(m_form, k->key(), k->modifiers());
      view->refresh();
      return handled;
    }
    return QObject::eventFilter(o, e);
  }

 private:
  frmMain& m_form;
};

// The back and text colours of a roster cell that shows `text`.
std::pair<long, long> cellColours(const QString& text) {
  // Both colours are held at 1 or more, so that a computed 0 is not confused with the 0 that
  // Delete and Backspace write as back colour.
  const int colorNo = common::GetAbbrColorNo(text);
  return {std::max<long>(1, common::ColorNoToRGB(colorNo)),
          std::max<long>(1, common::ColorNoToRGB(common::GetComplementColorNo(colorNo)))};
}

// After a paste every cell written and every cell selected shows the colours
// of its own text, whichever cell was current.
void paintPasted(grid::Grid& g, common::PastedBlock block) {
  // Adding both corners of the selection works whichever way it was dragged. If the paste wrote
  // rows 2 to 3 and the selection reaches row 6, rows 2 to 6 are painted.
  block.add(g.row(), g.col());
  block.add(g.rowSel(), g.colSel());
  g.setRedraw(false);
  // The bounds leave out row 0 and column 0 and stop at the grid's edge, even if the block reaches
  // further.
  for (int r = std::max(block.top, 1); r <= block.bottom && r < g.rows(); ++r)
    for (int c = std::max(block.left, 1); c <= block.right && c < g.cols(); ++c) {
      const auto [back, fore] = cellColours(g.text(r, c));
      g.setBackColor(r, c, back);
      g.setForeColor(r, c, fore);
    }
  g.setRedraw(true);
}

}  // namespace

// The colours come from the text the cell holds now, so set the text first. Redraw is on
// afterwards, whatever it was before.
void PaintCurrentCell(grid::Grid& g) {
  g.setRedraw(false);
  const auto [back, fore] = cellColours(g.cellText());
  g.setCellBackColor(back);
  g.setCellForeColor(fore);
  g.setRedraw(true);
}

// Makes no refusal check and opens no EditRosterByHand itself; the handlers below do both around
// it. Without a view it works on the roster's. The result tells whether the picker set InputDlgOk.
bool ShowShiftPicker(frmMain& form, qtui::GridView* view) {
  if (!view) view = form.picSheet->flxSheet;
  grid::Grid& g = view->grid();
  const model::PeriodState& p = model::period();
  // The rest mark's tab and the one before the first shift leave an empty entry between them: rest
  // mark 休 with shifts 早 and 遅 gives "休\t\t早\t遅".
  QString list = p.RestMark + u'\t';
  for (int i = 1; i <= p.Shift_Cnt; ++i)
    list += u'\t' + p.ShiftTable(i, model::shiftcol::略称).toString();
  conditions::InputDlgParam& param = conditions::inputDlgParam();
  param.InputDlgTarget = conditions::DlgTarget(&g, view);
  param.InputDlgText = list;
  param.InputDlgValue = g.cellText();
  // The parameter block is shared between calls, so an earlier OK must be cleared or a cancelled
  // picker would return true.
  param.InputDlgOk = 0;
  {
    conditions::frm入力_略称 picker(&form);
    picker.tag = QStringLiteral("色指示");
    picker.exec();
  }
  // Runs after a cancel too, and only once the block above has destroyed the picker.
  recountAndDraw();
  view->refresh();
  ui::controlWindow().bringToFront();
  return param.InputDlgOk != 0;
}

void flxSheet_DblClick(frmMain& form) {
  if (editRefused(QStringLiteral("入力"))) return;
  model::EditRosterByHand([&] { ShowShiftPicker(form); });
}

void mnuSetting_Click(frmMain& form) {
  if (editRefused(QStringLiteral("入力"))) return;
  model::EditRosterByHand([&] { ShowShiftPicker(form); });
}

void flxSheet_MouseDown(frmMain& form, Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  // Inverting the same cells again takes the old mark off, so this must come before the new
  // position is stored. With no mark both fields are -1, their sum is -2 and nothing is inverted.
  if (form.HighlightRow + form.HighlightCol > 0) invertHighlight(form);
  if (form.frMain->chkHighLight->isChecked()) {
    form.HighlightRow = roster().row();
    form.HighlightCol = roster().col();
    invertHighlight(form);
  } else {
    form.HighlightRow = form.HighlightCol = -1;
  }
}

bool flxSheet_KeyDown(frmMain& form, int key, Qt::KeyboardModifiers modifiers) {
  grid::Grid& g = roster();
  // Ctrl+C passes, Ctrl+Shift+C does not; other modifiers, such as the keypad flag, are ignored.
  const bool ctrlAlone =
      (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
      Qt::ControlModifier;
  // A key that changes cells, refused: the key is taken, nothing changes.
  const bool cuts = ctrlAlone && key == Qt::Key_X, pastes = ctrlAlone && key == Qt::Key_V;
  // This stands before redraw is switched off, so the early return leaves drawing as it was. A
  // plain X or V is not refused, since it changes nothing here.
  if ((key == Qt::Key_Delete || key == Qt::Key_Backspace || cuts || pastes) &&
      editRefused(pastes ? QStringLiteral("貼り付け")
                  : cuts ? QStringLiteral("切り取り")
                         : QStringLiteral("入力")))
    return true;
  bool handled = true;
  // Only a key that changes cells here recounts the tallies (the cut and the
  // paste recount themselves): a key that moves the cursor or copies reads
  // nothing of the file, so that one that reaches the roster while another
  // program writes the file (the Enter that closes a box) tells nothing.
  bool changed = false;
  model::SetSheetRedraw(false);
  model::EditRosterByHand([&] {
    switch (key) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        moveDown(g);
        break;
      case Qt::Key_Delete:
        g.setCellText(QString());
        g.setCellBackColor(0);
        changed = true;
        break;
      case Qt::Key_Backspace:
        // chopped(1) needs at least one character, hence the test. "早出" becomes "早", and an empty
        // cell stays empty.
        if (!g.cellText().isEmpty()) g.setCellText(g.cellText().chopped(1));
        g.setCellBackColor(0);
        changed = true;
        break;
      case Qt::Key_C:
      case Qt::Key_X:
      case Qt::Key_V:
        // Without Ctrl alone the letter is left to the view.
        if (!ctrlAlone) {
          handled = false;
          break;
        }
        // The cut and paste handlers check for refusal again and open their own EditRosterByHand
        // inside this one, so that call has to bear nesting.
        if (key == Qt::Key_C) mnuCopy_Click(form);
        if (key == Qt::Key_X) mnuCut_Click(form);
        if (key == Qt::Key_V) mnuPaste_Click(form);
        break;
      default:
        handled = false;
    }
  });
  if (changed) model::集計総更新(false);
  model::SetSheetRedraw(true);
  return handled;
}

void mnuSave_Click(frmMain&) { model::SaveShiftData(false, true); }

void mnuCopy_Click(frmMain&) { common::GridCopy(roster()); }

void mnuCut_Click(frmMain& form) {
  if (editRefused(QStringLiteral("切り取り"))) return;
  model::EditRosterByHand([&] {
    // The copy must come first, because the next step clears the text it reads.
    mnuCopy_Click(form);
    roster().setCellText(QString());
    PaintCurrentCell(roster());
  });
  recountAndDraw();
}

void mnuPaste_Click(frmMain&) {
  if (editRefused(QStringLiteral("貼り付け"))) return;
  // The paste returns the block it wrote, and painting needs it, so both happen within the same
  // hand edit.
  model::EditRosterByHand(
      [] { paintPasted(roster(), common::GridPaste(roster(), QString(), 999)); });
  recountAndDraw();
}

void InstallRosterEditing(frmMain& form) {
  frmMain* f = &form;
  qtui::GridView* view = form.picSheet->flxSheet;
  // The view owns the filter, so the two go together; the filter holds only a reference to the
  // form, which must outlive it.
  auto* filter = new RosterEditFilter(form, view);
  view->installEventFilter(filter);
  QObject::connect(view, &qtui::GridView::cellDoubleClicked, f, [f] { flxSheet_DblClick(*f); });
  QObject::connect(view, &qtui::GridView::cellPressed, f,
                   [f](int, int, Qt::MouseButton button) { flxSheet_MouseDown(*f, button); });
  InsertEditItems(form, view,
                  {{"入力", mnuSetting_Click},
                   {nullptr, nullptr},
                   {"シフト表保存", mnuSave_Click},
                   {nullptr, nullptr},
                   {"コピー", mnuCopy_Click},
                   {"切り取り", mnuCut_Click},
                   {"貼り付け", mnuPaste_Click},
                   {nullptr, nullptr}});
}

void InsertEditItems(frmMain& form, qtui::GridView* view, std::initializer_list<EditItem> items) {
  frmMain* f = &form;
  // The view must already have its menu when this runs, as the result is used without a test.
  auto* menu = view->findChild<QMenu*>();
  // Every item goes in before the entry that was first at the start, so the items keep their order
  // above the existing ones. In an empty menu this is null and they are appended.
  QAction* first = menu->actions().value(0);
  for (const EditItem& item : items) {
    if (!item.caption) {
      menu->insertSeparator(first);
      continue;
    }
    auto* action = new QAction(QString::fromUtf8(item.caption), menu);
    menu->insertAction(first, action);
    // The handler is copied into the lambda because the item list is gone by the time the action
    // is triggered.
    QObject::connect(action, &QAction::triggered, f,
                     qtui::reportErrors(f, [f, h = item.handler] { h(*f); }));
  }
}

}  // namespace views
