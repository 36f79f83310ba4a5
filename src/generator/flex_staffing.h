#pragma once
// Flex staffing: a number of members each day across up to five listed
// shifts, optionally members of one group only (conditions A, B and C).
// The report of unmet days and the fill that gives listed shifts to members
// whose cell is empty.

#include <QString>
#include <array>
#include <cstdint>

namespace generator {

// Shift fields 1 .. 5 of a day as whole numbers; 0 = blank.
using FlexShiftList = std::array<int32_t, 5>;

// Members holding each listed shift above 0 on the day, summed (a shift
// listed twice counts twice); only members of the group numbered by the
// text when it is not "".
int CountFlexStaffed(int day, const QString& group, const FlexShiftList& shifts);
// The unmet days of every defined condition, "" when all are met; a text
// that is not empty starts with CR LF.
QString GetFlexYoinShort();
// Fills the day's conditions from members whose cell is empty; returns the
// shortfall left (0 = met, negative otherwise). skipSums leaves the sums to
// a later rebuild (they are marked stale).
int AdjFlexDay(int day, bool showInGrid, bool skipSums);
// AdjFlexDay over the whole period in tries; GetFlexYoinShort afterwards,
// "" at once when there is nothing to do.
QString AdjFlexYoin(bool showInGrid);
// 0 when the member's cell is 0, 1 when it holds a listed shift, -1 otherwise.
int FlexCellState(int member, int day, const FlexShiftList& shifts);

}  // namespace generator
