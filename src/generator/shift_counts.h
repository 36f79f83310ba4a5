#pragma once
// A member's count of a shift and the count limits, days two members share
// a shift, the flex staffing condition texts, and the two exchange tests of
// the swap judge (flex staffing, priority groups). They only read: the
// exchange tests are asked after the two cells were exchanged.
//
// Members are rows 1 .. Member_Cnt; days 1 .. Day_Cnt (day 0, the previous
// period's last day, never counts).

#include <QString>
#include <array>
#include <cstdint>

namespace generator {

// [field 0 .. 7][day index 0 .. 31] of cell texts: field 0 the required
// count, 1 .. 5 shift numbers, 6 a group number, 7 spare; index c is day c + 1.
using FlexCondArray = std::array<std::array<QString, 32>, 8>;

// 回数下限 of the shift type; 0 for a number without a type.
int GetMinCount(int32_t shiftNo);
// GetMinCount, replaced by the last lower-limit line for the shift whose
// group holds the member.
int GetMemberMinCount(int32_t shiftNo, int32_t memberId);
int CountMemberShift(int member, int32_t shiftNo);
// Without the day; day -1 counts every day.
int CountShiftExceptDay(int member, int32_t shiftNo, int day);
// -1 when the member's count (without the day) has reached 回数上限.
int ChkMaxCount(int member, int32_t shiftNo, int day);
// k = -1: the number of defined conditions (the array stays); else fills
// the array from condition k and returns 7.
int ReadFlexCond(FlexCondArray& cond, int k);
// -1 when the exchange of day's cells moved a flex shift of a group-bound
// condition from a group member to a non-member.
int ChkFlexSwap(int day, int a, int b);
// -1 when the member's cell on the day is one of the day's shift fields.
int HoldsFlexShift(int member, int day, const FlexCondArray& cond);
// -1 when the exchange handed a priority group's shift from a member of
// the group to a non-member.
int ChkPriorityGrpSwap(int day, int a, int b);

}  // namespace generator
