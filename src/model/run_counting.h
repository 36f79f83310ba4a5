#pragma once
// Runs of work and rest, week totals, shift patterns and day counts of one
// member over the roster of the period, reaching back into the previous
// period where a counter says so. They read the period state only (the
// generator calls them in its innermost loops); CalcMemberSum alone writes,
// and only the per-member sums.
//
// Members are member rows 1 .. Member_Cnt (CountPatternMatches takes an Id).
// A cell is rest when IsRestShift holds for it: 0, a rest type, and every
// number that is no shift type (100, 200, 999, -1). Backward walks continue
// into PrevTimeTable only with UseInitValue on and only when they went past
// day 1; they never read Time_Table day 0. A member or day outside the
// roster arrays (members 0..151, days 0..32) raises error 9.

#include <QString>
#include <cstdint>
#include <vector>

#include "common/variant.h"

namespace model {

// The rest run through the day, the day itself counted whatever it holds.
int GetRestRunLength(int member, int day);
// 1 + the rest (work) days directly before the day.
int GetRestRunBefore(int member, int day);
int GetWorkRunBefore(int member, int day);
// With the candidate on the day: the run of `shift` (shift > 0) or of work
// (shift <= 0) through the day. For a shift, the matching days around the
// day plus 1 when the candidate is that shift; for work, 0 when the
// candidate is a rest type (-1 counts as work).
int GetShiftRunLength(int member, int day, int candidate, int shift);
// The days directly before the day that hold the shift; 0 for shift 0.
int CountSameShiftBefore(int member, int day, int shift);
// Days from the next day up to and including the next rest day.
int GetDaysToNextRest(int member, int day);
// Days directly after the day reserved with a rest type other than 0.
int CountReservedRestAfter(int member, int day);
// Rest runs starting in the period: all (length 0) or those of one length,
// the first measured into the previous period.
int CountRestRuns(int length, int member);
// Finished runs of work or rest (kind "休み") from the seed day on whose
// length is at least `minimum` or equals `length`; the run still open after
// `last` is not counted.
int CountRunsByLength(int member, const QString& kind, int length, int start, int last,
                      int minimum);
// CountRunsByLength over all members with minimum 31; last 0 = Day_Cnt.
long SumRunsByLength(const QString& kind, int length, int start, int last);
// Day index of the first day of the week holding the day (0 or below for a
// week beginning in the previous period). Week start 1 = Sunday; 0 reads as 1.
int GetWeekStartDay(int day, int weekStart);
// Work days (of one shift, or all for shift 0) in the day's week, the
// previous period read whatever UseInitValue says. The day itself counts by
// its content with ownDay -1; otherwise as a work day when shift is 0.
int GetWeekWorkDays(int member, int day, int weekStart, int shift, int ownDay);
// Non-overlapping occurrences of the pattern in the previous period's last
// 10 days and the period with the candidate on the day; -1 for an Id not on
// the roster or an empty pattern.
int CountPatternMatches(int32_t memberId, int day, int candidate,
                        const std::vector<vb::Variant>& pattern);
// Members holding the shift on the day, of the group numbered by the text
// when it is not "".
int CountShiftOnDay(int day, const QString& group, int shift);
// Work days of the period.
int CountWorkDays(int member);
// Rebuilds the per-member sums from the roster as the sums upkeep keeps
// them, on top of the past values.
void CalcMemberSum();
// Days on which members a and b both hold shift s; on the candidate day
// (-1 = none) the candidate member's cell counts as the candidate shift.
int CntComboDays(int32_t s, int a, int b, int candidateDay, int candidateMember,
                 int32_t candidateShift);

}  // namespace model
