#pragma once
// The optimiser's moves: exchanges of two members' cells on one day, each
// judged by the swap judge as soon as it is made and exchanged back when it
// is refused or does not lower the evaluation value where one is asked for.
// A stop (StopFlag -1) is tested only between whole moves, so the roster
// never keeps an unjudged exchange. Days before StartDayIdx never change.

#include <QString>

#include "generator/incremental_evaluation.h"

namespace generator {

// While it lives, the moves' exchanges report to one incremental evaluation,
// so each candidate costs only what it touches. Nothing else may change the
// roster meanwhile.
class ScopedIncrementalEvaluation {
 public:
  ScopedIncrementalEvaluation();
  ~ScopedIncrementalEvaluation();
  ScopedIncrementalEvaluation(const ScopedIncrementalEvaluation&) = delete;
  ScopedIncrementalEvaluation& operator=(const ScopedIncrementalEvaluation&) = delete;

 private:
  IncrementalEvaluation m_eval;
};

// Pending events at most every few tens of milliseconds of the services'
// clock: a run makes millions of exchanges and must not spend its time in
// them. Loops call it where they let events run; a stop pressed meanwhile,
// or the run's time limit reached (RunEvents), is seen by their next test
// of StopFlag.
void PollEvents();
// The tally grids are display only: a loop recounts them (集計総更新) at
// most every half second and owes the recount meanwhile; FlushTallies pays
// what is owed, so the tallies are current when the routine ends.
void PollTallies(bool skipRedraw);
void FlushTallies(bool skipRedraw);

// The evaluation value of the roster as it stands: the pass's incremental
// evaluation while one runs, else counted afresh.
float CurrentEvaluation();
// An exchange kept without asking its value, after SwapCell(a, b, day) (and
// on laterDay): the running incremental evaluation, if any, follows it.
void FollowExchange(int a, int b, int day, int laterDay = 0);

// At most one exchange of member m with a later member on day d: the one
// with the lowest value below best (the lowest member among equals). The
// new best when one was made, else best. Mode 3 and the last member do
// nothing.
float BestSwapOnDay(int mode, int member, int day, float best, bool redrawPair);
// Moves member m's day off on d to a day c where m works and another member
// rests, by exchanging both days; kept when the judge allows both and, with
// evaluate, when the value falls below best. The lowest value kept, else best.
float RestDayExchange(int member, int day, bool evaluate, float best);
// Shortens runs of days off longer than MaxRestRun by exchanging a day of
// the run with a day on which the member works another member's shift.
void BreakLongRestRuns();
// `limit` times RestDayExchange(member, day); member 0 draws a member each
// time and tries every day, keeping what the judge allows.
float OptimizeSweep(int limit, int member, int day, bool evaluate, float score);
// The progress window: value -1 shows it instead; -1 (or "") keeps the rest.
// Nothing while Background is on.
void SetOptimizeProgress(int value, int maximum, int minimum, const QString& message);

}  // namespace generator
