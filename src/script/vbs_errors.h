#pragma once
// Error numbers of the VBScript interpreter, their texts, and the exceptions
// that carry them out of the lexer, the parser and the evaluator.

#include <QString>
#include <cstdint>

#include "script/script_engine.h"

namespace script::vbs {

enum Err : int32_t {
  kInvalidCall = 5,
  kOverflow = 6,
  kOutOfMemory = kErrOutOfMemory,
  kSubscript = 9,
  kArrayFixed = 10,
  kDivByZero = 11,
  kTypeMismatch = 13,
  kOutOfStack = kErrOutOfStack,
  kProcNotFound = 35,
  kNotPermitted = 70,
  kInvalidNull = 94,
  kObjectRequired = 424,
  kCannotCreate = 429,
  kNoSuchMember = 438,
  kWrongArgCount = 450,
  kNotCollection = 451,
  kUndefinedVar = 500,
  kIllegalAssign = 501,
  kSyntax = 1002,
  kExpectedLParen = 1005,
  kExpectedRParen = 1006,
  kExpectedIdent = 1010,
  kExpectedEquals = 1011,
  kExpectedIf = 1012,
  kExpectedTo = 1013,
  kExpectedEnd = 1014,
  kExpectedFunction = 1015,
  kExpectedSub = 1016,
  kExpectedThen = 1017,
  kExpectedWend = 1018,
  kExpectedLoop = 1019,
  kExpectedNext = 1020,
  kExpectedCase = 1021,
  kExpectedSelect = 1022,
  kExpectedExpr = 1023,
  kExpectedStatement = 1024,
  kExpectedEndOfStatement = 1025,
  kExpectedInteger = 1026,
  kExpectedWhileUntil = 1027,
  kIdentifierTooLong = 1030,
  kInvalidNumber = 1031,
  kInvalidChar = 1032,
  kUnterminatedString = 1033,
  kInvalidExit = 1039,
  kNameRedefined = 1041,
  kParenOnSubCall = 1044,
  kExpectedLiteral = 1045,
  kExpectedIn = 1046,
  kBudgetExceeded = kErrBudget,
};

// The standard text of an error number; numbers without one get the text of
// an error defined by the application.
QString errorDescription(int32_t number);

// A run-time error. `name` is appended to the text as VBScript does
// (": 'x'"); the evaluator fills in the position of the statement.
struct RuntimeError {
  int32_t number;
  QString description;
  int line = 0;
  int column = 0;
};
RuntimeError runtimeError(int32_t number, const QString& name = QString());

// A compile error, found before any statement runs.
struct CompileError {
  int32_t number;
  int line;
  int column;
};

}  // namespace script::vbs
