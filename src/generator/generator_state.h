#pragma once
// Program-wide values of the roster generator that other layers read.

#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/period_state.h"
#include "generator/best_list.h"
#include "generator/diagnostic_lists.h"
#include "generator/feasibility.h"
#include "generator/make_attempt.h"
#include "generator/optimize_window.h"
#include "generator/result_list_window.h"
#include "generator/rule_tables.h"
#include "generator/staff_one_day.h"
#include "generator/time_limit.h"

namespace generator {

class IncrementalEvaluation;

struct GeneratorState {
  // The last weekly-limit refusal of the cell rules; the day staffing reads
  // and clears it.
  QString WeekLimitNote;
  // The loaded conditions as the rules read them.
  RuleTables Rules;
  // The progress window of the optimiser and the window that shows it.
  OptimizeWindowState OptimizeWindow;
  OptimizeWindowView OptimizeView;
  // Optimiser runs under way that hold the window up (ScopedOptimizeWindow).
  int OptimizeWindowHolds = 0;
  // The result list of the alert check and the window that shows it.
  ResultListWindowState ResultListWindow;
  ResultListWindowView ResultListView;
  // The last request to the exchange window and the window that shows it.
  SwapListRequest SwapList;
  SwapListWindowView SwapListView;
  // While an optimiser pass runs: the evaluation that follows its exchanges
  // (not owned); none = every value is counted afresh.
  IncrementalEvaluation* ActiveEvaluation = nullptr;
  // The time limit stopped the creation run (StopRun); StopFlag stays set
  // until the run ends.
  bool RunStopped = false;
  // A creation run is under way: a stop of any kind ends it, and no step
  // inside it clears StopFlag.
  bool InCreationRun = false;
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

  // The creation run: its pass of the driver's loop and its start on the
  // services' clock.
  long MakeLoopNo = 0;
  qint64 MakeStartTick = 0;
  // With the roster kept (シフト表非初期化): the grid's entries as the run
  // found them, taken at its first load and held to its end.
  std::optional<std::vector<KeptEntry>> KeptEntries;
  // 1 when the tries of the current day staffed it, else 0.
  int DayResult = 0;
  // The day's column as the last failed try left it, by member row.
  std::vector<int32_t> LastDayColumn;
  // What the day staffing puts back when a try fails.
  WorkStateCopy SavedWork;
  // The figures of the last feasibility analysis, its window and the window
  // that shows it.
  AnalysisFigures Analysis;
  AnalysisWindowState AnalysisWindow;
  AnalysisWindowView AnalysisView;
  // The progress window of a creation attempt with the time limit, and the
  // window that shows it.
  ProgressWindowState ProgressWindow;
  ProgressWindowView ProgressView;
  // The handles of the optimiser's and the creation's progress windows while
  // they are loaded, else 0 (headless they stay 0): the control window hands
  // them the focus.
  quintptr OptimizeWnd = 0;
  quintptr ProcessingWnd = 0;
  // The candidates of the last best-candidate run.
  BestListState Best;
};

// Inline: the rules read the state for every judgement.
inline GeneratorState& state() {
  static GeneratorState s;
  return s;
}
// Back to a fresh state (tests).
void resetState();

}  // namespace generator
