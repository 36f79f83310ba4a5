#pragma once
// The grids of four report sheets, laid out and filled from the roster
// grid's texts (unsaved edits included) without their windows: the shift
// list (shift types by days), the by-shift sheet (one shift type, a day a
// row), the by-person calendar and the by-day sheet (one day, a shift type a
// row). The time-band sheet is time_band.h.

#include <QString>
#include <QStringList>

#include "common/grid.h"
#include "common/period_state.h"
#include "common/variant.h"

namespace views {

// The period's days as the date lists show them, "yyyy/mm/dd(aaa)", from its
// first day to the day before the same day of the next month.
QStringList PeriodDateEntries();

// Shift list: 4 header rows (date, weekday, lunar day, rokuyō; the lunar
// rows shown by the setting 旧暦表示), 2 header columns (abbreviation,
// name with times and hours), a row per shift type, a column per day.
void LayoutShiftList(grid::Grid& g);
struct ShiftListOptions {
  QString separator = QStringLiteral("改行");  // "改行" is a line break
  bool lastNameOnly = false;
  QString group = QStringLiteral("*");  // "*" or a group entry (" 1 A班")
};
// Each day cell lists the names on that shift, each followed by the
// separator, "★" before a member whose reserved shift it is.
void BuildShiftList(grid::Grid& g, const ShiftListOptions& options,
                    const model::MemberDayArray& reserved);

// By shift: a row per day (date and weekday in the header columns), the
// names side by side from column 2 with one empty name column after the
// busiest day's.
void LayoutByShift(grid::Grid& g);
void BuildByShift(grid::Grid& g, int shiftNo);

// Calendar: Sunday to Saturday across, four rows a week (date, lunar date
// and rokuyō, holiday and solar term, the member's shift).
void LayoutCalendar(grid::Grid& g);
// Member row m; 0 or less writes the date rows only.
void BuildCalendar(grid::Grid& g, int member);
// The national holiday's name of the date; "" when none or on any error.
QString GetHolidayName(vb::Date date);

// By day: a row per shift type (position, name, abbreviation), the names of
// the day's members side by side from column 3, one empty column after.
void LayoutByDay(grid::Grid& g);
void BuildByDay(grid::Grid& g, int day);

// Debug views of Time_Table and Member_Sum: a row per member row (Id and
// name first), a column per day or per tally column.
void FillTimeTableGrid(grid::Grid& g);
void FillMemberSumGrid(grid::Grid& g);

}  // namespace views
