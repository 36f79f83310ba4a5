#pragma once
// Whether one member may take one shift on one day: the cell rules in
// their fixed order and the rules they share with the swap judge and the
// adjustment passes. Every rule reads the period state and the prepared
// rule tables; none changes the roster or the sums (the required-sequence
// trial restores what it writes).
//
// Members are rows 1 .. Member_Cnt, days 1 .. Day_Cnt, shifts shift numbers.

#include <QString>
#include <cstdint>

namespace generator {

// "" when allowed; "(shift:abbr)" and the reservation mark for a filled
// cell; else "不可:" and the reason of the first rule that refuses. With
// noLimit 0 the working-time limits are asked first; chainMode 0 also
// checks the work run that a required sequence makes.
QString ChkAssignable(int member, int32_t shiftNo, int day, int chainMode, int noLimit);
// Whether a day off may become the shift: 0, or -1 with the reason of the
// first refusal. A reserved cell (a chain's and a kept entry's too) never
// may.
int ChkAssignableManual(int32_t shiftNo, int day, int member, int dayLimit, QString& reason);
// "出勤時間オーバー", "出勤日数オーバー" or "" (delta: days about to be added).
QString ChkWorkLimit(int32_t shiftNo, int member, int day, int delta);
// The hours added to the member's would take them past their planned total
// working time (a member without one has no limit). ChkWorkLimit asks it
// only while the work days are not adjusted.
bool ExceedsPlanHours(int member, float hours);
// ChkWorkLimit(shiftNo, member, day, 0) refuses, read from the work cells
// kept with the sums while they are current: the swap judge asks this of
// every exchange.
bool WorkLimitExceeded(int32_t shiftNo, int member);
// -1 when the week holding the day has too many work days (WeekLimitNote
// then tells which).
int ChkWeekLimit(int member, int day);
// -1 when the work run is over MaxWorkRun (one day over may pass, see
// FazyWorkRun).
int ChkWorkRun(int run, int member);
// ChkWorkRun refuses the work run through the day (the day counted as work).
bool WorkRunTooLong(int member, int day);
// -1 when the nearest other cell of the shift is closer than its 間隔.
int ChkShiftInterval(int32_t shiftNo, int member, int day);
// True when b may not follow a; a negative number stops the run.
bool IsNextDayNG(int32_t a, int32_t b);
// 1 when some work shift type may follow the shift.
int HasNextDayWork(int32_t shiftNo);

}  // namespace generator
