/*
 * Clears the generator's arrays in the shared period state and keeps the per-member sums in step
 * with Time_Table. SwapCell exchanges two cells and then picks the cheapest way to correct sums:
 * adjusting them through UpdateMemberSum, recounting both members, or a full rebuild when
 * SumsStale is set. ResizeSumArrays sets that flag because it empties the sums without looking at
 * the roster.
 */
#include "model/work_arrays.h"

#include <QScopeGuard>
#include <algorithm>
#include <cassert>
#include <cmath>

#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "db/stored_rosters.h"
#include "model/run_counting.h"

namespace generator {

namespace {

// Adjusting a sum and rebuilding it add the same values in another order;
// both give the same Single only while every partial sum is exact, which
// holds for values in steps of 1/64 (half days, quarter hours).
bool inExactSteps(float x) {
  // 7.75 * 64 is 496, a whole number, and passes; 7.1 * 64 is 454.4 and fails. Below 1024 the
  // scaled value stays under 2^16, which leaves a Single's 24 bits room to add 256 such values
  // exactly.
  const float scaled = x * 64;
  return std::fabs(x) < 1024 && scaled == std::trunc(scaled);
}

// One value outside these steps, in any row, turns adjusting off for the whole table.
bool judgeSumSteps() {
  const model::PeriodState& p = model::period();
  const int n = common::ShiftTableCount();
  for (int r = 1; r <= n; ++r) {
    if (!inExactSteps(p.ShiftTable.get(r, model::shiftcol::区分).toSingle()) ||
        !inExactSteps(p.ShiftTable.get(r, model::shiftcol::勤務時間).toSingle()))
      return false;
  }
  return true;
}

// Judged once per change of the shift types: this runs per exchange.
bool sumsAdjustExactly() {
  const uint64_t revision = model::period().ShiftTable.revision();
  if (model::period().SumStepsRevision != revision) {
    model::period().SumStepsExact = judgeSumSteps();
    model::period().SumStepsRevision = revision;
  }
  return model::period().SumStepsExact;
}

// The cells that the sums count: the period's days of the loaded members.
bool counted(int member, int day) {
  // Row 0 and rows past Member_Cnt are valid indexes that SwapCell accepts, but their cells must
  // not enter the sums.
  const model::PeriodState& p = model::period();
  return member >= 1 && member <= p.Member_Cnt && day >= 1 && day <= p.Day_Cnt;
}

void moveCell(int member, int day, int32_t from, int32_t to) {
  if (!counted(member, day)) return;
  if (from != 0) UpdateMemberSum(member, from, day, -1);
  if (to != 0) UpdateMemberSum(member, to, day, 1);
}

}  // namespace

void InitWorkArrays() {
  model::PeriodState& p = model::period();
  p.MemberOrder.fill(0);
  // This marks the sums stale, so the flag can be reset only after it, at the end.
  InitSumArrays();
  p.DayClass.fill(0);
  for (auto& row : p.NeedTable) row.fill(0);
  for (auto& row : p.Time_Table) row.fill(0);
  for (auto& row : p.PrevTimeTable) row.fill(0);
  p.WeekCondTable.redim(8, 7);
  // An empty roster and empty sums agree.
  p.SumsStale = false;
}

void InitSumArrays() {
  model::PeriodState& p = model::period();
  ResizeSumArrays();
  for (auto& row : p.Member_Sum_K_Shift) row.fill(0);
}

void ResizeSumArrays() {
  model::PeriodState& p = model::period();
  for (auto& row : p.Member_Sum) row.fill(0);
  p.WorkDays.fill(0);
  p.Member_Sum_K.fill(0);
  // With the past part gone, a recount starts Member_Sum_K from 0 until that part is loaded again.
  p.Member_Sum_K_Past.fill(0);
  p.MemberHours.fill(0);
  p.WorkCells.fill(0);
  p.SumsStale = true;
}

void UpdateMemberSum(int member, int32_t shift, int day, int delta) {
  model::PeriodState& p = model::period();
  assert(member >= 0 && member <= model::kMaxMember && day >= 0 && day <= model::kMaxDay);
  // Numbers without a shift type have no column of their own.
  if (shift >= 0 && shift <= model::kMaxShift) p.Member_Sum[member][shift] += delta;
  p.Member_Sum[member][kSumTotalCol] += delta;
  const common::ShiftNumberFacts& f = common::shiftNumbers();
  const float kubun = common::shiftKubunIn(f, shift);
  // Rest shifts and types of 区分 0 stop here: they are in Member_Sum already but add no work days,
  // holiday work or hours.
  if (shift == common::kRestShift || kubun == 0) return;
  p.WorkCells[member] += delta;
  p.WorkDays[member] += delta * kubun;
  const int dayClass = p.DayClass[day];
  // Only the sign of the class counts: classes 1 and 2 both add 1, a negative class subtracts 1.
  // Removing a cell with delta -1 reverses either.
  const int sign = (dayClass > 0) - (dayClass < 0);
  p.Member_Sum_K[member] += static_cast<float>(sign * delta);
  p.MemberHours[member] += delta * common::shiftHoursIn(f, shift);
}

void RecountMemberSums(int member) {
  model::PeriodState& p = model::period();
  std::fill_n(p.Member_Sum[member].begin(), kSumTotalCol + 1, 0.0f);
  p.WorkDays[member] = 0;
  p.MemberHours[member] = 0;
  p.WorkCells[member] = 0;
  // Starts from the past part, so the loop below adds this period's days on top of it.
  p.Member_Sum_K[member] = p.Member_Sum_K_Past[member];
  if (member < 1 || member > p.Member_Cnt) return;
  for (int d = 1; d <= p.Day_Cnt; ++d) {
    const int32_t v = p.Time_Table[member][d];
    if (v != 0) UpdateMemberSum(member, v, d, 1);
  }
}

void SwapCell(int memberA, int memberB, int day) {
  model::PeriodState& p = model::period();
  assert(memberA >= 0 && memberA <= model::kMaxMember && memberB >= 0 &&
         memberB <= model::kMaxMember);
  int32_t& cellA = p.Time_Table[memberA][day];
  int32_t& cellB = p.Time_Table[memberB][day];
  const int32_t a = cellA;
  const int32_t b = cellB;
  // The roster is changed first because both kinds of recount below read it.
  cellA = b;
  cellB = a;
  // Tested before the equal case, so stale sums are rebuilt even when the exchange changes
  // nothing.
  if (p.SumsStale) {
    model::CalcMemberSum();
  } else if (a == b) {
    return;
  } else if (!sumsAdjustExactly()) {
    RecountMemberSums(memberA);
    RecountMemberSums(memberB);
  } else {
    // With a = 3 and b = 0, A loses one shift 3 and B gains one; the 0 is skipped on both sides.
    moveCell(memberA, day, a, b);
    moveCell(memberB, day, b, a);
  }
}

void LoadPrevPeriod() {
  model::PeriodState& p = model::period();
  // A read that fails raises, and the previous days stay.
  auto keep = qScopeGuard([&p, kept = p.PrevTimeTable] { p.PrevTimeTable = kept; });
  common::ClearPrevTimeTable();
  db::ReadPrevTimeTable(p.PrevTimeTable, p.RosterYear, p.RosterMonth, p.PeriodStartDay);
  // Reached only when the read has succeeded; an exception before it lets the guard put the copy
  // back.
  keep.dismiss();
}

// The number is bound to the placeholder, not written into the text. The inner join gives no rows
// for a group that T_グループ does not hold.
BoundSql GetGrpMemberSql(int32_t groupNo) {
  return {QStringLiteral("SELECT Q_Member_Scdl.ID, T_グループ.グループNo "
                         "FROM T_グループ INNER JOIN Q_Member_Scdl ON T_グループ.グループNo = "
                         "Q_Member_Scdl.グループNo "
                         "WHERE (((T_グループ.グループNo)=?));"),
          {vb::Variant(groupNo)}};
}

}  // namespace generator
