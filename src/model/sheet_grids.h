#pragma once
// The grids of the roster window: the roster, the allocation counts and the
// tallies. They live here, beside the period, so that the loaders, the
// generator and tests use them without a window; the roster window shows
// these same grids.

#include <QString>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "common/data_stamp.h"
#include "common/grid.h"
#include "common/period_state.h"

namespace model {

// What flxPast10 was last filled with: the first day of the period it
// precedes, each member row's Id, the stored shifts (PrevTimeTable as then
// loaded) and the texts the cells were given. A cell that shows another
// text and another shift is an edit not yet written; a text that only
// follows a renamed type, or the shift types of a file opened since, is
// none. The stamp of the data when it was filled tells the member IDs
// changed since (a member's row keeps its entries, another member given the
// old ID takes none) and another file opened since, where an ID names
// another person.
struct PrevPeriodFill {
  double periodStart = 0;
  std::vector<long> memberIds;  // none when the shifts were not shown
  Array2<int32_t, kMaxMember, 31> shifts{};
  Array2<QString, kMaxMember, 31> texts{};
  common::DataStamp read;
};

// The period whose days the roster grid's day cells hold, as they were
// read, made, typed or emptied for it: its first day (a serial) and its
// number of days; 0 before the grid held any.
struct RosterDaysFill {
  double first = 0;
  int days = 0;
  bool operator==(const RosterDaysFill&) const = default;
};

// A member's day of the period of which the file holds no stored row.
inline constexpr int32_t kNoStoredDay = std::numeric_limits<int32_t>::min();

// Stored shifts of the period's days, a row a member: each row's member Id
// and its shift of each day (from 1), kNoStoredDay where the file held none.
// Read for the members on the roster, its rows are theirs in roster order.
struct StoredDays {
  std::vector<long> ids;
  std::vector<std::array<int32_t, kMaxDay + 1>> shifts;
};
// The row of member `id` (on member row `row` of the roster, a hint), -1
// when it has none.
int StoredDaysRow(const StoredDays& days, int row, long id);

// The file's stored days that the roster grid's days were read from (or
// last stored as, or asked about): the stamp then and the days. A stored
// day that differs from what the roster read is one it knows nothing of.
// `shown` is false once a reload emptied the days it showed.
// `indexRebuilds`: the rebuilds of the file's indexes so far then
// (db::IndexRebuilds); one since means the days were read through an index
// that was not what its rows say.
struct StoredDaysRead {
  common::DataStamp at;
  StoredDays days;
  bool shown = true;
  long indexRebuilds = 0;
};

struct SheetGrids {
  grid::Grid flxSheet{5, 34, 4, 3};     // the roster
  grid::Grid flxAllocate{4, 34, 1, 3};  // counts per shift row and day
  grid::Grid flxSummary{5, 7, 4, 2};    // this period's tallies
  grid::Grid flxSumPast{5, 5, 4, 2};
  grid::Grid flxSumTotal{5, 4, 4, 2};
  grid::Grid flxPast10{5, 3, 4, 2};  // the previous period's last days
  // Replaced whole at each fill, never changed in place: a copy of the
  // grids shares it.
  std::shared_ptr<const PrevPeriodFill> past10Fill = std::make_shared<const PrevPeriodFill>();
  RosterDaysFill daysFill;
  // None while the days were never read from the file for their period.
  // Replaced whole, never changed in place: a copy of the grids shares it.
  std::shared_ptr<const StoredDaysRead> daysRead;
};

SheetGrids& sheets();
// Fresh grids (tests).
void resetSheets();
// The period loaded now, as the roster grid's days would be filled for it.
RosterDaysFill LoadedDaysFill();

// What the roster window's option boxes give the grids' layout.
struct SheetLayout {
  bool lunarRows = false;
  float fontSize = 9;  // the size box's value; below 6 counts as 6
};

// Header back colour of every grid.
constexpr long kHeaderBack = 0xF0F0F0;

// Lays out all six grids for the loaded members and shift types: sizes,
// widths (day columns DayColWidth wide, tally columns TallyColWidth), the
// font size, the lunar rows, the header rows and columns with their texts
// and colours. The contents (dates, counts, the previous period) are the
// header and tally routines'.
void LayoutSheetGrids(const SheetLayout& layout);
// The same in the standard font size.
inline void LayoutSheetGrids(bool lunarRows) {
  LayoutSheetGrids(SheetLayout{.lunarRows = lunarRows});
}

// DayColWidth × 1.5 to the whole twip.
long TallyColWidth();
// The larger of 6 and the size box's value.
float SheetFontSize(float boxValue);

// Column 0 the members' Ids in their group colours ("ID" above), column 1
// hidden.
void SetIdToFlx(grid::Grid& g);
// Writes and paints one cell; row or col -1 keeps the current cell, colorNo
// -1 keeps the cell's colours.
void SetFlxCell(grid::Grid& g, const QString& text, int colorNo, int row, int col);
// Empties and repaints the header columns from a row on, and the header rows
// from a column on.
void ResetFixedCols(grid::Grid& g, int firstRow = 0, long backColor = kHeaderBack);
void ResetFixedRows(grid::Grid& g, int firstCol = 0, long backColor = kHeaderBack);
void ResetFixedCells(grid::Grid& g);
// Empties the roster from a day on: from day 2 on only the texts of those
// days (colours stay), otherwise the roster and allocation grids entirely;
// the three tally grids are always cleared, the previous period kept.
void シフト表クリア(int fromDay);

// Columns fromCol .. toCol TallyColWidth wide.
void Flx列幅設定(grid::Grid& g, int fromCol, int toCol);

}  // namespace model
