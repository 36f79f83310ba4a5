#pragma once
// Routines that work on any grid: clearing and whitening the cells from a
// day column on, colouring cells from an abbreviation or a shift number,
// framed colour boxes as cell pictures, sizes and the grid as text. Columns
// given "from 1" count from the first non-fixed column.

#include <QString>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "common/grid.h"

namespace common {

// Writes a cell's text with the shift number it reads back as, so that a
// tally need not parse it. A shift type's number is kept also where no type
// has it (a stored day of a deleted type, shown as "Err"), so that the cell
// is read and stored back with it; another number that the text does not
// name (100, -1) leaves the number to be read from the text.
void SetCellShiftText(grid::Grid& g, int row, int col, const QString& text, int32_t shiftNo);

// Shift types are about to be loaded again: every non-fixed cell keeps the
// number it holds, or the shift type its text names under the types still
// loaded (any other text is read again after).
void PinShiftNumbers(grid::Grid& g);
// The shift types are stored with new numbers: a cell pinned to a type
// that was given another number is pinned to that number (`moves`: old
// number to new; a type that went to kInvalidShift where no stored day
// keeps its number, else to itself).
using ShiftMoves = std::map<int32_t, int32_t>;
void MovePinnedShifts(grid::Grid& g, const ShiftMoves& moves);
// The shift types were loaded again: a cell pinned to a shift type shows
// that type's abbreviation now, so a renamed type keeps its cells. A cell
// pinned to a number that no type has (a deleted type's day) keeps its
// text and number and counts as no shift type, unless the number is one
// of `gone` (types that this load lost, whose number nothing keeps): then
// it is pinned to kInvalidShift, keeps its text and reads as no shift
// type, at every later load too, whichever type takes its abbreviation or
// number, until it is written again; the roster's store asks about such
// cells before it keeps a day off. Every other cell is read from its text
// again.
void ShowPinnedShifts(grid::Grid& g, const std::set<int32_t>& gone);

// Empties the non-fixed cells from that column on: no text, white, default
// text colour. The current cell returns to (0, 0).
void ClearGrid(grid::Grid& g, int firstCol);
// As ClearGrid, but only RestMark texts are removed; other texts stay.
void ClearDayOffMarks(grid::Grid& g, int firstCol);

// Makes (row, col) current and colours it by the abbreviation's colour
// number; the text stays.
void PaintCellByText(const QString& abbr, int row, int col, grid::Grid& g);
// Makes (row, col) current, writes the text of the shift number (RestMark
// for 0, nothing for -1) and colours the cell; -1 keeps the default colours.
void PaintCellByShift(grid::Grid& g, int row, int col, int32_t shiftNo);
// Repaints the selected block from its own texts, whichever way it was
// dragged. A block outside the grid is reported in a message box.
void RepaintSelection(grid::Grid& g);

// Sums of the shown row heights and column widths, twips.
float GridTotalHeight(const grid::Grid& g);
float GridTotalWidth(const grid::Grid& g);

// Every non-fixed cell framed in the colour number, line width 3.
void GridDrawPictures(grid::Grid& g, int frameColorNo);
// The current cell as a box in the colour of its abbreviation, framed in
// the colour number; an empty cell or frame colour 0 gets no picture, only
// the back colour of its abbreviation.
void DrawCellPicture(grid::Grid& g, int frameColorNo, int lineWidth);
// (row, col) becomes current and gets the text colour and a box filled and
// framed in the given colour values.
void DrawCellPictureAt(grid::Grid& g, int row, int col, int32_t fillColor, int32_t foreColor,
                       int32_t frameColor, int lineWidth);
// Removes the picture of every cell, fixed ones included.
void GridClearPictures(grid::Grid& g);

// Every cell of every grid in order, each followed by a TAB, CR LF after
// each row.
QString GridArrayToText(const std::vector<const grid::Grid*>& grids);

}  // namespace common
