#pragma once
// The settings that name shift types by their abbreviations: the lines of
// 個人条件_勤務回数下限 (the first field of each, up to the first line
// without one, as the loaders read them) and 優先勤務略称. A store of the
// shift types takes them along as a reload takes the roster's cells
// (common/grid_routines.h): each abbreviation is pinned to the number it
// names before the types are written, and names that number's type after.

#include <QString>

#include "common/grid.h"
#include "common/grid_routines.h"

namespace model {

struct PinnedShiftAbbrs {
  QString minCounts;  // 個人条件_勤務回数下限, as stored
  QString priority;   // 優先勤務略称, as stored
  // One row per abbreviation: the lines' first fields, then 優先勤務略称.
  grid::Grid cells{0, 1, 0, 0};
};

// The settings as stored, each abbreviation pinned under the shift types as
// loaded: the types stored, which a store of the types reads its grids by.
PinnedShiftAbbrs PinStoredShiftAbbrs();
// The types were written as `types`: an abbreviation pinned to a type that
// stays names it as it is written now; one whose type is gone keeps its
// text, which the checks then name as a deleted type's. Writes the settings
// that changed, inside the caller's transaction; false when one could not
// be written.
bool ShowStoredShiftAbbrs(PinnedShiftAbbrs& pinned, const common::ShiftAbbrs& types);

}  // namespace model
