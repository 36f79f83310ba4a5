/*
 * Repeats passes over the period until the value settles, a stop comes or the rounds run out, with
 * the work-day or work-time adjustment ahead of a pass while it still has something to do. A pass
 * breaks long runs of days off, then opens an incremental evaluation and takes the days in
 * shuffled order, looking for each member's best exchange. MakeState in the period state carries
 * over between rounds and turns the adjustment off once it is 1.
 */
#include "generator/optimizer_rounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/period_state.h"
#include "common/random_series.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "common/window_lock.h"
#include "generator/check_lists.h"
#include "generator/check_reports.h"
#include "generator/evaluation.h"
#include "generator/generator_state.h"
#include "generator/incremental_evaluation.h"
#include "generator/optimize_window.h"
#include "generator/optimizer_moves.h"
#include "generator/work_day_adjustment.h"
#include "model/grid_bridge.h"
#include "model/tally_grids.h"

namespace generator {

namespace {

// Rounds of moving the starts of over-long runs of days off.
constexpr int kRestRunRounds = 3;

constexpr long kRosterWindow = 1;

bool stopped() { return shell::state().StopFlag == -1; }

void showScore(float value) {
  SetOptimizeScore(value);
  ui::services().statusBar(frm最適化().lbl標準偏差);
}

}  // namespace

float OptimizeRounds(int rounds, int lastDay, int firstDay, bool skipAdjust, float startScore) {
  const model::PeriodState& p = model::period();
  if (shell::state().StopFlag != 0) return 0;
  if (rounds == 0) {
    QString text;
    if (model::GetDayOffDeviation(text) > 0 && model::period().AllSecured) {
      AdjWorkDays(true);
      AdjWorkDays(false);
    }
    return 0;
  }
  LoadOptimizeWindow();
  SetOptimizeBar(0, std::max(1, rounds * lastDay), 0);
  if (!p.Background) ShowOptimizeWindow();
  float cur = CalcEvaluation();
  showScore(cur);
  // A startScore of 0 or less makes the value just counted the one to beat.
  float prev = startScore > 0 ? startScore : cur;
  int round = 0;
  bool gaining = true;
  do {
    if (model::period().AllSecured && model::period().MakeState != 1) {
      int r = 0;
      if (skipAdjust) {
        model::period().MakeState = 1;
      } else {
        if (p.AdjustDays) {
          AdjWorkDays(true);
          r = AdjWorkDays(false);
        } else if (p.AdjustHours) {
          AdjWorkHours(true);
          r = AdjWorkHours(false);
        }
        // r comes from the second call alone; at 0 nothing is left, and MakeState 1 skips the
        // adjustment from the next round on.
        if (r == 0) {
          model::period().MakeState = 1;
        } else {
          // Twenty draws of a member, each tried on every day from StartDayIdx; no value is
          // weighed, the judge alone decides.
          OptimizeSweep(20, 0, 0, false, 0);
          model::集計総更新(false);
        }
      }
    }
    ++round;
    OptimizePass(lastDay, prev, firstDay);
    model::集計総更新(false);
    cur = CalcEvaluation();
    // From 12.5 to 12.3 goes on, from 12.5 to 12.45 ends. A rise of that size also goes on, since
    // the sign of the change is dropped.
    gaining = std::fabs(prev - cur) >= 0.1f;
    prev = cur;
    // Makes the loop condition fail, after the tallies and the value above have taken in the
    // stopped pass.
    if (stopped()) round = rounds;
  } while (gaining && round < rounds);
  UnloadOptimizeWindow();
  return cur;
}

float OptimizePass(int lastDay, float score, int firstDay) {
  const model::PeriodState& p = model::period();
  common::DummyLockWindow(kRosterWindow);
  const int first = std::max(firstDay, p.StartDayIdx);
  SetOptimizeProgress(-1, std::max(1, std::max(first + 1, lastDay)), first,
                      QStringLiteral("最適化しています・・"));
  float best = score;
  BreakLongRestRuns();
  std::array<int16_t, model::kMaxDay + 2> order{};
  for (int q = first; q <= lastDay; ++q) order[q] = static_cast<int16_t>(q);
  const int n = lastDay - first + 1;
  if (n > 0) {
    for (int i = 0; i < 30; ++i) {
      // With 28 days from day 4, a draw of 0.5 gives 14 + 4, slot 18. Swapping slots reorders the
      // days without losing or repeating one.
      const int a = static_cast<int>(common::MyRnd() * n) + first;
      const int b = static_cast<int>(common::MyRnd() * n) + first;
      std::swap(order[a], order[b]);
    }
  }
  {
    ScopedIncrementalEvaluation evaluation;
    for (int q = first; q <= lastDay; ++q) {
      model::SetSheetRedraw(false);
      const int d = order[q];
      if (stopped()) {
        model::SetSheetRedraw(true);
        break;
      }
      for (int m = 1; m <= p.Member_Cnt; ++m) {
        PollEvents();
        if (stopped()) break;
        const float s = BestSwapOnDay(1, m, d, best, false);
        if (s < best) {
          best = s;
          SetOptimizeScore(best);
        }
      }
      // Uses the position q rather than the day d, so the bar advances evenly although the days
      // are shuffled.
      SetOptimizeProgress(q, -1, -1, QString());
      PollTallies(true);
      model::SetSheetRedraw(true);
    }
  }
  FlushTallies(true);
  ui::services().statusBar(QString());
  common::DummyLockWindow(0);
  return best;
}

int AdjDayOffCnt() {
  std::vector<model::RestRunEntry> list;
  if (model::GetDayOffOverList(list) == 0) return 0;
  common::DspSplash(QStringLiteral("連続休み日数調整中・・"));
  for (int round = 1; round <= kRestRunRounds; ++round) {
    for (const model::RestRunEntry& e : list) OptimizeSweep(1, e.member, e.firstDay, false, 0);
    // Refills the list for the next round, because moving days off changes where the runs begin.
    if (model::GetDayOffOverList(list) == 0) break;
  }
  common::DspSplash(QString());
  OptimizeRounds(1, model::period().Day_Cnt, 1, true, 0);
  return 0;
}

}  // namespace generator
