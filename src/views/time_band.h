#pragma once
// Who is on duty in each half hour of one day: one line per member, 48 slot
// cells from 00:00 to 23:30 holding the slot state, and the head counts
// under them. Read from the roster grid's texts, so unsaved edits count; a
// shift past midnight counts on its own day and, through the previous-day
// column, on the next.

#include <QString>
#include <cstdint>

#include "common/grid.h"
#include "common/variant.h"

namespace views {

// Slot states, written as the slot cell's text.
enum SlotState : int16_t { kOffDuty = 0, kWorking = 1, kOnBreak = 2 };
constexpr int kSlots = 48;
constexpr int kSlotMinutes = 30;
// Colour numbers of the states, back and text alike (the digit is not meant
// to be read on screen, only to travel with copies).
constexpr int kSlotColorNo[] = {15, 41, 18};

// Columns of the member row table TimeBandRow.
namespace bandcol {
enum : int { Id = 0, 氏名, 前日, 勤務, 開始時刻, 終了時刻, count };
}  // namespace bandcol

// The time of day of a value in whole minutes after midnight: the date part
// and the seconds are dropped.
int ToTimeOfDay(const vb::Variant& value);
// Whether the time of day t (minutes) lies in the break; a break with only
// one of its times is none, one across midnight ends on the next day.
bool IsInBreak(int t, const QString& breakStart, const QString& breakEnd);
// A stored value of ShiftTable as text; "" for row 0 or an empty value.
QString GetShiftTimeText(int row, int col);
// The state of the slot that begins at slotTime, for the previous day's and
// the day's shift types (rows of ShiftTable, 0 for none). A slot inside the
// previous day's overnight part takes that shift's verdict.
int16_t IsWorking(const vb::Variant& slotTime, int prevRow, int dayRow);

// The grid's rows, columns, widths and both header rows, with the two total
// labels below the members.
void LayoutTimeBand(grid::Grid& g);
// Rebuilds every member line and total for the period day, members sorted by
// the key that the sort text names ("並び順" and unknown texts keep the
// roster's order). An empty sort text leaves the grid as it was: false.
bool BuildTimeBand(grid::Grid& g, int day, const QString& sortText);

}  // namespace views
