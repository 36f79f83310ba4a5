#pragma once
// The grids of the roster window: the roster, the allocation counts and the
// tallies. They live here, beside the period, so that the loaders, the
// generator and tests use them without a window; the roster window shows
// these same grids.

#include "common/grid.h"

namespace model {

struct SheetGrids {
  grid::Grid flxSheet{5, 34, 4, 3};     // the roster
  grid::Grid flxAllocate{4, 34, 1, 3};  // counts per shift row and day
  grid::Grid flxSummary{5, 7, 4, 2};    // this period's tallies
  grid::Grid flxSumPast{5, 5, 4, 2};
  grid::Grid flxSumTotal{5, 4, 4, 2};
  grid::Grid flxPast10{5, 3, 4, 2};  // the previous period's last days
};

SheetGrids& sheets();
// Fresh grids (tests).
void resetSheets();

// Lays out the roster, allocation and period tally grids for the loaded
// members and shift types, with their headers; the lunar rows (2 and 3) of
// the roster are hidden unless lunarRows.
void LayoutSheetGrids(bool lunarRows);

}  // namespace model
