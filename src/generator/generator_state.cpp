#include "generator/generator_state.h"

namespace generator {

void resetState() { state() = GeneratorState(); }

}  // namespace generator
