#pragma once
// Program-wide values of the roster generator that other layers read.

namespace generator {

struct GeneratorState {
  long RunCount = 0;  // finished attempts of the current creation run
};

GeneratorState& state();
void reset();

}  // namespace generator
