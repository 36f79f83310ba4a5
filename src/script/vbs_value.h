#pragma once
// Values of the VBScript interpreter: the program's Variant for scalars, plus
// arrays (which copy on assignment, as in VBScript), and the operators with
// VBScript's widening, Null and comparison rules.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/variant.h"

namespace script::vbs {

struct Array;

struct Value {
  vb::Variant v;
  std::shared_ptr<Array> arr;

  Value() = default;
  Value(vb::Variant x) : v(std::move(x)) {}
  bool isArray() const { return arr != nullptr; }
  bool isNull() const { return !arr && v.isNull(); }
  bool isEmpty() const { return !arr && v.isEmpty(); }
  bool isString() const { return !arr && v.isString(); }
};

// Arrays held in arrays nest at most this deep, so that copying and freeing
// them never recurses far.
constexpr int kMaxArrayDepth = 32;

// Lower bounds are always 0. A fixed array (Dim with bounds) refuses ReDim.
struct Array {
  std::vector<int32_t> ubounds;
  std::vector<Value> items;
  bool fixed = false;
  int depth = 1;  // 1 + the deepest array ever stored in it

  // Throws error 9 for a wrong number of indexes or an index out of range.
  Value& at(const std::vector<int32_t>& index);
};

// Throws error 7 when the element count is past `maxItems`, 9 for a negative
// bound below -1 (-1 gives an empty dimension).
std::shared_ptr<Array> makeArray(const std::vector<int32_t>& ubounds, int64_t maxItems);
// Arrays are values: assignment and ByVal copy them.
Value copyOf(const Value& value);
// Elements of an array, those of arrays inside it included; 0 for a scalar.
int64_t itemCount(const Value& value);
// Bytes that a value holds: its text, or its elements with what they hold.
int64_t heldBytes(const Value& value);
// Notes that `child` is stored in `parent`; error 28 past kMaxArrayDepth.
void storeDepth(Array& parent, const Value& child);

enum class BinOp {
  Add,
  Sub,
  Mul,
  Div,
  IntDiv,
  Mod,
  Pow,
  Concat,
  Eq,
  Ne,
  Lt,
  Gt,
  Le,
  Ge,
  And,
  Or,
  Xor,
  Eqv,
  Imp
};

// `aLiteral` / `bLiteral`: the operand is written as a literal in the source;
// VBScript converts the other side of a number-text comparison to its type.
Value binary(BinOp op, const Value& a, const Value& b, bool aLiteral = false,
             bool bLiteral = false);
Value negate(const Value& a);
Value logicalNot(const Value& a);

// Conversions; they throw RuntimeError (13 type mismatch, 94 Null, 6 overflow).
double toNumber(const Value& a);
int32_t toLong(const Value& a);
int16_t toInteger(const Value& a);
QString toText(const Value& a);
bool toBoolean(const Value& a);
// The truth of an If or loop condition: Null and Empty are false.
bool toCondition(const Value& a);
const vb::Variant& scalar(const Value& a);
// A number of the given kind, widened to Long and then Double on overflow.
vb::Variant integerResult(double x, bool integerKind);

QString typeName(const Value& a);
int varType(const Value& a);

}  // namespace script::vbs
