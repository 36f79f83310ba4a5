#pragma once
// Program-wide values of the roster generator that other layers read.

#include <QString>
#include <array>
#include <cstdint>

#include "generator/optimize_window.h"
#include "generator/result_list_window.h"
#include "generator/rule_tables.h"
#include "model/period_state.h"

namespace generator {

class IncrementalEvaluation;

struct GeneratorState {
  long RunCount = 0;   // finished attempts of the current creation run
  int AllSecured = 0;  // -1: every requirement is staffed (an analysis assumes so)
  int MakeState = 0;   // the stage of the current creation attempt; 0 = none
  int TryNo = 0;       // the current try of the day staffing, 1 .. TryCount
  // The last weekly-limit refusal of the cell rules; the day staffing reads
  // and clears it.
  QString WeekLimitNote;
  // A per-member work array of the generator, sized with the period arrays.
  std::array<int16_t, model::kMaxMember + 1> MemberOrder{};
  // The loaded conditions as the rules read them.
  RuleTables Rules;
  // Whether exchanges may adjust the sums (see SwapCell), for the ShiftTable
  // of that revision (0: not yet judged).
  uint64_t SumStepsRevision = 0;
  bool SumStepsExact = false;
  // The progress window of the optimiser and the window that shows it.
  OptimizeWindowState OptimizeWindow;
  OptimizeWindowView OptimizeView;
  // The result list of the alert check and the window that shows it.
  ResultListWindowState ResultListWindow;
  ResultListWindowView ResultListView;
  // While an optimiser pass runs: the evaluation that follows its exchanges
  // (not owned); none = every value is counted afresh.
  IncrementalEvaluation* ActiveEvaluation = nullptr;
  // The creation run was stopped (StopRun); StopFlag stays set until it ends.
  bool RunStopped = false;
  // The moves count every value afresh instead of following the exchanges
  // incrementally (a check of the incremental evaluation).
  bool CountAfresh = false;
  // The throttle of pending events and tally recounts in the generator's
  // loops (PollEvents, PollTallies): polls since the clock was last read, the
  // clock when events and tallies last ran, and a recount owed.
  uint32_t EventPolls = 0;
  int64_t EventsAt = INT64_MIN / 2;
  int64_t TalliedAt = INT64_MIN / 2;
  bool TallyOwed = false;
};

// Inline: the rules read the state for every judgement.
inline GeneratorState& state() {
  static GeneratorState s;
  return s;
}
// Back to a fresh state (tests).
void resetState();

}  // namespace generator
