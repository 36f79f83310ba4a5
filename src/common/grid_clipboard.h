#pragma once
// Copy and paste of a rectangular block of grid texts as tab-separated
// lines, so that blocks move between grids and to and from a spreadsheet.
// Only texts change; callers refresh colours and their own data afterwards.

#include <QString>

namespace grid {
class Grid;
}

namespace common {

// Puts the selected block (fixed cells included when selected) on the
// clipboard: rows joined with CR LF, cells with Tab, nothing after the last.
void GridCopy(const grid::Grid& g);

// Writes the clipboard's block from the current cell on; when the selection
// is a whole multiple of the block, the block is repeated to fill it. With a
// filter text only clipboard cells that are empty or equal to it are
// written; at most `maxCols` cells of each line are used. Row 0 and column 0
// are never written, cells past the grid are dropped.
void GridPaste(grid::Grid& g, const QString& filterText, int maxCols);

}  // namespace common
