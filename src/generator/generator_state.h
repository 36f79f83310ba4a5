#pragma once
// Program-wide values of the roster generator that other layers read.

#include <array>
#include <cstdint>

#include "model/period_state.h"

namespace generator {

struct GeneratorState {
  long RunCount = 0;   // finished attempts of the current creation run
  int AllSecured = 0;  // -1: every requirement is staffed (an analysis assumes so)
  int MakeState = 0;   // the stage of the current creation attempt; 0 = none
  // A per-member work array of the generator, sized with the period arrays.
  std::array<int16_t, model::kMaxMember + 1> MemberOrder{};
};

GeneratorState& state();
// Back to a fresh state (tests).
void resetState();

}  // namespace generator
