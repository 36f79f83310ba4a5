#pragma once
// Copy and paste of a rectangular block of grid texts as tab-separated
// lines, so that blocks move between grids and to and from a spreadsheet.
// Only texts change; callers refresh colours and their own data afterwards.

#include <QString>
#include <algorithm>

namespace grid {
class Grid;
}

namespace common {

// Puts the selected block (fixed cells included when selected) on the
// clipboard: rows joined with CR LF, cells with Tab, nothing after the last.
void GridCopy(const grid::Grid& g);

// The rows and columns that a paste wrote to; empty when it wrote nothing.
struct PastedBlock {
  int top = 0, left = 0, bottom = -1, right = -1;
  bool empty() const { return bottom < top; }
  void add(int row, int col) {
    if (empty()) {
      top = bottom = row;
      left = right = col;
      return;
    }
    top = std::min(top, row), bottom = std::max(bottom, row);
    left = std::min(left, col), right = std::max(right, col);
  }
};

// Writes the clipboard's block, read by tabRows, from the selection's top
// left cell on (the current cell when nothing more is selected), each cell
// as its oneLine text: the grids' texts are stored in lines of tabbed
// fields. When the selection is a whole multiple of the block, the block is
// repeated to fill it, whichever way the selection was dragged. With a
// filter text only clipboard cells that are empty or equal to it are
// written; at most `maxCols` cells of each line are used. Row 0 and column
// 0 are never written, cells past the grid are dropped. The selection stays
// as it was.
PastedBlock GridPaste(grid::Grid& g, const QString& filterText, int maxCols);

}  // namespace common
