#pragma once
// Parses VBScript source into a program. Compile errors come out with their
// line and column before anything runs.

#include <QString>
#include <memory>

#include "script/vbs_ast.h"

namespace script::vbs {

// Throws CompileError.
std::shared_ptr<const Program> parse(const QString& source);

// The same, but a source parsed recently is taken from a small cache: the
// judging code adds the same text again and again.
std::shared_ptr<const Program> parseCached(const QString& source);

}  // namespace script::vbs
