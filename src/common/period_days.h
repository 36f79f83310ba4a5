#pragma once
// Period days (day 1 is the first day of the period; later days roll over
// into the next month) and the questions the generator, the judging scripts
// and the condition windows ask of the roster arrays. The queries run for
// every cell decision: they scan at most one period plus 31 days and
// allocate nothing.

#include <QString>

namespace common {

// The date of day d in the format text (for example "mm/dd").
QString FormatPeriodDay(int day, const QString& format);
// 1 = Sunday .. 7 = Saturday.
int GetDayWeekday(int day);
int GetMonthDay(int day);
// The period day 1 .. Day_Cnt with that day of the month (the later one
// when two match); 0 when none.
int GetPeriodDayNo(int monthDay);
// Excluded from the automatic adjustment of work days by AdjExclWeekday:
// its weekday's place, or its eighth place for a working day (class 0).
bool IsAdjustExcludedDay(int day);

// Days 1 .. 31 of Time_Table and the per-member sums of members
// 1 .. Member_Cnt2 to 0; day 0 stays.
void ClearTimeTable();
void ClearPrevTimeTable();

// The nearest non-zero shift before (after) day d; backward it reads at
// most 10 days of the previous period. 0 when none.
int GetNeighborShift(int row, int day, bool forward);
// Days from d to the nearest other day of the member with the same shift,
// either side; 100 when there is none.
int GetSameShiftGap(int row, int shiftNo, int day);
// Members 1 .. Member_Cnt holding the shift on the day.
int CountMembersWithShift(int shiftNo, int day);

}  // namespace common
