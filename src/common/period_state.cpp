#include "common/period_state.h"

#include <memory>

#include "common/vb_math.h"

namespace model {

namespace {
// Large arrays: kept on the heap, created once.
std::unique_ptr<PeriodState>& instance() {
  static std::unique_ptr<PeriodState> s = std::make_unique<PeriodState>();
  return s;
}
}  // namespace

PeriodState& detail::createPeriod() { return *instance(); }

// Assigned in place so that references to the state stay valid.
void resetPeriod() { *instance() = PeriodState(); }

PeriodKey CurrentPeriodKey() {
  const PeriodState& p = period();
  PeriodKey key{p.RosterYear, p.RosterMonth, p.PeriodStartDay, p.Day_Cnt, {}};
  for (int m = 1; m <= p.Member_Cnt; ++m)
    key.memberIds.push_back(vb::CLng(p.MemberList.get(m, membercol::Id).toDouble()));
  return key;
}

}  // namespace model
