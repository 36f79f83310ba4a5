#pragma once
// Everything a creation run, a check or an analysis needs, loaded in one
// fixed order; the roster read back from the roster grid; the reserved
// shifts put into the roster and the grid; the two grid cells of a swap
// rewritten from the roster.

namespace model {

// Loads the settings and all conditions; unless skipReserved, the roster
// from the creation start on holds the reserved shifts only. Returns
// StartDayIdx, or -1 when no member is loaded.
int 作成条件読込(bool skipReserved);
// Rebuilds Time_Table (every other day cleared) for days fromDay .. toDay
// of every member from the roster grid's texts and, unless noSums, the
// sums from zero. fromDay -1 does nothing; toDay 0 means Day_Cnt and is
// written back.
void ReadTimeTable(int fromDay, int& toDay, bool noSums);
// Days fromDay .. Day_Cnt of the roster and the grid: the reserved shift,
// or a day off and an empty cell. The sums are not touched.
void ApplyReservedToSheet(int fromDay);
// The grid cells of two members on one day from their Time_Table shifts.
void DspPairCells(int memberA, int memberB, int day);

}  // namespace model
