/*
 * Holds the one script state in a function-local static, made at first use; releaseScriptCtl
 * leaves the watch, limits and last error position alone.
 */
#include "script/script_state.h"

#include "script/builtin_conversion.h"

namespace script {

ScriptState& state() {
  static ScriptState s;
  return s;
}

void resetState() { state() = ScriptState(); }

void releaseScriptCtl() {
  ScriptState& s = state();
  s.ScriptCtl.reset();
  s.converted.reset();
  s.compiled.reset();
  s.consultation = Consultation();
  s.builtinFailureShown = false;
}

}  // namespace script
