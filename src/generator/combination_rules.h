#pragma once
// Member combinations: the weekday-set letters of the conditions, the
// forbidding combinations for one candidate and for a whole day, the
// requiring combinations of a day, and the two helpers of the day staffing
// that count and pick members of a requiring combination.

#include <QString>
#include <cstdint>
#include <vector>

namespace generator {

// True when the condition letter applies to the day: always with use 0,
// for " ", "" and "0"; "平" on working days, "休" on other days, "A" .. "H"
// on the weekdays of that set.
bool ChkDayClass(int day, const QString& letter, int32_t use);
// -1 when giving the shift to the member completes a forbidding
// combination (an effort-only one in the last try allows and ends the scan).
int ChkCombNg(int member, int32_t shiftNo, int day);
// -1 when a forbidding combination holds on the day.
int ChkCombNgDay(int day);
// True (-1) when every requiring combination of the day is met; at the
// first unmet one False and the text "record,shift,head count,effort,held".
int ChkHissuCombo(int day, QString& text);
// Entries 1 .. n of the list (member rows) holding the shift on the day.
int CountListOnShift(int day, int32_t shiftNo, const std::vector<int>& list, int n);
// The listed member (entries 1 .. n) best placed to cover the shift, or -1;
// refusals of the cell rules are appended to the report.
int PickMustMember(int day, int32_t shiftNo, const std::vector<int>& list, int n, QString& report);

}  // namespace generator
