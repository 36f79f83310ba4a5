#pragma once
// The state of the judging scripts for the whole run of the program: the
// engine of the current creation run with the script converted for it,
// the watch, and what the last script error reported.

#include <QString>
#include <memory>
#include <vector>

#include "script/script_engine.h"

namespace script {

struct ConvertedScript;

// The values of one consultation's built-in calls, in the order of the
// converted script's call sites; text holds the converted script when the
// consultation converted the text itself.
struct Consultation {
  std::vector<QString> literals;
  std::vector<vb::Variant> values;
  bool textual = false;
  QString text;
};

struct ScriptState {
  // Made at the first consultation and kept until releaseScriptCtl, so that
  // one creation run keeps the code and globals of its consultations.
  std::unique_ptr<Engine> ScriptCtl;
  // The budgets of the engines made for the consultations.
  Limits limits;
  // The stored script as converted for ScriptCtl (once per script text).
  std::shared_ptr<ConvertedScript> converted;
  // The engine code of `converted`, compiled for ScriptCtl.
  std::shared_ptr<const CompiledCode> compiled;
  Consultation consultation;
  // "member Id,day[,shift[,answer]]": the cell whose consultation is shown.
  QString ScriptWatch;
  // -1: show the converted script whenever it answers -1001.
  int ScriptErrStop = 0;
  // Position and code of the last script error; ScriptErrCode "" = no
  // position known.
  int ScriptErrLine = 0;
  int ScriptErrCol = 0;
  QString ScriptErrCode;
  // A failing built-in call of this engine's run has been shown in a box.
  bool builtinFailureShown = false;
};

ScriptState& state();
// Back to the state of program start (tests).
void resetState();
// Drops the engine and what was converted for it: the next consultation
// starts with a new engine.
void releaseScriptCtl();

}  // namespace script
