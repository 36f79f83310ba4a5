#pragma once
// The three grids of the sequence rules as plain grid data: the
// next-day-forbidden matrix (T_DayBefore_Table, NextDayNG), the forbidden
// sequences (T_KinsiPattern) and the required sequences (T_HissuPattern).
// Set-up, load, checks and writes; no widgets.

#include <QString>

#include "common/grid.h"
#include "conditions/shift_type_grid.h"

namespace conditions {

// The text of a marked matrix cell (the multiplication sign).
inline const QString kNgMark = QStringLiteral("×");
// Colour numbers of a marked and an unmarked matrix cell after a toggle.
constexpr int kNgMarkColorNo = 12;
constexpr int kNgClearColorNo = 15;

constexpr int kKinsiRows = 100;
constexpr int kKinsiSteps = 7;
constexpr int kKinsiGrpCol = 8;
constexpr int kHissuRows = 31;
constexpr int kHissuGrpCol = 3;

// "01 日  日勤": number, abbreviation padded to 3 CP932 units, name.
QString NextDayRowHeader(int shiftNo, const QString& abbr, const QString& name);

// NextDayNG emptied and read from T_DayBefore_Table; returns 0.
int LoadNextDayTable();
// NextDayNG of the shift types in the matrix rebuilt from its marks.
void GridToNextDayMasks(const grid::Grid& g);
// NextDayNG loaded and the matrix laid out for the shift types of ShiftTable.
void SetUpNextDayGrid(grid::Grid& g);
// The current cell marked or cleared by turns; the masks follow.
void ToggleNextDayCell(grid::Grid& g);
// The current cell's background after a paste: marked or not.
void RecolorNextDayCell(grid::Grid& g);

void SetUpKinsiGrid(grid::Grid& g);
void LoadKinsiPatterns(grid::Grid& g);
void SetUpHissuGrid(grid::Grid& g);
void LoadHissuPatterns(grid::Grid& g);
// 連続必須休日スキップ; false when it cannot be read.
bool LoadSkipHoliday();

// A forbidden step that is not "*", "-" or a current abbreviation ("Err" of
// a shift type gone, pasted text) would be stored as a day off: refused.
GridRefusal CheckKinsiGrid(const grid::Grid& g);
// A required rule with one step empty, or a step that names no current
// shift type, would stop every creation run: refused.
GridRefusal CheckHissuGrid(const grid::Grid& g);

// The tool tip of a rule grid's column; "" for none.
QString RuleGridTip(bool required, int col);

// Writes in the caller's transaction; false on a database error.
bool WriteNextDayTable(const grid::Grid& g);
bool WriteKinsiPatterns(const grid::Grid& g);
bool WriteHissuPatterns(const grid::Grid& g, bool skipHoliday);

// Each alone in one transaction (a savepoint in a caller's): 0 stored, -1
// failed with the error shown and the table unchanged.
int SaveNextDayTable(grid::Grid& g);
int SaveKinsiPatterns(const grid::Grid& g);
int SaveHissuPatterns(const grid::Grid& g, bool skipHoliday);

}  // namespace conditions
