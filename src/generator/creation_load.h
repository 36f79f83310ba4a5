#pragma once
// Everything a creation run, a check or an analysis needs, loaded in one
// fixed order.

namespace model {

// Loads the settings and all conditions with the period's arrays
// (LoadPeriodArrays, the previous period among them); unless skipReserved,
// the roster from the creation start on holds the reserved shifts only, or,
// with keepEntries, its entries and the reserved shifts of its empty cells.
// Returns StartDayIdx, or -1 when no member is loaded or a read failed (the
// outermost load of the period then puts back what it read over).
int 作成条件読込(bool skipReserved, bool keepEntries = false);
// Settings, conditions, previous period, the roster read back from the
// roster grid with its sums, and the past results: the state then
// describes the roster on the screen. One read for the analysis's own use:
// false when a read failed (the state is put back and the user told), and
// the analysis then stops.
[[nodiscard]] bool PrepareAnalysis();

}  // namespace model
