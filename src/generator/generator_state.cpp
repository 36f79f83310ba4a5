#include "generator/generator_state.h"

namespace generator {

GeneratorState& state() {
  static GeneratorState s;
  return s;
}

void resetState() { state() = GeneratorState(); }

}  // namespace generator
