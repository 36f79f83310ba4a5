#pragma once
// Tokens of VBScript source: identifiers (case folded for lookup), literals,
// operators and statement ends. Comments and line continuations are dropped.

#include <QString>
#include <vector>

#include "common/variant.h"

namespace script::vbs {

enum class Tok {
  Ident,    // also every keyword; the parser tells them apart by `folded`
  Literal,  // number, text or date in `value`
  Op,       // operator or punctuation in `text`
  End,      // end of a statement: a line end or ":"
  Eof,
};

struct Token {
  Tok kind = Tok::Eof;
  QString text;    // as written (operators: the operator)
  QString folded;  // identifiers: lower case
  vb::Variant value;
  int line = 1;
  int column = 1;
  bool colon = false;  // End token written as ":"
};

// Throws CompileError for a bad character, number or unterminated text.
std::vector<Token> tokenize(const QString& source);

}  // namespace script::vbs
