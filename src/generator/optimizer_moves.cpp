/*
 * Improves the roster by trying exchanges of cells and keeping those that the judge, and where
 * asked the evaluation, accept. A move swaps the cells first, because both look at the roster as
 * it stands, and swaps them again to take the move back. While a ScopedIncrementalEvaluation is
 * registered in state().ActiveEvaluation it has to hear of the exchanges in step with the cells;
 * without one, values are counted afresh. Events and tally recounts are paced by the clock so that
 * the inner loops stay cheap.
 */
#include "generator/optimizer_moves.h"

#include "common/period_state.h"
#include "common/random_series.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "generator/evaluation.h"
#include "generator/generator_state.h"
#include "generator/incremental_evaluation.h"
#include "generator/optimize_window.h"
#include "generator/swap_judge.h"
#include "generator/time_limit.h"
#include "model/grid_bridge.h"
#include "model/run_counting.h"
#include "model/tally_grids.h"
#include "model/work_arrays.h"

namespace generator {

namespace {

constexpr int64_t kEventsMs = 20;
constexpr int64_t kTallyMs = 500;
// Reading the clock costs about a tenth of an exchange: every eighth poll.
constexpr uint32_t kClockStride = 8;

bool stopped() { return shell::state().StopFlag == -1; }
int32_t cell(int m, int d) { return model::period().Time_Table[m][d]; }
bool rests(int m, int d) { return common::IsRestShift(cell(m, d)); }

bool allows(const QString& mode, int day, int a, int b) {
  int32_t code = 0;
  return ChkSwappable(mode, day, a, b, code) == 0;
}

// The incremental evaluation learns of an exchange only when its value is
// asked for, so a refused exchange costs it nothing.
float valueAfter(int a, int b, int d, int laterDay = 0) {
  IncrementalEvaluation* e = state().ActiveEvaluation;
  if (!e) return CalcEvaluation();
  // Reported first and its value dropped: the value of the second call takes in both days.
  if (laterDay > 0) e->swapped(a, b, laterDay);
  return e->swapped(a, b, d);
}
// Exchanges back what valueAfter saw.
void undoValued(int a, int b, int d, int laterDay = 0) {
  // An exchange is its own inverse, so repeating it restores the cells; the evaluation is told
  // again to bring its sums back.
  SwapCell(a, b, d);
  if (laterDay > 0) SwapCell(a, b, laterDay);
  if (IncrementalEvaluation* e = state().ActiveEvaluation) {
    e->swapped(a, b, d);
    if (laterDay > 0) e->swapped(a, b, laterDay);
  }
}

void writePair(int a, int b, int d) {
  model::SetSheetText(a, d, common::GetShiftAbbr(cell(a, d)), false, cell(a, d));
  model::SetSheetText(b, d, common::GetShiftAbbr(cell(b, d)), false, cell(b, d));
}

}  // namespace

ScopedIncrementalEvaluation::ScopedIncrementalEvaluation() {
  if (state().CountAfresh) return;
  // The sums must match the roster before the moves can reach the evaluation through the pointer.
  m_eval.recount();
  state().ActiveEvaluation = &m_eval;
}

void PollEvents() {
  GeneratorState& g = state();
  // Polls 0, 8, 16 and so on read the clock; the rest return here.
  if (g.EventPolls++ % kClockStride != 0) return;
  const int64_t now = ui::services().tickMs();
  if (now - g.EventsAt < kEventsMs) return;
  g.EventsAt = now;
  RunEvents();
}

void PollTallies(bool skipRedraw) {
  GeneratorState& g = state();
  // Marked before the time test, so a recount put off here is still made by a later FlushTallies.
  g.TallyOwed = true;
  if (ui::services().tickMs() - g.TalliedAt >= kTallyMs) FlushTallies(skipRedraw);
}

void FlushTallies(bool skipRedraw) {
  GeneratorState& g = state();
  if (!g.TallyOwed) return;
  g.TallyOwed = false;
  g.TalliedAt = ui::services().tickMs();
  model::集計総更新(skipRedraw);
}

// Clears the pointer without regard to an outer scope, so two registered scopes must not overlap.
ScopedIncrementalEvaluation::~ScopedIncrementalEvaluation() { state().ActiveEvaluation = nullptr; }

float CurrentEvaluation() {
  IncrementalEvaluation* e = state().ActiveEvaluation;
  return e ? e->value() : CalcEvaluation();
}

void FollowExchange(int a, int b, int day, int laterDay) {
  if (state().ActiveEvaluation) valueAfter(a, b, day, laterDay);
}

float BestSwapOnDay(int mode, int m, int d, float best, bool redrawPair) {
  const int members = model::period().Member_Cnt;
  if (mode == 3 || m >= members) return best;
  float b = best;
  int chosen = 0;
  // Starting after m visits each pair once when the caller runs m over all members.
  for (int o = m + 1; o <= members; ++o) {
    PollEvents();
    // A stop ends the search, but the best exchange found so far is still made below.
    if (stopped()) break;
    if (cell(m, d) == cell(o, d)) continue;
    SwapCell(m, o, d);
    if (!allows(kModeWorkDays, d, m, o)) {
      SwapCell(o, m, d);
      continue;
    }
    const float v = valueAfter(m, o, d);
    // Taken back even when it is the best yet, so that all candidates are measured against the
    // same roster.
    undoValued(o, m, d);
    // With best 10 and values 9.5, 9.2 and 9.2 for members 3, 5 and 6, member 5 is chosen.
    if (v < b) {
      b = v;
      chosen = o;
    }
  }
  if (!(b < best)) return best;
  SwapCell(m, chosen, d);
  if (IncrementalEvaluation* e = state().ActiveEvaluation) e->swapped(m, chosen, d);
  if (redrawPair)
    model::DspPairCells(m, chosen, d);
  else
    writePair(m, chosen, d);
  return b;
}

// Say m rests on day 3 while o works, and works on day 7 while o rests. Exchanging both days gives
// m work on day 3 and rest on day 7, and the reverse for o.
float RestDayExchange(int m, int d, bool evaluate, float best) {
  const model::PeriodState& p = model::period();
  // Fetched once: the loop looks at two cells of every day of every member.
  const common::ShiftNumberFacts& facts = common::shiftNumbers();
  auto rest = [&p, &facts](int member, int day) {
    return common::isRestShiftIn(facts, p.Time_Table[member][day]);
  };
  const int& stopFlag = shell::state().StopFlag;
  float b = best;
  if (!rest(m, d)) return b;
  const int members = p.Member_Cnt, first = p.StartDayIdx, last = p.Day_Cnt;
  for (int o = 1; o <= members && stopFlag != -1; ++o) {
    if (o == m || rest(o, d)) continue;
    for (int c = first; c <= last && stopFlag != -1; ++c) {
      // Once m has taken o's work on day d, day d itself would pass the
      // tests below: exchanging it twice is no exchange at all.
      if (c == d || rest(m, c) || !rest(o, c)) continue;
      SwapCell(m, o, d);
      SwapCell(m, o, c);
      bool keep = allows(kModeWorkDays, d, m, o) && allows(kModeWorkDays, c, m, o);
      if (keep && evaluate) {
        const float v = valueAfter(m, o, d, c);
        keep = v < b;
        if (keep)
          b = v;
        else
          undoValued(m, o, d, c);
        // undoValued has already put both days back; going on to the else branch would exchange
        // them again.
        if (!keep) continue;
      }
      if (keep) {
        // No value was asked for, so the running evaluation has not yet heard of the two
        // exchanges.
        if (!evaluate) FollowExchange(m, o, d, c);
        model::DspPairCells(m, o, d);
        model::DspPairCells(m, o, c);
      } else {
        SwapCell(m, o, d);
        SwapCell(m, o, c);
      }
    }
  }
  return b;
}

// Does not report its exchanges to an incremental evaluation, so it has to run while none is
// active.
void BreakLongRestRuns() {
  const model::PeriodState& p = model::period();
  if (p.MaxRestRun <= 0) return;  // no limit
  const int members = p.Member_Cnt, first = p.StartDayIdx, last = p.Day_Cnt;
  for (int d = first; d <= last; ++d) {
    for (int m = 1; m <= members; ++m) {
      if (stopped()) return;
      if (!rests(m, d) || model::GetRestRunLength(m, d) <= p.MaxRestRun) continue;
      bool done = false;
      for (int o = 1; o <= members && !done; ++o) {
        if (o == m || rests(o, d)) continue;
        for (int c = first; c <= last; ++c) {
          if (c == d) continue;
          PollEvents();
          // m must work on c the same shift that o works on d. If that is shift 3, both members
          // keep their number of shifts 3 and just the days change.
          if (!rests(o, c) || cell(m, c) != cell(o, d)) continue;
          SwapCell(m, o, d);
          SwapCell(m, o, c);
          if (allows(QString(), c, m, o) && allows(kModeNoRestRun, d, m, o)) {
            model::DspPairCells(m, o, d);
            model::DspPairCells(m, o, c);
            done = true;
            break;
          }
          SwapCell(m, o, d);
          SwapCell(m, o, c);
        }
      }
    }
  }
}

float OptimizeSweep(int limit, int member, int day, bool evaluate, float score) {
  LoadOptimizeWindow();
  ui::services().statusBar(frm最適化().lblMsg);
  const model::PeriodState& p = model::period();
  float best = score;
  for (int i = 1; i <= limit; ++i) {
    if (member != 0) {
      best = std::min(best, RestDayExchange(member, day, evaluate, best));
      continue;
    }
    // With 10 members a draw of 0.37 gives 4.7, cut to member 4.
    const int r = static_cast<int>(1 + p.Member_Cnt * common::MyRnd());
    for (int c = p.StartDayIdx; c <= p.Day_Cnt; ++c) {
      PollEvents();
      RestDayExchange(r, c, evaluate, 0);
    }
  }
  return best;
}

void SetOptimizeProgress(int value, int maximum, int minimum, const QString& message) {
  if (model::period().Background) return;
  LoadOptimizeWindow();
  if (!message.isEmpty()) SetOptimizeMessage(message);
  SetOptimizeBar(minimum, maximum, -1);
  if (value == -1)
    ShowOptimizeWindow();
  else
    SetOptimizeBar(-1, -1, value);
}

}  // namespace generator
