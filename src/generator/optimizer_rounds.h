#pragma once
// One pass of the optimiser over the period: long runs of days off broken
// first, then every member's best exchange on each day, the days in a
// shuffled order.

namespace generator {

// Up to N passes, ending early when a round changes the value by less than
// 0.1; between rounds the work-day (or work-time) adjustment runs until it
// has nothing left, unless skipAdjust. startScore above 0 is the first value
// to beat. The value after the last round; 0 when nothing ran.
float OptimizeRounds(int rounds, int lastDay, int firstDay, bool skipAdjust, float startScore);
// Days max(firstDay, StartDayIdx) .. lastDay; score is the value to beat.
// The best value reached.
float OptimizePass(int lastDay, float score, int firstDay);
// Up to three rounds of moving the first day of each over-long run of days
// off, then one optimiser round without the work-day adjustment. Always 0.
int AdjDayOffCnt();

}  // namespace generator
