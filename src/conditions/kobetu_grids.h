#pragma once
// The two grids of the individual-conditions page as plain data: the flex
// staffing conditions A, B and C (one text each, seven lines of day fields)
// and the lower limits of shift counts (one text, a line per condition).
// The creation run parses both texts, so they are written byte for byte.

#include <QString>
#include <array>

#include "common/entered_text.h"
#include "common/grid.h"

namespace conditions {

struct TypedCell;

// Flex grid rows; 5 and 6 are hidden and never stored.
constexpr int kFlexRows = 8;
constexpr int kFlexCountRow = 1;
constexpr int kFlexGroupRow = 7;
// The colours of the labels 条件A, 条件B, 条件C and of their grids' headers.
constexpr std::array<long, 3> kFlexColors = {0xC0FFFF, 0xD0FFD0, 0xD0F0FF};

// A day's required count: a whole number of members, which the creation run
// reads as a 16-bit number.
inline constexpr common::NumberRange kFlexCountRange{0, 32767, common::Fraction::Refused};

// Grid `index` (0 .. 2) laid out for the period's days, its cells empty.
void SetUpFlexGrid(grid::Grid& g, int index);
// Line L into row L, field k into day column k; what does not fit is left.
void LoadFlexGrid(grid::Grid& g, const QString& text);
// The stored text of the grid. On the way 0 counts are emptied and group
// numbers put in plain numeric form; false when a count is out of
// kFlexCountRange, a shift number no working shift type or a group number
// no group. `refusedCount` gets the day column of the first such count, 0
// for none.
bool FlexConditionText(grid::Grid& g, QString& text, int* refusedCount = nullptr);
// The name of count cell `col` of condition `index` in a refusal.
QString FlexCountName(const grid::Grid& g, int index, int col);
// Enter, Delete, Backspace and the digits; every key leaves the marker on
// the current cell. True when a cell changed.
bool FlexKeyDown(grid::Grid& g, TypedCell& marker, int key);

// Lower-limit grid columns.
constexpr int kMinAbbrCol = 1;
constexpr int kMinGroupCol = 2;
constexpr int kMinCountCol = 3;

// The header, row 1 numbered and empty.
void SetUpMinKinmuGrid(grid::Grid& g);
// The lines as numbered rows up to the first without an abbreviation, then
// the blank row.
void LoadMinKinmuGrid(grid::Grid& g, const QString& text);
// The first empty column of the row, 0 when the row is complete.
int FirstEmptyCol(const grid::Grid& g, int row);
// A click on the blank last row below a complete one numbers it and adds a
// new blank row; true when it did.
bool AddMinKinmuRow(grid::Grid& g, int clickedRow);
// Where the save stopped: the first empty cell of an incomplete row.
struct MissingCell {
  int row = 0;
  int col = 0;
};
// The stored text of the rows that have an abbreviation, or the first
// empty cell of such a row. Rows emptied on the way are passed over.
bool MinKinmuText(const grid::Grid& g, QString& text, MissingCell& missing);

}  // namespace conditions
