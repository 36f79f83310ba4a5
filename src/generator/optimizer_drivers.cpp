/*
 * Runs whole optimiser commands on the roster: they prepare the sheet and the analysis, take a
 * snapshot of the evaluation, repeat rounds of moves, then repaint and report. StopFlag in the
 * shell state ends the loops early, and the events polled during the moves let it change. The
 * rounds sit inside a ScopedOptimizeWindow, so that a called routine's unload does not close the
 * window between them. Where a driver opens an incremental evaluation itself, it closes it before
 * the owed tallies are flushed.
 */
#include "generator/optimizer_drivers.h"

#include "common/control_window.h"
#include "common/grid_routines.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "generator/creation_load.h"
#include "generator/eval_report.h"
#include "generator/evaluation.h"
#include "generator/generator_state.h"
#include "generator/optimize_window.h"
#include "generator/optimizer_moves.h"
#include "generator/optimizer_rounds.h"
#include "generator/random_exchange.h"
#include "model/grid_bridge.h"
#include "model/period_load.h"
#include "model/sheet_grids.h"
#include "model/tally_grids.h"

namespace generator {

namespace {

constexpr int kHalfOpaque = 170;
const QString kDone = QStringLiteral("完了");

int& stopFlag() { return shell::state().StopFlag; }

void splash(const QString& text, int alpha = 255) {
  common::DspSplash(text, 0, 0, 0, false, alpha);
}
// "text" and, with more than one round, "i/rounds".
void roundSplash(const QString& text, int i, int rounds) {
  // Round 2 of 5 is appended as 2/5; a single round shows the text alone.
  splash(rounds > 1 ? text + QString::number(i) + u'/' + QString::number(rounds) : text,
         kHalfOpaque);
}

// The roster of the screen with its day-off marks gone from StartDayIdx on.
void prepareRoster() {
  grid::Grid& sheet = model::sheets().flxSheet;
  // A StartDayIdx of 1 gives the column at fixedCols() itself, and each later start moves one
  // column on.
  common::ClearDayOffMarks(sheet, sheet.fixedCols() + model::period().StartDayIdx - 1);
  model::SetSheetRedraw(true);
}

// The same, then the analysis of it; false when a read failed: the marks
// come back with what the failed read put back.
bool prepareRosterAndAnalysis() {
  const model::PeriodLoad load(QStringLiteral("解析前の読み込み"), model::LoadScope::Own);
  prepareRoster();
  return model::PrepareAnalysis();
}

void repaint() {
  model::勤務色設定();
  model::休み色設定();
}

}  // namespace

// StopFlag alone would be lost when a later routine clears it; RunStopped lets OptimizeShiftSwap
// set it to -1 again.
void StopRun() {
  stopFlag() = -1;
  state().RunStopped = true;
}

float OptimizeDayOffSwap(int rounds, bool quiet, bool withExchangeRound) {
  const model::PeriodState& p = model::period();
  if (p.Shift_Cnt + p.Member_Cnt < 1) return 0;
  if (rounds == 0) {
    ui::controlWindow().ApplyWindowOrder();
    return 0;
  }
  if (!model::PrepareAnalysis()) {
    ui::controlWindow().ApplyWindowOrder();
    return 0;
  }
  const qint64 start = ui::services().tickMs();
  prepareRoster();
  EvalSnapshot before;
  TakeEvalSnapshot(before);
  float score = CalcEvaluation();
  {
    // Keeps the window up through ShiftExchangeRound, which ends with an unload of its own.
    ScopedOptimizeWindow held;
    SetOptimizeMessage(QStringLiteral("最適化(休み交換)中"));
    SetOptimizeScore(score);
    SetOptimizeBar(1, p.Member_Cnt, 1);
    ShowOptimizeWindow();
    model::SetSheetRedraw(false);
    {
      // Closed before ShiftExchangeRound opens its own, because the end of an inner evaluation
      // would clear the shared pointer to the outer one.
      ScopedIncrementalEvaluation evaluation;
      for (int i = 1; i <= rounds && stopFlag() == 0; ++i) {
        roundSplash(QStringLiteral("最適化(休み交換)中・・・"), i, rounds);
        const float was = score;
        for (int m = 1; m <= p.Member_Cnt && stopFlag() == 0; ++m) {
          for (int d = p.StartDayIdx; d <= p.Day_Cnt && stopFlag() == 0; ++d) {
            PollEvents();
            // The sweep returns the lower of the value passed in and the one it reached, so score
            // never rises over these loops.
            score = OptimizeSweep(1, m, d, true, score);
            SetOptimizeBar(-1, -1, m);
            SetOptimizeScore(score);
          }
          PollTallies(false);
        }
        // A round from 12.5 to 11.9 earns another; one that stays at 11.9 ends the loop, even with
        // rounds left.
        if (!(score < was)) break;
      }
    }
    FlushTallies(false);
    if (withExchangeRound) ShiftExchangeRound();
  }
  splash(QString());
  if (!quiet) {
    repaint();
    model::SetSheetRedraw(true);
  }
  splash(QString());
  if (!quiet) ShowResultReport(BuildResultReport(start, &before), kDone, 900, false);
  ui::controlWindow().ApplyWindowOrder();
  return score;
}

void ShiftExchangeRound() {
  const model::PeriodState& p = model::period();
  SetOptimizeMessage(QStringLiteral("最適化(勤務交換)中"));
  SetOptimizeBar(1, p.Member_Cnt, 1);
  ShowOptimizeWindow();
  {
    ScopedIncrementalEvaluation evaluation;
    float best = CurrentEvaluation();
    splash(QStringLiteral("最適化(勤務交換)中・・・"), kHalfOpaque);
    for (int m = 1; m <= p.Member_Cnt && stopFlag() == 0; ++m) {
      SetOptimizeBar(-1, -1, m);
      for (int d = p.StartDayIdx; d <= p.Day_Cnt && stopFlag() != -1; ++d) {
        const float s = BestSwapOnDay(1, m, d, best, false);
        if (s < best) {
          best = s;
          SetOptimizeScore(best);
        }
        PollEvents();
      }
      PollTallies(false);
    }
  }
  FlushTallies(false);
  // Does nothing while OptimizeDayOffSwap holds the window; when the round is called without a
  // hold, the window closes here.
  UnloadOptimizeWindow();
  splash(QString());
}

float OptimizeShiftSwap(int rounds, bool quiet) {
  model::PeriodState& p = model::period();
  GeneratorState& g = state();
  // A stopped creation run stays stopped, whatever stopped it; started from
  // the menu the optimiser clears its own stop.
  const auto clearStop = [&] {
    if (g.RunStopped)
      stopFlag() = -1;
    else if (!g.InCreationRun)
      stopFlag() = 0;
  };
  clearStop();
  p.AllSecured = -1;
  splash(QStringLiteral("最適化準備中"));
  if (!prepareRosterAndAnalysis()) {
    splash(QString());
    return 0;
  }
  // Saved after the failing return above, which therefore has nothing to restore.
  const int background = p.Background, adjustDays = p.AdjustDays;
  p.AdjustDays = 0;
  const qint64 start = ui::services().tickMs();
  EvalSnapshot snapshot;
  TakeEvalSnapshot(snapshot);
  // With Background off, OptimizeRounds shows the window and SetOptimizeProgress moves the bar.
  p.Background = 0;
  float before = 0;
  {
    ScopedOptimizeWindow held;
    for (int i = 1; i <= rounds; ++i) {
      before = CalcEvaluation();
      roundSplash(QStringLiteral("最適化(勤務交換)中・・・"), i, rounds);
      // Asks for one round at a time, with before as the value to beat. With a stop already set it
      // returns at once and leaves the roster alone, so the comparison below finds the same value
      // and ends the loop.
      OptimizeRounds(1, p.Day_Cnt, 1, false, before);
      if (CalcEvaluation() == before) break;
    }
  }
  splash(QString());
  splash(QStringLiteral("後処理中・・・・"));
  repaint();
  // Inside a stopped creation run the flag is set to -1 again; started from the menu it goes back
  // to 0.
  if (stopFlag() != 0) {
    clearStop();
    common::DspSplash(QStringLiteral("最適化キャンセル"), 0, 0, 1000);
  }
  p.AdjustDays = adjustDays;
  p.Background = background;
  model::SetSheetRedraw(true);
  splash(QString());
  if (quiet) return before;
  ShowResultReport(BuildResultReport(start, &snapshot), kDone, 900, true);
  return before;
}

void RandomReplace(int rounds) {
  stopFlag() = 0;
  model::period().AllSecured = -1;
  splash(QStringLiteral("ランダム入替・・準備中・・"));
  if (!prepareRosterAndAnalysis()) {
    splash(QString());
    return;
  }
  const qint64 start = ui::services().tickMs();
  EvalSnapshot before;
  TakeEvalSnapshot(before);
  splash(QStringLiteral("ランダム入替中"));
  RandomReplaceRounds(rounds);
  repaint();
  model::集計総更新(false);
  splash(QString());
  ShowResultReport(BuildResultReport(start, &before), QStringLiteral("ランダム入替完了"), 900,
                   true);
}

void RandomReplaceRounds(int rounds) {
  const model::PeriodState& p = model::period();
  splash(QStringLiteral("ランダム入替中"));
  stopFlag() = 0;
  {
    // RandomExchange unloads the window at its end; the hold keeps it up between the rounds.
    ScopedOptimizeWindow held;
    for (int i = 1; i <= rounds; ++i) {
      splash(QStringLiteral("ランダム入替中 ") + QString::number(i) + u'/' +
             QString::number(rounds));
      // The last day is passed first, the first day second.
      RandomExchange(p.Day_Cnt, p.StartDayIdx);
      if (stopFlag() != 0) break;
    }
  }
  splash(QStringLiteral("後処理中・・・・"));
  repaint();
  model::集計総更新(false);
  ui::controlWindow().ApplyWindowOrder();
}

}  // namespace generator
