#pragma once
// The judging script's answer for one candidate cell, as the cell rules and
// the swap judge ask it: "" allows the cell, any other text refuses it.

#include <QString>
#include <cstdint>

#include "common/variant.h"
#include "script/script_builtin.h"

namespace script {

// Runs the stored script's judging function for the cell (member row, day
// of the period, shift number) when useFlag is not 0 and a language and a
// function are set. "" = allowed; "スクリプトによる制限" for the answers -1
// and -1001; "##Cancel##" for -9 and "##Error##" for a failing script, both
// with StopFlag -1. rawResult (when given) receives the script's answer as
// text; a non-empty convText receives the converted script that ran.
QString RunUserScript(int32_t useFlag, int32_t memberRow, int day, int32_t shiftNo,
                      vb::Variant* rawResult, QString& convText);

// Converts and runs `script` on the module's engine for the cell: the
// answer as text, or "##Error##" after the error report. A non-empty
// convText receives the converted script.
QString RunScriptCode(const QString& funcName, const QString& lang, const QString& script,
                      const BuiltinCell& cell, QString& convText);

// The converted script of the last consultation.
QString lastConvertedScript();

}  // namespace script
