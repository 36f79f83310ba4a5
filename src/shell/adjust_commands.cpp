/*
 * Runs the generator's adjusters on the roster shown on the screen. The two fill commands rebuild
 * the working state with ReloadScreenRoster and give up when a read fails; the two swap commands
 * go through PrepareAnalysis instead. StopFlag and the period state are shared with the rest of
 * the program, so DayAdjCmd saves the values it overrides and puts them back on both of its ways
 * out.
 */
#include "shell/adjust_commands.h"

#include <vector>

#include "common/command_reads.h"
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
#include "model/period_load.h"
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

void doneSplash() {
  common::TellDone([] { common::DspSplash(QStringLiteral("自動調整完了"), 0, 0, 1500); });
}

}  // namespace

bool ReloadScreenRoster() {
  const PeriodLoad load(QStringLiteral("自動調整前の読み込み"), LoadScope::Own);
  generator::InitWorkArrays();
  ReadPrimeData();
  作成条件読込(true);
  if (load.failed()) return false;
  int toDay = period().Day_Cnt;
  ReadTimeTable(1, toDay, false);
  return !load.failed();
}

void DayAdjCmd() {
  PeriodState& p = period();
  int& stop = shell::state().StopFlag;
  const int stopFlag = stop, background = p.Background, adjustDays = p.AdjustDays;
  stop = 0;
  p.Background = 0;
  common::DspSplash(QStringLiteral("自動調整準備中"));
  if (!ReloadScreenRoster()) {
    common::DspSplash(QString());
    stop = stopFlag;
    p.Background = background;
    return;
  }
  p.Background = 0;
  // This command changes AdjustDays only from here on, so the early return above has just StopFlag
  // and Background to restore.
  p.AdjustDays = -1;
  generator::AdjWorkDays(false);
  repaint();
  doneSplash();
  stop = stopFlag;
  p.Background = background;
  p.AdjustDays = adjustDays;
  common::TellDone(QStringLiteral("処理完了"), ui::vbOKOnly, shell::state().AppTitle);
}

void TimeAdjCmd() {
  common::DspSplash(QStringLiteral("自動調整準備中"));
  if (!ReloadScreenRoster()) {
    common::DspSplash(QString());
    return;
  }
  generator::AdjWorkHours(false);
  int& stop = shell::state().StopFlag;
  // A flag still set here means a stop: the done splash is left out, and the flag is cleared so
  // that it does not carry over into later commands.
  if (stop != 0)
    stop = 0;
  else
    doneSplash();
}

void AdjDayOffCntCmd() {
  shell::state().StopFlag = 0;
  generator::AdjDayOffCnt();
  集計総更新(false);
  // The colours and the highlight are drawn between this lock and its release with 0, so a return
  // put between them would have to release it too.
  common::DummyLockWindow(kSheetWindow);
  repaint();
  予約勤務強調表示();
  common::DummyLockWindow(0);
}

void Erase1dayWork() {
  if (!PrepareAnalysis()) return;
  generator::SwapSingleWorkDays();
}

void Erase1dayOff() {
  if (!PrepareAnalysis()) return;
  generator::SwapSingleDayOffs();
}

}  // namespace model
