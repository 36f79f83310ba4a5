#pragma once
// Moves the roster between Time_Table and the roster grid cell by cell:
// member m, day d is grid row FixedRows + m - 1, column FixedCols + d - 1,
// both read from the grid at each use. A cell written with its shift number
// keeps the number beside the text, so readers need not parse the text.

#include <QString>
#include <cstdint>
#include <functional>

#include "common/grid.h"
#include "common/variant.h"

namespace model {

// What a recounting write runs after the text has changed: the tally of the
// period and the counts of the day. Installed by the tallies; none = nothing.
using SheetRecount = std::function<void(int day)>;
void SetSheetRecount(SheetRecount recount);

// Writes the roster cell's text (with the shift number it stands for, when
// the caller knows it); with recount, the tallies follow.
void SetSheetText(int member, int day, const QString& text, bool recount,
                  int32_t shiftNo = grid::kNoShift);
// The cell text; Empty for a member beyond the grid's last row.
vb::Variant GetSheetText(int member, int day);
// The shift number the cell reads back as (0 beyond the grid's last row).
int32_t GetSheetShift(int member, int day);

// One member's shift on one day: the sums count it once (nothing is taken
// back for the cell's old value), the text is written and recounted, then
// Time_Table takes the number; with paint the cell is coloured.
void SetShift(int member, int day, int32_t shiftNo, bool paint);

// Repaints every roster cell from its own text, thawing after each member.
void 勤務色設定();
// RestMark in the day-off colours into every roster cell whose Time_Table
// value is 0; other cells stay.
void 休み色設定();
// Freezes (false) or thaws (true) the roster, allocation and tally grids,
// then lets pending events run.
void SetSheetRedraw(bool redraw);
// The roster's current cell: "row" the member, "col" the day, "dt" the text
// (any case); Empty for any other kind.
vb::Variant GetSheetPos(const QString& kind);
// Clears the roster and allocation grids from the day on, the whole period
// tally, and the roster's cell pictures. Cleared from the first day on, the
// roster holds nothing left to store: it is no longer unsaved, and its days
// are the loaded period's; what it read of the file's stored days is
// forgotten when that was another period or another file.
void ClearRosterGrids(int firstDay);

// Rebuilds Time_Table (every other day cleared) for days fromDay .. toDay
// of every member from the roster grid's texts and, unless noSums, the
// sums from zero. fromDay -1 does nothing; toDay 0 means Day_Cnt and is
// written back.
void ReadTimeTable(int fromDay, int& toDay, bool noSums);
// Days fromDay .. Day_Cnt of the roster and the grid: the reserved shift,
// or a day off and an empty cell; with keepEntries only the empty cells of
// the grid take their reserved shift, and every entry stays. The sums are
// not touched.
void ApplyReservedToSheet(int fromDay, bool keepEntries = false);
// The grid cells of two members on one day from their Time_Table shifts.
void DspPairCells(int memberA, int memberB, int day);

}  // namespace model
