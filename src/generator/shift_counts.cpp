/*
 * Counts a member's shifts and judges an exchange between two members, taking cells from the
 * period state and limits, groups and flex conditions from the rule tables. The day counts end in
 * CountShiftExceptDay, which scans the period anew, so they reflect the roster at the moment of
 * the call. The exchange tests compare group membership with the cells as they stand.
 */
#include "generator/shift_counts.h"

#include <QStringList>
#include <algorithm>
#include <cassert>

#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/vb_math.h"
#include "generator/rule_tables.h"

namespace generator {

namespace {

// Clamped so that a loop over the days stays within the roster's day range whatever Day_Cnt holds.
int dayCount() { return std::clamp(model::period().Day_Cnt, 0, model::kMaxDay); }

bool holdsFlex(const FlexDay& day, int32_t value) {
  return std::find(day.shifts.begin(), day.shifts.begin() + day.shiftCount, value) !=
         day.shifts.begin() + day.shiftCount;
}

}  // namespace

int GetMinCount(int32_t shiftNo) { return shiftFacts(ruleTables(), shiftNo).minCount; }

int GetMemberMinCount(int32_t shiftNo, int32_t memberId) {
  const RuleTables& t = ruleTables();
  int minimum = shiftFacts(t, shiftNo).minCount;
  const int row = rowOfMemberId(t, memberId);
  // No early exit: a later line overrides an earlier one, even downwards. A type minimum of 2 with
  // matching lines of 3 and then 1 gives 1.
  for (const MinCountLine& line : t.minCountLines)
    if (line.shift == shiftNo && inGroup(t, line.group, row)) minimum = line.minimum;
  return minimum;
}

int CountMemberShift(int member, int32_t shiftNo) {
  return CountShiftExceptDay(member, shiftNo, -1);
}

int CountShiftExceptDay(int member, int32_t shiftNo, int day) {
  const model::PeriodState& p = model::period();
  const int last = dayCount();
  int n = 0;
  for (int d = 1; d <= last; ++d)
    if (d != day && rosterCell(p, member, d) == shiftNo) ++n;
  return n;
}

int ChkMaxCount(int member, int32_t shiftNo, int day) {
  const int upper = shiftFacts(ruleTables(), shiftNo).maxCount;
  // A limit of 0 or below means no limit. With a limit of 4, four other days holding the shift
  // refuse it and three let it pass.
  if (upper <= 0) return 0;
  return CountShiftExceptDay(member, shiftNo, day) >= upper ? -1 : 0;
}

int ReadFlexCond(FlexCondArray& cond, int k) {
  const model::PeriodState& p = model::period();
  if (k == -1) {
    return static_cast<int>(std::count_if(p.FlexCond.begin(), p.FlexCond.end(),
                                          [](const QString& t) { return vb::Val(t) != 0; }));
  }
  // Cleared first, so a short text or a k outside 0 .. 2 leaves blanks, not cells from an earlier
  // call.
  for (auto& field : cond) field.fill(QString());
  if (k < 0 || k > 2) return 7;
  const QStringList lines = p.FlexCond[k].split(QStringLiteral("\r\n"));
  for (int f = 0; f <= std::min<int>(7, lines.size() - 1); ++f) {
    const QStringList cells = lines[f].split(u'\t');
    for (int c = 0; c <= std::min<int>(31, cells.size() - 1); ++c) cond[f][c] = cells[c];
  }
  return 7;
}

int ChkFlexSwap(int day, int a, int b) {
  const model::PeriodState& p = model::period();
  const RuleTables& t = ruleTables();
  if (day < 1 || day > model::kMaxDay) return 0;
  const int32_t cellA = rosterCell(p, a, day), cellB = rosterCell(p, b, day);
  for (const auto& condition : t.flex) {
    const FlexDay& fd = condition[day - 1];
    if (!fd.hasGroup) continue;
    const bool inA = inGroup(t, fd.group, a), inB = inGroup(t, fd.group, b);
    const bool hA = holdsFlex(fd, cellA), hB = holdsFlex(fd, cellB);
    // a is in the group without a flex shift while b, outside it, holds one: the shift has just
    // left the group.
    if (inA && !hA && !inB && hB) return -1;
    if (!inA && hA && inB && !hB) return -1;
  }
  return 0;
}

int HoldsFlexShift(int member, int day, const FlexCondArray& cond) {
  const model::PeriodState& p = model::period();
  if (day < 1 || day > model::kMaxDay) return 0;
  const int32_t value = rosterCell(p, member, day);
  for (int f = 1; f <= 5; ++f) {
    const QString& field = cond[f][day - 1];
    // Blank fields are skipped because they would read as 0 and match an empty cell.
    if (!field.trimmed().isEmpty() && value == vb::FixLong(vb::Val(field))) return -1;
  }
  return 0;
}

int ChkPriorityGrpSwap(int day, int a, int b) {
  const model::PeriodState& p = model::period();
  const RuleTables& t = ruleTables();
  const ShiftFacts& fa = shiftFacts(t, rosterCell(p, a, day));
  const ShiftFacts& fb = shiftFacts(t, rosterCell(p, b, day));
  // fb describes what b holds now, which is the shift a gave away.
  if (fb.hasPriorityGroup && inGroup(t, fb.priorityGroup, a) && !inGroup(t, fb.priorityGroup, b))
    return -1;
  if (fa.hasPriorityGroup && inGroup(t, fa.priorityGroup, b) && !inGroup(t, fa.priorityGroup, a))
    return -1;
  return 0;
}

}  // namespace generator
