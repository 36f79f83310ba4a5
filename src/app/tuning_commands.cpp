// The adjustment items that run after a creation, the optimiser items, the
// web-site dialog and the debug items with steps of their own.

#include <QScopedValueRollback>

#include "app/control_form.h"
#include "app/menu_commands.h"
#include "common/command_reads.h"
#include "common/control_window.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "common/system_info.h"
#include "common/ui_services.h"
#include "generator/alert_reports.h"
#include "generator/creation_load.h"
#include "generator/creation_run.h"
#include "generator/eval_report.h"
#include "generator/flex_staffing.h"
#include "generator/generator_state.h"
#include "generator/lower_limits.h"
#include "generator/memory_dump.h"
#include "generator/optimizer_drivers.h"
#include "generator/priority_groups.h"
#include "generator/work_day_equalisation.h"
#include "model/grid_bridge.h"
#include "model/period_store.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"
#include "qtui/window_routines.h"
#include "reports/report_windows.h"
#include "shell/adjust_commands.h"
#include "views/generator_windows.h"

namespace app {

using namespace Qt::StringLiterals;

namespace {

// The values of the Windows priority classes IDLE_PRIORITY_CLASS (0x40) and HIGH_PRIORITY_CLASS
// (0x80).
constexpr long kIdlePriority = 64;
constexpr long kHighPriority = 128;

void done(const QString& text) { common::TellDone(text, ui::vbOKOnly, shell::state().AppTitle); }

void repaint() {
  model::勤務色設定();
  model::休み色設定();
}

}  // namespace

void mnuOptimize_Click(frm勤務管理&, int index) {
  // The launcher reads its chosen optimisation from here when it loads.
  shell::state().MsgBoxBuf = index;
  qtui::ShowAndWait(views::make最適化荷重設定());
}

// The process stays at idle priority while the dialog is open. High priority is then set outright,
// not put back from a saved value, so the process leaves here at high whatever it had before.
void mnuCreateHtml_Click(frm勤務管理& window, int) {
  QWidget* dialog = reports::make公開用HTML作成(&window);
  common::SetProcessPriority(kIdlePriority);
  qtui::ShowAndWaitVisible(dialog);
  qtui::SetTopMost(&window, false);
  common::SetProcessPriority(kHighPriority);
}

// StopFlag is cleared first, so a stop left from an earlier run does not carry over. When the
// preparation fails, nothing is changed and no message appears. The tallies and colours are
// renewed only after the adjustment, because they show its result.
void mnuAdjOveroff_Click(frm勤務管理&, int) {
  shell::state().StopFlag = 0;
  if (!model::PrepareAnalysis()) return;
  generator::AdjOveroff(1);
  model::集計総更新(false);
  repaint();
  done(u"均等化完了"_s);
}

void mnuDebugMinKinmuModefy_Click(frm勤務管理&, int) {
  shell::state().StopFlag = 0;
  if (!model::ReloadScreenRoster()) return;
  generator::AdjMinKinmu(true, true);
  ui::controlWindow().ApplyWindowOrder();
}

// The busy mode lasts until the function returns, so it also covers the closing message.
void mnuDebugMinKinmuModefyGrp_Click(frm勤務管理&, int) {
  ui::ControlWindow& control = ui::controlWindow();
  const ui::BusyMode busy(control);
  shell::state().StopFlag = 0;
  if (!model::ReloadScreenRoster()) return;
  QString unmet;
  {
    // Background is 0 for this one call. The closing brace puts the former value back, also when
    // the call throws, so the window order and the tallies below run with the caller's value.
    const QScopedValueRollback background(model::period().Background, 0);
    unmet = generator::AdjMinKinmuGrp(true, false);
  }
  control.ApplyWindowOrder();
  model::集計総更新(false);
  done(unmet.isEmpty() ? u"処理完了"_s : u"処理完了 - 不成功"_s);
}

// The splash has to be taken down on both ways out, by the empty text. AllSecured and MakeState
// are set before the roster is reloaded and keep these values when the reload fails.
void mnu優先割当_Click(frm勤務管理&, int) {
  common::DspSplash(u"優先割当準備中・・・"_s);
  shell::state().StopFlag = 0;
  model::period().AllSecured = -1;
  model::period().MakeState = 1;
  if (!model::ReloadScreenRoster()) {
    common::DspSplash(QString());
    return;
  }
  generator::AdjPriorityGrp();
  generator::作成後処理(u"成功"_s);
  common::DspSplash(QString());
  model::集計総更新(false);
  done(u"処理完了"_s);
  ui::controlWindow().ApplyWindowOrder();
}

// The shortage is measured first, and the adjustment runs only if there is one. Its result then
// replaces the first text, so the same "no shortage" message serves a roster that had none and one
// where all were resolved. What is still short is shown in the larger message window.
void mnuFlexYoin_Click(frm勤務管理&, int) {
  if (!model::PrepareAnalysis()) return;
  QString unmet = generator::GetFlexYoinShort();
  if (!unmet.isEmpty()) {
    // Held only inside this block, so the busy mode has ended before either message opens.
    const ui::BusyMode busy(ui::controlWindow());
    shell::state().StopFlag = 0;
    unmet = generator::AdjFlexYoin(true);
    repaint();
  }
  if (unmet.isEmpty()) {
    done(u"不足無し"_s);
    return;
  }
  common::MyMsgBox(unmet, ui::vbOKOnly, QString(), 300, 400);
}

// The shortages go to log_warning.txt only.
void mnuDebugMinKinmu_Click(frm勤務管理&, int) { generator::GetMinKinmuShort(true, false); }

void mnuDebugMemoryDump_Click(frm勤務管理&, int) {
  common::MyMsgBox(generator::GetMemoryDump(), ui::vbOKOnly, QString(), 1000, 400);
}

void cmdCommand1_Click(frm勤務管理&, int) { generator::OptimizeDayOffSwap(1, false, false); }

void cmdCommand2_Click(frm勤務管理&, int) { generator::AnalyzeDispersion(false); }

// Unlike mnuOptimize_Click, this does not wait: the handler returns while the window is still
// open.
void cmdCommand3_Click(frm勤務管理&, int) { views::make最適化荷重設定()->show(); }

void Sub_mnuOptimize_Click(frm勤務管理&) {
  model::ChangeRoster([] { generator::OptimizeShiftSwap(1, false); });
}

}  // namespace app
