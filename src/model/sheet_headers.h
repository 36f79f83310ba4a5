#pragma once
// The date headers of the roster-shaped grids (date, weekday, lunar day and
// rokuyō of every day, coloured by weekday and day class), the period
// captions of the roster window, the previous-shift column "前勤務" of the
// roster grid and the previous-period grid, newest day in the last column.

#include <QString>
#include <cstdint>
#include <vector>

#include "common/grid.h"

namespace model {

// The texts of the roster window's labels 基準開始年月 and 作成開始日.
struct PeriodCaptions {
  QString yearMonth;     // "2024年4月"
  QString makeStartDay;  // "21"
};

// Writes the date header of flxSheet and the lunar month label ("旧暦" and
// the two month digits of the period's first day, "月") at (2, 1); returns
// the labels' captions from T_PrimeData.
PeriodCaptions ShowPeriodCaption();

// Header rows (days across) or columns (days down) for days 1 .. 31 of the
// period, after reloading the day classes: date in FormatDay, weekday,
// and with lunar rows the lunar day and rokuyō. Days past Day_Cnt are
// emptied; a date row only header writes row 0 alone.
void BuildDateHeader(grid::Grid& g, bool daysDown, bool lunarRows, bool dateRowOnly);

// The "前勤務" column of flxSheet: each member's last shift of the previous
// period when the previous period is used, else an empty cell.
void PaintPreviousShiftColumn();

// Reloads the previous period's roster and fills flxPast10 with its dates,
// weekdays and, when the previous period is used, its shifts; with keep
// layout only the contents are rewritten and edits not yet written go (the
// undo and the read-back after a write). A rebuild of the layout, for other
// members or another period, puts each such edit back on its member and
// date where the grid still shows them, over the day as it was stored when
// the edit was typed.
void FillPreviousPeriod(bool keepLayout);

// An entry typed into flxPast10 and not yet written: a cell that shows
// another text and another shift than it was filled with (a text that only
// follows a renamed type is none). Its member by the ID it was filled under
// and by the ID it has now (0 when gone, or when its ID cannot be
// followed); its date; the shift it was filled with, the one stored when it
// was typed (in the numbers of now); the text shown.
struct PrevEdit {
  long filledId;
  long memberId;
  double date;
  int32_t filledShift;
  QString text;
};
// The entries of flxPast10 (`past`), against what it was last filled with:
// member by member, each oldest day first.
std::vector<PrevEdit> PrevPeriodEdits(const grid::Grid& past);
// "Id：yyyy/mm/dd : ", how the boxes of previous-period days name a member's
// day.
QString PrevDayLead(long memberId, double date);

// Colour number of a day in the headers: 44 Sunday, 22 Saturday, else 0.
int WeekdayColorNo(double dateSerial);

}  // namespace model
