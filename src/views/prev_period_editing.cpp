/*
 * Lets the user correct the previous period's grid and keeps its undo and update buttons in step
 * with what was entered. An entry, by the shift picker or by paste, is first refused when the
 * roster is not the file's period, then changes the grid, then turns on the buttons. The mark on
 * the grid's view is shared by these steps and tells whether the explanation is still due. Undo
 * refills the grid after a question; update hands the grid to the model, whose answer decides
 * whether the buttons go off, the undo runs or all stays as it is.
 */
#include "views/prev_period_editing.h"

#include <QPushButton>

#include "common/grid_clipboard.h"
#include "common/grid_routines.h"
#include "common/msg_box.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "model/holiday_work.h"
#include "model/period_load.h"
#include "model/prev_data_update.h"
#include "model/sheet_grids.h"
#include "model/sheet_headers.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "views/frm_main.h"
#include "views/roster_cell_editing.h"

namespace views {

namespace {

qtui::GridView* pastView(const frmMain& form) { return form.picMain->TallyGrids[2]; }
grid::Grid& past() { return model::sheets().flxPast10; }

// A property that was never set reads as an empty string, so a new view counts as unedited.
QString tag(const frmMain& form) { return pastView(form)->property("Tag").toString(); }
void setTag(const frmMain& form, const QString& value) {
  pastView(form)->setProperty("Tag", value);
}

// The text that lists the differences serves as the test: it is empty when nothing differs, and
// the undo question shows the same text.
bool edited() { return !model::GetPrvDataDiff(past()).isEmpty(); }

// An entry into the previous period of a roster that is not the file's
// period is refused in one box, before anything is taken.
bool entryRefused(const QString& title) {
  return model::RefuseWhileNotFilePeriod(title,
                                         QStringLiteral("前期勤務への入力は受け付けていません。"));
}

}  // namespace

void 前月変更ボタン無効(frmMain& form, bool disable) {
  if (!disable)
    ui::services().msgBox(
        QStringLiteral("実際に過去データを書き換えるには\r\n\r\n"
                       "・「★更新」ボタン、または、右クリックメニュー「★前期勤務更新」の「クリック"
                       "\r\n\r\nを行う必要があります。\r\n\r\n元の表示に戻すには、\r\n\r\n"
                       "・「戻」ボタン、または、右クリックメニューから「入力を戻す」をクリック。"),
        ui::vbOKOnly, shell::state().AppTitle);
  // Both buttons and the mark change together here, since callers read the mark to decide whether
  // to call again.
  form.picMain->cmd先月データ復元->setEnabled(!disable);
  form.picMain->cmd先月データ保存->setEnabled(!disable);
  setTag(form, disable ? QString() : QStringLiteral("1"));
}

void FollowPrevDataEdits(frmMain& form) {
  // Edits that came back with the grid (a load that failed put it back)
  // were explained when they were typed.
  const bool any = edited();
  // The difference is taken once, so that the two buttons and the mark follow the same answer.
  form.picMain->cmd先月データ復元->setEnabled(any);
  form.picMain->cmd先月データ保存->setEnabled(any);
  setTag(form, any ? QStringLiteral("1") : QString());
}

void flxPast10_DblClick(frmMain& form) {
  if (entryRefused(QStringLiteral("前期勤務"))) return;
  // A picker that returns false and an entry that leaves no difference both end here, so neither
  // turns on the buttons.
  if (!ShowShiftPicker(form, pastView(form)) || !edited()) return;
  if (tag(form).isEmpty()) setTag(form, QStringLiteral("1"));
  前月変更ボタン無効(form, false);
}

void mnuPrvDataSetting_Click(frmMain& form) {
  if (entryRefused(QStringLiteral("前期勤務"))) return;
  if (!ShowShiftPicker(form, pastView(form)) || !edited()) return;
  if (tag(form) != u"1") 前月変更ボタン無効(form, false);
}

// Copying changes nothing, so a roster of another period is not refused here.
void mnuPrvDataCopy_Click(frmMain&) { common::GridCopy(past()); }

void mnuPrvDataPaste_Click(frmMain& form) {
  if (entryRefused(QStringLiteral("貼り付け"))) return;
  grid::Grid& g = past();
  common::PastedBlock painted = common::GridPaste(g, QString(), 999);
  // Cells written past the selection are repainted with it, so that no
  // cell keeps the colour of a text it no longer shows.
  painted.add(g.row(), g.col());
  // Both ends of the selection are added, since either may lie above or left of the other. With
  // the cursor on row 5, the selection's end on row 3 and a paste over rows 5 to 6, rows 3 to 6
  // are repainted.
  painted.add(g.rowSel(), g.colSel());
  // The repaint works on the selection, so the selection is widened to the block and stays so
  // afterwards.
  g.setRow(painted.top);
  g.setCol(painted.left);
  g.setRowSel(painted.bottom);
  g.setColSel(painted.right);
  common::RepaintSelection(g);
  pastView(form)->refresh();
  if (tag(form).isEmpty()) 前月変更ボタン無効(form, false);
}

void mnuPrvDataRestore_Click(frmMain& form) {
  const QString question =
      QStringLiteral("以下の入力を元に戻します。\r\nよろしいですか？\r\n\r\n") +
      model::GetPrvDataDiff(past());
  if (common::MyMsgBox(question, ui::vbOKCancel, QStringLiteral("入力を戻す"), 300, 300) !=
      ui::vbOK)
    return;
  // The scroll is taken before the refill and put back before the lock ends, so that the grid does
  // not jump on screen.
  DummyLockWindow(&form);
  const int left = past().leftCol();
  model::FillPreviousPeriod(true);
  past().setLeftCol(left);
  DummyLockWindow(nullptr);
  前月変更ボタン無効(form, true);
}

void cmd先月データ復元_Click(frmMain& form) {
  mnuPrvDataRestore_Click(form);
  // After an OK the undo has already turned the buttons off. This check matters when the question
  // was cancelled: remaining edits keep the buttons on, a grid without differences turns them off.
  if (!edited()) 前月変更ボタン無効(form, true);
}

void mnu前期データ更新_Click(frmMain& form) {
  // After a write nothing is left to undo. A wish to undo goes through the same question as the
  // menu item, and any other answer leaves the edits and buttons as they are.
  switch (model::UpdatePrevPeriodRows(past())) {
    case model::PrevDataUpdate::Written:
      前月変更ボタン無効(form, true);
      break;
    case model::PrevDataUpdate::UndoWanted:
      mnuPrvDataRestore_Click(form);
      break;
    default:
      break;
  }
  pastView(form)->refresh();
}

void cmd先月データ保存_Click(frmMain& form) {
  mnu前期データ更新_Click(form);
  setTag(form, QString());
}

void mnuPrvDataSave_Click(frmMain& form) { mnu前期データ更新_Click(form); }

void InstallPrevDataEditing(frmMain& form) {
  // The handlers hold a pointer to the form, and the form is also the context of the connections,
  // so these end with it.
  frmMain* f = &form;
  qtui::GridView* view = pastView(form);
  TallyTabs* tabs = form.picMain;
  tabs->cmd先月データ復元->setText(QStringLiteral("戻"));
  tabs->cmd先月データ保存->setText(QStringLiteral("★更新"));
  tabs->cmd先月データ復元->setEnabled(false);
  tabs->cmd先月データ保存->setEnabled(false);
  QObject::connect(tabs->cmd先月データ復元, &QPushButton::clicked, f,
                   qtui::reportErrors(f, [f] { cmd先月データ復元_Click(*f); }));
  QObject::connect(tabs->cmd先月データ保存, &QPushButton::clicked, f,
                   qtui::reportErrors(f, [f] { cmd先月データ保存_Click(*f); }));
  QObject::connect(view, &qtui::GridView::cellDoubleClicked, f, [f] { flxPast10_DblClick(*f); });
  InsertEditItems(form, view,
                  {{"入力", mnuPrvDataSetting_Click},
                   {nullptr, nullptr},
                   {"コピー", mnuPrvDataCopy_Click},
                   {"貼り付け", mnuPrvDataPaste_Click},
                   {nullptr, nullptr},
                   {"　入力を戻す", mnuPrvDataRestore_Click},
                   {"★前期勤務更新", mnuPrvDataSave_Click},
                   {nullptr, nullptr}});
}

}  // namespace views
