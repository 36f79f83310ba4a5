/*
 * Tallies the days that stored conditions pin as rest, per member or per day. Both counts share
 * one walk, which reloads the conditions into the period state and passes each member-day to a
 * callback that only increments a counter.
 */
#include "model/fixed_rest.h"

#include <algorithm>
#include <functional>

#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/shift_mask.h"
#include "model/condition_loaders.h"
#include "model/master_loaders.h"

namespace model {

namespace {

// Reloads the conditions, then calls `count` for every member row and day.
void forEachMemberDay(const std::function<void(int member, int day, bool fixed)>& count) {
  PeriodState& p = period();
  ReadMembers();
  ReadUnavailableShifts();
  ReadReservedShifts(p.StartDayIdx);
  // One shift type left available makes the masks differ, so the day is fixed only if a rest is
  // reserved.
  const int32_t all = common::GetAllShiftRowMask();
  for (int j = 1; j <= p.Day_Cnt; ++j) {
    for (int i = 1; i <= p.Member_Cnt2 && i <= kMaxMember; ++i) {
      const int32_t reserved = p.ReserveTable.get(i, j);
      count(i, j,
            p.UnavailTable.get(i, j) == all || (reserved > 0 && common::IsRestShift(reserved)));
    }
  }
}

// Element 0 = the sum of the elements 1 .. n.
double total(std::vector<vb::Variant>& counts, int n) {
  // Starts at element 1, so the slot that receives the total never enters it.
  double sum = 0;
  for (int k = 1; k <= n; ++k) sum += counts[k].toDouble();
  counts[0] = sum;
  return sum;
}

}  // namespace

double CountFixedRestByMember(std::vector<vb::Variant>& counts) {
  const PeriodState& p = period();
  const int n = p.Member_Cnt2;
  counts.assign(n + 2, vb::Variant());
  std::vector<int> days(n + 1, 0);
  forEachMemberDay([&](int i, int, bool fixed) {
    if (fixed) ++days[i];
  });
  // The planned days off act as a floor: 3 fixed days with 5 planned give 5, while 6 fixed with 5
  // planned stay 6.
  for (int i = 1; i <= n; ++i)
    counts[i] = std::max<double>(days[i], p.MemberList.get(i, membercol::予定休み数).toDouble());
  return total(counts, n);
}

double CountFixedRestByDay(std::vector<vb::Variant>& counts) {
  const PeriodState& p = period();
  counts.assign(p.Day_Cnt + 2, vb::Variant());
  std::vector<int> members(p.Day_Cnt + 1, 0);
  forEachMemberDay([&](int, int j, bool fixed) {
    if (fixed) ++members[j];
  });
  for (int j = 1; j <= p.Day_Cnt; ++j) counts[j] = members[j];
  return total(counts, p.Day_Cnt);
}

}  // namespace model
