/*
 * Runs a roster creation from the control window, lets the user stop it or clear the roster, and
 * shows its progress in the caption. The handlers share state rather than calling each other: the
 * stop handler sets StopFlag, which the create handler clears after the run, and the caption timer
 * reads the period and best-list state.
 */
#include "app/creation_command.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "app/control_form.h"
#include "common/data_changes.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "generator/best_list.h"
#include "generator/creation_run.h"
#include "generator/generator_state.h"
#include "model/grid_bridge.h"
#include "model/roster_marks.h"
#include "model/tally_grids.h"
#include "qtui/window_routines.h"
#include "views/report_sheets.h"

namespace app {

using namespace Qt::StringLiterals;

namespace {

// The generator's windows are found by their form names.
void focusWindow(const QString& formName) {
  // Hidden windows are passed over, and without a match nothing happens.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == formName && w->isVisible()) {
      w->activateWindow();
      qtui::SetFocusAndCursor(w, false);
    }
}

}  // namespace

void cmd勤務表作成_Click(frm勤務管理& window, int) {
  {
    // The braces end the busy state before the caption, window order and focus are restored below.
    const ui::BusyMode busy(window);
    window.Timer_Caption->start();
    views::ShowSheetForm(u"frmMain"_s);
    // Logs, series and driver; an error ends in its box, and the splash and
    // StopFlag are reset whatever happened.
    generator::RunCreation();
  }
  // A stop request left at -1 would otherwise outlive the run it was meant for.
  shell::state().StopFlag = 0;
  // Stopped before the caption is set, so that no later tick writes progress text over InitMsg.
  window.Timer_Caption->stop();
  window.setCaption(shell::state().InitMsg);
  window.ApplyWindowOrder();
  qtui::SetFocusAndCursor(&window, false);
}

void cmd停止_MouseUp(frm勤務管理& window, int) {
  // No is the default button, so pressing Enter alone lets the run go on.
  if (ui::services().msgBox(u"中止しますか？"_s, ui::vbYesNo | ui::vbDefaultButton2, u"中止"_s) !=
      ui::vbYes)
    return;
  shell::state().StopFlag = -1;
  ui::services().doEvents();
  // The next busy state enables it again.
  window.cmd停止->setEnabled(false);
}

void cmd勤務表クリア_Click(frm勤務管理& window, int) {
  qtui::FormTr(&window, model::period().透明度);
  model::ClearRosterGrids(1);
  model::集計総更新(false);
  // Holds are checked against what the roster shows, so this has to follow the clearing.
  model::ReleaseHoldsNotShown();
  model::period().MakeState = -1;
  // Told last, when grids, tallies, holds and MakeState already agree.
  common::TellDataChanged(common::kRosterChanged);
}

void Timer_Caption_Timer(frm勤務管理& window) {
  const model::PeriodState& p = model::period();
  if (p.BestShiftCnt != 1) return;
  const generator::BestListState& best = generator::bestList();
  const double elapsedMs =
      static_cast<double>(ui::services().tickMs() - generator::state().MakeStartTick);
  // Whole minutes left: with a limit of 10 and 90 seconds gone, (600 - 90) / 60 = 8.5 shows as 8.
  const double left = vb::Int((static_cast<double>(p.TimeLimit) * 60 - elapsedMs / 1000) / 60);
  QString text = u"★ ベストシフト "_s + QString::number(best.BestCnt + 1) + u"th"_s;
  if (best.BestCleanCnt > 0) text += u" ok="_s + QString::number(best.BestCleanCnt);
  if (best.BestWarnCnt > 0) text += u" ?="_s + QString::number(best.BestWarnCnt);
  text += u" 残"_s + QString::number(left);
  if (p.RND_SEED < 0) text += u" r="_s + QString::number(p.RND_SEED);
  window.setCaption(text);
}

void Timer1_Timer(frm勤務管理& window) {
  window.setCaption(window.caption() == u" "_s ? shell::state().AppTitle : u" "_s);
}

void Form_Activate() {
  const generator::GeneratorState& g = generator::state();
  // If both windows are visible, frm最適化 is activated last.
  if (g.ProcessingWnd > 0) focusWindow(u"frm処理中"_s);
  if (g.OptimizeWnd > 0) focusWindow(u"frm最適化"_s);
}

}  // namespace app
