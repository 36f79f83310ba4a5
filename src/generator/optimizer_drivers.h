#pragma once
// The optimiser as one command on the roster of the screen: rounds of
// day-off moves, rounds of the optimiser, or rounds of random exchanges,
// each with a report of the value before and after.

namespace generator {

// The time limit's stop of the whole creation run, which then ends as a
// stopped run does and still shows its alerts. The creation run clears
// RunStopped when it ends.
void StopRun();

// Rounds of OptimizeSweep with evaluation over every member and day while a
// round lowers the value; then, with withExchangeRound, ShiftExchangeRound.
// The value reached; 0 when nothing ran.
float OptimizeDayOffSwap(int rounds, bool quiet, bool withExchangeRound);
// One round of BestSwapOnDay over every member and day from StartDayIdx.
void ShiftExchangeRound();
// Rounds of one optimiser round each, with the work-day adjustment off,
// until a round leaves the value exactly as it was. The value at the start
// of the last round; AdjustDays and Background are given back.
float OptimizeShiftSwap(int rounds, bool quiet);
void RandomReplace(int rounds);
void RandomReplaceRounds(int rounds);

}  // namespace generator
