#pragma once
// The VBScript function library and named constants that judging scripts use.

#include <QString>
#include <vector>

#include "script/vbs_value.h"

namespace script::vbs {

class Interpreter;

struct Builtin {
  int minArgs;
  int maxArgs;
  Value (*fn)(Interpreter& in, std::vector<Value>& args);
};

// By case-folded name; nullptr when there is none.
const Builtin* findBuiltin(const QString& folded);
const Value* findConstant(const QString& folded);

}  // namespace script::vbs
