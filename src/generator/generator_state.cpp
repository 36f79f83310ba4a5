#include "generator/generator_state.h"

namespace generator {

GeneratorState& state() {
  static GeneratorState s;
  return s;
}

void reset() { state() = GeneratorState(); }

}  // namespace generator
