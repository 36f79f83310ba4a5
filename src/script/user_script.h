#pragma once
// The judging script's answer for one candidate cell, as the cell rules and
// the swap judge ask it: "" allows the cell, any other text refuses it.

#include <QString>
#include <cstdint>

#include "common/variant.h"

namespace script {

// The script engine is not wired to the rules yet: every cell is allowed.
// rawResult (when given) receives the script's own answer; a non-empty
// convText receives the script text that ran.
QString RunUserScript(int32_t useFlag, int32_t memberRow, int day, int32_t shiftNo,
                      vb::Variant* rawResult, QString& convText);

}  // namespace script
