#pragma once
// The grid flx要員設定 as plain data: four header rows over one row per
// shift type and one column per day of the period, the load and write of
// T_Work_要員, the summary of person-days and the typing keys. No widgets.

#include <QString>
#include <cstdint>

#include "common/grid.h"

namespace conditions {

struct TypedCell;

// Header rows; the shift types start at row kStaffingFirstRow.
constexpr int kStaffingFixedRows = 4;
constexpr int kStaffingFirstRow = 4;
constexpr int kAvailableRow = 3;
// The back colour of a day whose working requirement exceeds its staff.
constexpr long kOverRequiredBack = 0xFF80FF;

// Lays the grid out for the period's shift types and days: the dates,
// the lunar day and rokuyō rows, the staff available per day (counted on
// a copy of the period state), the shift-type labels.
void SetUpStaffingGrid(grid::Grid& g);
// "<No>:<略称><blanks>" padded to the longest abbreviation, then 勤務名.
QString StaffingRowLabel(int shiftRow, long longestAbbr);
// The stored counts into the data cells; rows of another day or of no
// shift type are passed over, a later row of a cell wins; (4, 1) current.
void LoadStaffingGrid(grid::Grid& g);
// T_Work_要員 replaced by the grid's non-zero cells, in the caller's
// transaction, and the update history. False on a database error.
// False, and told, when a cell holds a number that no count can be.
bool CheckStaffingGrid(const grid::Grid& g);
bool WriteStaffingGrid(const grid::Grid& g);

// What the summary frame shows.
struct StaffingSummary {
  double total = 0;      // 総人日数
  double rest = 0;       // 休み人日数
  double available = 0;  // 可働人日数
  double required = 0;   // 要求人日数
  QString rate;          // 要求率, "" when it cannot be given
  long rateBack = 0;     // white, or light red above 100 %
};
// Recomputes the summary and the pink marks of the available-staff row,
// counting on a copy of the period state; the selection is reduced to the
// current cell.
StaffingSummary UpdateStaffingSummary(grid::Grid& g);

// What a key in the grid did.
enum class StaffingKey { Ignored, Moved, Edited };
// Enter, Delete, Backspace and the digits (keypad included); Moved and
// Edited forget the typing cell for a move. Ctrl alone with C, X, V is the
// caller's.
StaffingKey StaffingKeyDown(grid::Grid& g, TypedCell& typed, int key);

}  // namespace conditions
