#pragma once
// The period arrays the generator works on: sized and cleared before a
// load, the per-member sums kept in step with single cell changes, and the
// exchange of two members' cells on one day.
//
// The sums count every cell that holds a value other than 0 (a day off is
// no shift given): Member_Sum per shift number (rest types included) and in
// the total column, WorkDays by 区分, Member_Sum_K on days of a class other
// than 0 and MemberHours, the last three for work shifts only. 200 ("??")
// and 999 ("*") are no shift type: they count in the total column alone.

#include <QString>
#include <cstdint>
#include <vector>

#include "common/variant.h"

namespace generator {

// The total column of Member_Sum.
constexpr int kSumTotalCol = 32;

// Empties the roster, the previous period, the requirements, the day
// classes, the weekday sets, the generator's member array and every sum;
// LoadPeriodArrays (shell_services.h) loads them again.
void InitWorkArrays();
// Empties every per-member sum, the past holiday tallies included.
void InitSumArrays();
// Empties Member_Sum, WorkDays, Member_Sum_K (with its past part) and
// MemberHours. The roster is not recounted, so the sums are marked stale.
void ResizeSumArrays();

// Applies one cell change (+1 or -1) of member row m, shift, day to the sums.
void UpdateMemberSum(int member, int32_t shift, int day, int delta);
// Rebuilds one member's sums from the roster on top of the past part of
// Member_Sum_K; a row beyond Member_Cnt gets empty sums. Columns 33 .. 35 of
// Member_Sum belong to other writers and stay.
void RecountMemberSums(int member);

// Exchanges Time_Table(a, day) and Time_Table(b, day); the sums afterwards
// are those that CalcMemberSum rebuilds. O(1) while the sums are current;
// stale sums are rebuilt in full.
void SwapCell(int memberA, int memberB, int day);

// PrevTimeTable emptied and refilled with the 31 stored days before the
// period; a read that fails raises and leaves it as it was.
void LoadPrevPeriod();

// SQL text with one placeholder and the value bound to it.
struct BoundSql {
  QString sql;
  std::vector<vb::Variant> params;
};
// The Ids and group number of the members whose main group is the group.
BoundSql GetGrpMemberSql(int32_t groupNo);

}  // namespace generator
