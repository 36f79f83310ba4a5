#pragma once
// The evaluation value: a weighted sum of how unevenly the roster spreads
// each shift type, holiday work and isolated one-day runs over the members;
// lower is better. Every component recounts the roster; the deviation
// components give Empty when there are no members or no shift types, which
// reads as 0 wherever it is added or multiplied.

#include <QString>
#include <array>
#include <cstdint>

#include "common/period_state.h"
#include "common/variant.h"
#include "generator/evaluation_math.h"

namespace generator {

// A tally per member (rows 0 .. 151) and column (shift number, display row
// or weekday).
using EvalTable = std::array<std::array<float, evalmath::kCols>, model::kMaxMember + 1>;

// Population standard deviation of column c over members 1 .. n.
float StdDevOverMembers(int n, const EvalTable& a, int c);
// Work cells of days 1 .. Day_Cnt per member and shift number, the total
// in column 32; the table is emptied first.
void CountShiftsPerMember(EvalTable& counts);

// q <= 0: every shift type; otherwise that shift number alone (still
// divided by the number of shift types).
vb::Variant ShiftDevNow(int32_t q);
// The same with the past totals added while UsePastTotal is on.
vb::Variant ShiftDevTotal(int32_t q);
vb::Variant PriorityDevNow();
vb::Variant PriorityDevTotal();
vb::Variant HolidayDevNow();
vb::Variant HolidayDevTotal();
vb::Variant RestWeekdayDevNow();
// kind "勤務": one-day work runs; any other text: one-day rest runs.
int16_t SingleRunCount(const QString& kind);
vb::Variant SingleRunSpread(const QString& kind);

// The value; also stores each member's missing planned work days in
// Member_Sum(m, 33).
float CalcEvaluation();

}  // namespace generator
