#include "shell/adjust_commands.h"

#include <vector>

#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "common/window_lock.h"
#include "generator/creation_load.h"
#include "generator/optimizer_rounds.h"
#include "generator/single_day_runs.h"
#include "generator/work_day_adjustment.h"
#include "model/grid_bridge.h"
#include "model/period_loader.h"
#include "model/roster_marks.h"
#include "model/sheet_grids.h"
#include "model/tally_grids.h"
#include "model/work_arrays.h"

namespace model {

namespace {

constexpr long kSheetWindow = 1;

void repaint() {
  勤務色設定();
  休み色設定();
}

void doneSplash() { common::DspSplash(QStringLiteral("自動調整完了"), 0, 0, 1500); }

}  // namespace

void ReloadScreenRoster() {
  generator::InitWorkArrays();
  ReadPrimeData();
  作成条件読込(true);
  int toDay = period().Day_Cnt;
  ReadTimeTable(1, toDay, false);
}

void DayAdjCmd() {
  PeriodState& p = period();
  int& stop = shell::state().StopFlag;
  const int stopFlag = stop, background = p.Background, adjustDays = p.AdjustDays;
  stop = 0;
  p.Background = 0;
  common::DspSplash(QStringLiteral("自動調整準備中"));
  ReloadScreenRoster();
  p.Background = 0;
  p.AdjustDays = -1;
  generator::AdjWorkDays(false);
  repaint();
  doneSplash();
  stop = stopFlag;
  p.Background = background;
  p.AdjustDays = adjustDays;
  ui::services().msgBox(QStringLiteral("処理完了"), ui::vbOKOnly, shell::state().AppTitle);
}

void TimeAdjCmd() {
  common::DspSplash(QStringLiteral("自動調整準備中"));
  ReloadScreenRoster();
  generator::AdjWorkHours(false);
  int& stop = shell::state().StopFlag;
  if (stop != 0)
    stop = 0;
  else
    doneSplash();
}

void AdjDayOffCntCmd() {
  shell::state().StopFlag = 0;
  generator::AdjDayOffCnt();
  集計総更新(false);
  common::DummyLockWindow(kSheetWindow);
  repaint();
  予約勤務強調表示();
  common::DummyLockWindow(0);
}

void Erase1dayWork() {
  PrepareAnalysis();
  generator::SwapSingleWorkDays();
}

void Erase1dayOff() {
  PrepareAnalysis();
  generator::SwapSingleDayOffs();
}

}  // namespace model
