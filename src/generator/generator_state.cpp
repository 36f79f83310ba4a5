/*
 * Replaces the generator's state with a fresh one and clears the run counters, member order and
 * sum-step marks in the period state.
 */
#include "generator/generator_state.h"

namespace generator {

void resetState() {
  state() = GeneratorState();
  auto& p = model::period();
  p.RunCount = 0;
  p.AllSecured = 0;
  p.MakeState = 0;
  p.TryNo = 0;
  p.MemberOrder.fill(0);
  p.SumStepsRevision = 0;
  p.SumStepsExact = false;
}

}  // namespace generator
