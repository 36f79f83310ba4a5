#include "common/period_state.h"

#include <memory>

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

}  // namespace model
