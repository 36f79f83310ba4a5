// Cell entry in the four grids of the shift-type window: the small dialogs
// by column, the keys, the mouse, the frozen first columns, the time unit
// and the row moves.

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QScopedValueRollback>
#include <algorithm>

#include "common/color_no.h"
#include "common/grid_clipboard.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "conditions/color_palette.h"
#include "conditions/group_pickers.h"
#include "conditions/input_dialogs.h"
#include "conditions/sequence_grids.h"
#include "conditions/shift_type_grid.h"
#include "conditions/shift_type_window.h"
#include "db/db_upkeep.h"
#include "qtui/control_routines.h"
#include "qtui/grid_view.h"
#include "qtui/synthetic_input.h"
#include "views/shift_flag_dialogs.h"

namespace conditions {

namespace {

// Twips per pixel at 96 dpi (1440 / 96). Grid widths and heights are in twips, screen points in
// pixels.
constexpr int kTwips = 15;

bool oneOf(const QString& header, std::initializer_list<const char16_t*> names) {
  return std::any_of(names.begin(), names.end(),
                     [&](const char16_t* n) { return header == QString::fromUtf16(n); });
}

// The values offered for 勤務時間 in the unit.
QStringList workHourChoices(int unit) {
  // The unit is a step in minutes and must be above 0, or the loops would not end. 90 minutes
  // reads "1.5" in a decimal unit and "1:30" otherwise.
  QStringList l;
  if (isDecimalHoursUnit(unit)) {
    for (int m = 0; m <= 24 * 60; m += unit) l << vb::Format(m / 60.0, QStringLiteral("0.0#"));
    return l;
  }
  // Stops short of 24 hours and adds 24:00 separately, so the full day is offered even if the unit
  // does not divide 1440.
  for (int m = 0; m < 24 * 60; m += unit)
    l << QStringLiteral("%1:%2").arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
  l << QStringLiteral("24:00");
  return l;
}

// Both ends are included; a last number below the first gives an empty list.
QStringList numbers(int first, int last) {
  QStringList l;
  for (int i = first; i <= last; ++i) l << QString::number(i);
  return l;
}

// The exchange set up for a dialog; `fields` joined by TAB.
void setParams(const DlgTarget& target, const QStringList& fields, const QString& value) {
  // The parameters are shared by the dialogs, so this must come right before the dialog runs.
  // InputDlgOk is not reset here; the caller does that. A TAB inside a field would shift the
  // fields after it.
  InputDlgParam& p = inputDlgParam();
  p.InputDlgTarget = target;
  p.InputDlgText = fields.join(u'\t');
  p.InputDlgValue = value;
}

// The dialog is modal and destroyed on return, so its outcome has to be read from the shared
// state: InputDlgOk, MsgBoxBuf or DlgValue. An empty caption keeps the dialog's own title.
template <typename D>
void run(QWidget* parent, const QString& caption) {
  D d(parent);
  if (!caption.isEmpty()) d.setWindowTitle(caption);
  d.exec();
}

// True when the abbreviation typed for the row is refused, after its
// message box; false when it may be written.
bool refuseAbbr(const grid::Grid& g, int row, const QString& abbr) {
  ui::UiServices& ui = ui::services();
  if (IsReservedMark(abbr)) {
    ui.msgBox(QStringLiteral(
                  "半角の「*- 」は予約文字です。\r\n他の文字にするか、全角文字で入力して下さい。"),
              ui::vbOKOnly, QStringLiteral("予約文字"));
    return true;
  }
  // Without the test for empty text, an unset rest mark would match a cleared abbreviation.
  if (!abbr.isEmpty() && abbr == model::period().RestMark) {
    ui.msgBox(QStringLiteral("「") + abbr +
                  QStringLiteral("」は休み記号に使用されています。\r\n他の文字にするか、先に、"
                                 "休み記号を変更して下さい。"),
              ui::vbOKOnly, QStringLiteral("使用済み"));
    return true;
  }
  // Refuses text made of half-width blanks only; "A B" passes. Empty text would also match, with 0
  // blanks in 0 characters, hence the first test.
  if (!abbr.isEmpty() && abbr.count(u' ') == abbr.size()) {
    ui.msgBox(QStringLiteral("スペースは使用できません！"), ui::vbOKOnly, shell::state().AppTitle);
    return true;
  }
  if (const int owner = AbbrOwnerRow(g, row, abbr); owner > 0) {
    ui.msgBox(AbbrInUseText(abbr, g.text(owner, stcol::勤務名)), ui::vbOKOnly,
              QStringLiteral("使用済み"));
    return true;
  }
  return false;
}

void paintColorCell(grid::Grid& g, int r, int c, int colorNo) {
  g.setText(r, c, QString::number(colorNo));
  // A cleared cell carries colour 0, so black is stored as 1 to remain a colour of its own. The
  // text takes the complement to stay readable on it.
  g.setBackColor(r, c, std::max<long>(1, common::ColorNoToRGB(colorNo)));
  g.setForeColor(r, c,
                 std::max<long>(1, common::ColorNoToRGB(common::GetComplementColorNo(colorNo))));
}

// The abbreviations of the shift types in display order.
QStringList abbreviations() {
  // Read from ShiftTable, not from the grid of the window.
  QStringList l;
  for (int r = 1; r <= common::ShiftTableCount(); ++r)
    l << model::period().ShiftTable.get(r, model::shiftcol::略称).toString();
  return l;
}

}  // namespace

// The header text of the column picks the dialog. Callers look at InputDlgOk afterwards to decide
// whether the page is marked as changed, so each branch that changes a cell without such a dialog
// has to set it.
void frm勤務種別::EditShiftTypeCell() {
  // The input method's state is noted here and put back at the end, since a text dialog may change
  // it.
  const bool ime = qtui::GetImeOpen(this);
  InputDlgParam& p = inputDlgParam();
  shell::ShellState& sh = shell::state();
  model::PeriodState& per = model::period();
  grid::Grid& g = gridSyu;
  // Cleared first, so that the result of an earlier dialog is not taken for this one.
  p.InputDlgOk = 0;
  // The column comes from the pointer because a frozen column cannot be the current one, while the
  // row is the grid's. The number, name and abbreviation branches therefore work on the addressed
  // cell, the others on the current cell.
  const int col = qtui::GridColFromX(flx勤務種別表, m_pointer.x());
  const int row = g.row();
  const DlgTarget target(&g, flx勤務種別表);
  const QString header = g.text(0, col);
  const QString addressed = g.text(row, col);
  const QString current = g.cellText();
  // Dialogs that leave their result in MsgBoxBuf for this cell.
  auto writeHere = [&](auto runDialog, const std::function<bool(const QString&)>& refuse) {
    // Replaces the target set by setParams, so setParams has to be called before this helper. The
    // result is then written here, after the refusal test; a refused text also resets InputDlgOk
    // so that the page is not marked.
    p.InputDlgTarget = DlgTarget();
    runDialog();
    if (p.InputDlgOk == 0) return;
    const QString result = sh.MsgBoxBuf.toString();
    if (refuse && refuse(result)) {
      p.InputDlgOk = 0;
      return;
    }
    g.setText(row, col, result);
    g.touch();
  };
  auto listOf = [&](const QString& first, const QStringList& items) {
    setParams(target, QStringList{first, QString()} + items, current);
    run<frm入力_リスト>(this, header);
  };
  if (header == QStringLiteral("No")) {
    QStringList free;
    // Offers the numbers no other row uses. The row's own number stays in the list: with 1, 2 and
    // 4 in use, editing the row of 2 offers 2, 3, 5 and on to 31.
    for (int n = 1; n <= 31; ++n) {
      bool used = false;
      for (int r = 1; r < g.rows() && !used; ++r)
        used = r != row && !g.text(r, 0).isEmpty() && vb::Val(g.text(r, 0)) == n;
      if (!used) free << QString::number(n);
    }
    setParams(target, QStringList{QStringLiteral("No"), QString()} + free, addressed);
    writeHere([&] { run<frm入力_リスト>(this, header); }, nullptr);
  } else if (oneOf(header, {u"勤務名", u"略称"})) {
    setParams(target, {addressed, "0", "10"}, QString());
    std::function<bool(const QString&)> refuse;
    // Only the abbreviation is tested; names may repeat.
    if (header == QStringLiteral("略称"))
      refuse = [&](const QString& abbr) { return refuseAbbr(g, row, abbr); };
    writeHere([&] { run<frm入力_文字>(this, header); }, refuse);
  } else if (header == QStringLiteral("区分")) {
    setParams(target, {current, QString(), "半", "休"}, current);
    run<frm入力_リスト>(this, header);
  } else if (header.endsWith(QStringLiteral("開始")) || header == QStringLiteral("開始時刻")) {
    setParams(target, {current, "0", "23", "1", "0", "55", "5"}, QString());
    run<frm入力_時刻>(this, header);
  } else if (header.endsWith(QStringLiteral("終了")) || header == QStringLiteral("終了時刻")) {
    // Hours run to 47, against 23 for a start, so that an end on the following day can be picked.
    setParams(target, {current, "0", "47", "1", "0", "55", "5"}, QString());
    // The dialog writes an end past midnight as its time of day.
    run<frm入力_時刻>(this, header);
  } else if (header == QStringLiteral("勤務時間")) {
    listOf(QString(), workHourChoices(per.MinWorkTime));
  } else if (oneOf(header, {u"間隔", u"回数上限", u"回数下限"})) {
    // The number of days in the period is the upper limit.
    listOf(QString(), numbers(1, per.Day_Cnt));
  } else if (header == QStringLiteral("最適化加重")) {
    listOf(QString(), numbers(0, 3));
  } else if (header == QStringLiteral("色")) {
    sh.DlgValue = current;
    run<frmColorPalette>(this, QString());
    // DlgValue carries the current colour in and the chosen one out; empty means there is nothing
    // to paint.
    if (!sh.DlgValue.toString().isEmpty()) {
      paintColorCell(g, g.row(), g.col(), common::NullToZero(sh.DlgValue));
      sh.ViewChanged = 1;
    }
  } else if (header == QStringLiteral("メモ")) {
    setParams(target, {current, "0", "50"}, QString());
    run<frm入力_文字>(this, header);
  } else if (header == QStringLiteral("緩和対象外")) {
    // A plain switch without a dialog, so InputDlgOk is set by hand for the callers.
    g.setCellText(current == QStringLiteral("Yes") ? QString() : QStringLiteral("Yes"));
    p.InputDlgOk = -1;
  } else if (header == QStringLiteral("優先GRP")) {
    sh.DlgValue = current;
    run<frmグループ>(this, header);
    const QString chosen = sh.DlgValue.toString();
    if (!chosen.isEmpty()) {
      // Val and numberText bring the choice to plain number form, so "03" is stored as "3".
      g.setCellText(vb::numberText(vb::Val(chosen)));
      // Like every other entry, a group that changed the cell is to be saved.
      if (g.cellText() != current) p.InputDlgOk = -1;
    }
  }
  g.touch();
  qtui::SetImeOpen(this, ime);
}

void frm勤務種別::setPopupToCell(qtui::GridView* view) {
  shell::ShellState& sh = shell::state();
  const grid::Grid& g = view->grid();
  const QPoint at = view->mapToGlobal(view->viewport()->pos());
  int x = 0, y = 0;
  // Adds up what is shown between the first visible cell and the current one. A view at pixel 100
  // with two columns of 400 before the cell gives 100 * 15 + 800 = 2300.
  for (int c = g.leftCol(); c < g.col(); ++c) x += g.shownColWidth(c);
  for (int r = g.topRow(); r < g.row(); ++r) y += g.shownRowHeight(r);
  sh.PopupX = at.x() * kTwips + x;
  sh.PopupY = at.y() * kTwips + y;
}

void frm勤務種別::flx勤務種別表_KeyDown(int key, Qt::KeyboardModifiers shift) {
  shell::ShellState& sh = shell::state();
  grid::Grid& g = gridSyu;
  // Gives dialogs opened by key a place at the cell. The position is reset to 0 at the end so that
  // it does not carry over to one opened by mouse.
  setPopupToCell(flx勤務種別表);
  if (key == Qt::Key_Return && shift == Qt::ShiftModifier) {
    EditShiftTypeCell();
    if (inputDlgParam().InputDlgOk != 0) markPage(kPageShiftTypes);
  } else if (key == Qt::Key_Return) {
    // Return goes down, and from the last row to the top of the next column. After the last column
    // it starts again at column 1, passing over column 0.
    if (g.row() < g.rows() - 1) {
      g.setRow(g.row() + 1);
    } else {
      const int next = g.col() + 1 < g.cols() ? g.col() + 1 : 1;
      g.setRow(1);
      g.setCol(next);
    }
    g.touch();
  } else if (key == Qt::Key_Delete) {
    // Over a frozen column the pointer decides which cell is emptied; elsewhere it is the current
    // cell.
    const int col = qtui::GridColFromX(flx勤務種別表, m_pointer.x());
    g.setText(g.row(), col < g.fixedCols() ? col : g.col(), QString());
    g.touch();
    sh.ViewChanged = 1;
    sh.DataChanged = -1;
    markPage(kPageShiftTypes);
  } else if (shift == Qt::ControlModifier && key == Qt::Key_C) {
    CopyCells(g);
  } else if (shift == Qt::ControlModifier && (key == Qt::Key_V || key == Qt::Key_X)) {
    if (key == Qt::Key_V)
      PasteCells(g);
    else
      CutCells(g);
    sh.DataChanged = -1;
    markPage(kPageShiftTypes);
  }
  sh.PopupX = 0;
  sh.PopupY = 0;
}

void frm勤務種別::flx勤務種別表_MouseDown(Qt::MouseButton button) {
  const QPoint pointer = ui::services().mousePosition();
  // Pressing on the first columns releases them, so that their cells can become current and be
  // edited. The scroll handler freezes them again.
  if (qtui::GridColFromX(flx勤務種別表, pointer.x()) <= stcol::区分 && gridSyu.fixedCols() != 0) {
    // Moving the columns can raise a scroll event; with the flag set, flx勤務種別表_Scroll ignores it
    // instead of freezing the columns at once.
    const QScopedValueRollback loading(m_loading, true);
    const int top = gridSyu.topRow();
    gridSyu.setFixedCols(0);
    // The released columns come back into view where they stood.
    gridSyu.setLeftCol(0);
    gridSyu.setTopRow(top);
    gridSyu.touch();
  }
  // Kept for later, as EditShiftTypeCell and the Delete key take their column from it.
  m_pointer = pointer;
  if (button == Qt::RightButton) mnuShortcutSyu->popup(pointer);
}

void frm勤務種別::flx勤務種別表_DblClick() {
  m_pointer = ui::services().mousePosition();
  EditShiftTypeCell();
  if (inputDlgParam().InputDlgOk != 0) markPage(kPageShiftTypes);
}

void frm勤務種別::flx勤務種別表_Scroll() {
  // Ignores scrolling caused by the code itself and does nothing once the three columns are
  // frozen.
  if (m_loading || gridSyu.fixedCols() == 3) return;
  const QScopedValueRollback loading(m_loading, true);
  const int top = gridSyu.topRow();
  gridSyu.setRedraw(false);
  gridSyu.setFixedCols(3);
  // Columns 0 to 2 are now fixed, so the scrolling part must begin at 3 or later.
  if (gridSyu.leftCol() < 3) gridSyu.setLeftCol(3);
  gridSyu.setRedraw(true);
  gridSyu.setTopRow(top);
  gridSyu.touch();
}

void frm勤務種別::cmbMinWorkHours_Click() {
  if (m_loading) return;
  const int unit = cmbMinWorkHours->currentText().toInt();
  // Set before any further entry, because the list of working hours is built from this unit.
  model::period().MinWorkTime = unit;
  for (int r = 1; r < gridSyu.rows(); ++r) {
    const QString text = gridSyu.text(r, stcol::勤務時間);
    // Only texts that the conversion changes are written back.
    const QString converted = ConvertWorkHoursText(text, unit);
    if (converted != text) gridSyu.setText(r, stcol::勤務時間, converted);
  }
  gridSyu.touch();
  markPage(kPageShiftTypes);
}

void frm勤務種別::cmdMinWorkHours_Click() {
  // isHidden reports the frame's own flag, even while a parent is not shown, so each click really
  // switches it.
  frMinWorkHours->setVisible(frMinWorkHours->isHidden());
}

void frm勤務種別::cmdOrder_Click(int index) {
  // Asked only if unavailable-shift entries exist and no move has been made yet; cancelling leaves
  // the rows as they are and the question is asked again next time.
  if (!m_orderWarned && m_unavailableCount > 0 && !db::IsFlagNoBase() &&
      ui::services().msgBox(
          QStringLiteral("入れ替えは初期入力用です。\r\n\r\n入力済みの「不可勤務」"
                         "データは再入力が必要となります。\r\nよろしいですか？"),
          ui::vbOKCancel, QStringLiteral("注意")) != ui::vbOK)
    return;
  m_orderWarned = true;
  grid::Grid& g = gridSyu;
  const int top = std::min(g.row(), g.rowSel()), bottom = std::max(g.row(), g.rowSel());
  const int last = g.rows() - 1;
  const bool down = index == 1;
  // Row 0 is the header, so a block at row 1 cannot go up, nor one at the last row down.
  if (down ? bottom >= last : top <= 1) return;
  // The row beside the block goes round to its other side.
  for (int c = 0; c < g.cols(); ++c) {
    std::vector<grid::Cell> cells;
    // The range is the block plus the row it changes places with. Rows 3 and 4 moving down take in
    // 3 to 5, and A, B, C becomes C, A, B; moving up takes in 2 to 4, and A, B, C becomes B, C, A.
    const int from = down ? top : top - 1, to = down ? bottom + 1 : bottom;
    // Whole cells are copied, so colours travel with the text.
    for (int r = from; r <= to; ++r) cells.push_back(g.at(r, c));
    if (down)
      std::rotate(cells.rbegin(), cells.rbegin() + 1, cells.rend());
    else
      std::rotate(cells.begin(), cells.begin() + 1, cells.end());
    for (int r = from; r <= to; ++r) g.at(r, c) = cells[r - from];
  }
  const int shift = down ? 1 : -1;
  // The selection follows the block as full rows, so repeated clicks keep moving the same rows.
  g.setRow(top + shift);
  g.setCol(0);
  g.setRowSel(bottom + shift);
  g.setColSel(g.cols() - 1);
  g.touch();
  flx勤務種別表->setFocus();
  markPage(kPageShiftTypes);
}

void frm勤務種別::editRuleCell(grid::Grid& g, int steps, const QStringList& choices) {
  InputDlgParam& p = inputDlgParam();
  shell::ShellState& sh = shell::state();
  const int col = g.col();
  // Cleared ahead of the early returns, so that no earlier result remains for a caller to read.
  p.InputDlgOk = 0;
  if (col <= 0) return;
  // With 7 steps the group is column 8 and the memo column 9; with 2 steps they are 3 and 4. The
  // lower columns are steps.
  if (col == steps + 1) {
    sh.DlgValue = g.cellText();
    run<frmグループ>(this, windowTitle());
    // An empty value leaves the cell and the page mark untouched. This branch marks the page
    // itself, as it does not go by InputDlgOk.
    if (sh.DlgValue.toString().isEmpty()) return;
    g.setCellText(vb::numberText(vb::Val(sh.DlgValue.toString())));
    g.touch();
    markPage(kPageSequences);
    return;
  }
  const DlgTarget target(&g, viewOf(g));
  if (col == steps + 2) {
    setParams(target, {g.cellText(), "0", "50"}, QString());
    run<frm入力_文字>(this, QStringLiteral("メモ入力"));
  } else {
    setParams(target, choices, g.cellText());
    run<frm入力_略称>(this, QString());
  }
  g.touch();
  if (p.InputDlgOk != 0) markPage(kPageSequences);
}

void frm勤務種別::EditKinsiCell(grid::Grid& g) {
  editRuleCell(g, kKinsiSteps, QStringList{common::kAnyAbbr, common::kDashAbbr} + abbreviations());
}

// Offers neither the any mark nor the dash, since CheckHissuGrid accepts only current
// abbreviations.
void frm勤務種別::EditHissuCell(grid::Grid& g) { editRuleCell(g, 2, abbreviations()); }

void frm勤務種別::入力(grid::Grid& g) {
  if (&g == &gridSyu) {
    m_pointer = ui::services().mousePosition();
    EditShiftTypeCell();
    if (inputDlgParam().InputDlgOk != 0) markPage(kPageShiftTypes);
    return;
  }
  sequenceDblClick(g);
}

void frm勤務種別::sequenceDblClick(grid::Grid& g) {
  if (&g == &gridFuka) {
    // Header cells carry no mark and must not be toggled.
    if (g.row() < 1 || g.col() < 1) return;
    ToggleNextDayCell(g);
    markPage(kPageSequences);
    shell::state().DataChanged = -1;
  } else if (&g == &gridKinsi) {
    EditKinsiCell(g);
  } else {
    EditHissuCell(g);
  }
}

void frm勤務種別::sequenceKeyDown(grid::Grid& g, int key, Qt::KeyboardModifiers shift) {
  shell::ShellState& sh = shell::state();
  setPopupToCell(viewOf(g));
  if (key == Qt::Key_Return && shift == Qt::ShiftModifier) {
    sequenceDblClick(g);
  } else if (key == Qt::Key_Delete ||
             (shift == Qt::ControlModifier && (key == Qt::Key_X || key == Qt::Key_V))) {
    if (key == Qt::Key_Delete) {
      g.setText(g.row(), g.col(), QString());
      // Only matrix cells show their mark by colour, so only they need the background cleared with
      // the text.
      if (&g == &gridFuka) g.setBackColor(g.row(), g.col(), 0);
      g.touch();
    } else if (key == Qt::Key_X) {
      CutCells(g);
    } else {
      PasteCells(g);
    }
    // Deleting, cutting and pasting bypass ToggleNextDayCell, so the masks are rebuilt here from
    // the whole grid.
    if (&g == &gridFuka) GridToNextDayMasks(g);
    sh.DataChanged = 1;
    markPage(kPageSequences);
  } else if (shift == Qt::ControlModifier && key == Qt::Key_C) {
    CopyCells(g);
  }
  sh.PopupX = 0;
  sh.PopupY = 0;
}

}  // namespace conditions
