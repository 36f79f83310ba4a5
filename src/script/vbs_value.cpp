/*
 * Carries out VBScript's operators and conversions on values, and does the bookkeeping of arrays.
 * An operator enters through binary, which first tries a short path for whole numbers and then
 * branches to the logical, joining, comparing or arithmetic rules. Arithmetic is done in floating
 * point, with the widest operand kind choosing the type of the result and integerResult widening
 * it when it does not fit. Scalar operands pass through scalar, which turns arrays away, and
 * failures leave as thrown runtime errors. The array functions share the depth field: storeDepth
 * raises it, copyOf carries it over and itemCount relies on it.
 */
#include "script/vbs_value.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "common/vb_math.h"
#include "script/vbs_errors.h"

namespace script::vbs {

using vb::Variant;
using T = vb::Variant::Type;

// Elements lie in one flat vector with the last index moving fastest. With bounds (2, 3), index
// (1, 2) gives 1 * 4 + 2 = 6. A dimension with bound -1 rejects all indexes.
Value& Array::at(const std::vector<int32_t>& index) {
  if (index.size() != ubounds.size()) throw runtimeError(kSubscript);
  size_t flat = 0;
  for (size_t d = 0; d < index.size(); ++d) {
    if (index[d] < 0 || index[d] > ubounds[d]) throw runtimeError(kSubscript);
    flat = flat * (static_cast<size_t>(ubounds[d]) + 1) + static_cast<size_t>(index[d]);
  }
  return items[flat];
}

std::shared_ptr<Array> makeArray(const std::vector<int32_t>& ubounds, int64_t maxItems) {
  auto a = std::make_shared<Array>();
  int64_t count = 1;
  for (int32_t ub : ubounds) {
    if (ub < -1) throw runtimeError(kSubscript);
    count *= static_cast<int64_t>(ub) + 1;
    // Tested after each factor, so that the running product stays small and the next
    // multiplication cannot overflow 64 bits for a moderate limit.
    if (count > maxItems) throw runtimeError(kOutOfMemory);
  }
  a->ubounds = ubounds;
  a->items.resize(static_cast<size_t>(count));
  return a;
}

// Copies nested arrays too, so the result shares no Array with the source. The fixed flag is not
// carried over: the copy of a fixed array is not fixed.
Value copyOf(const Value& value) {
  if (!value.arr) return value;
  Value c;
  c.arr = std::make_shared<Array>();
  c.arr->ubounds = value.arr->ubounds;
  c.arr->depth = value.arr->depth;
  c.arr->items.reserve(value.arr->items.size());
  for (const Value& item : value.arr->items) c.arr->items.push_back(copyOf(item));
  return c;
}

int64_t itemCount(const Value& value) {
  if (!value.arr) return 0;
  int64_t n = static_cast<int64_t>(value.arr->items.size());
  // Depth 1 means that no array was noted by storeDepth, so the scan is skipped. An array of 3
  // elements, one of them an array of 4, counts 3 + 4 = 7.
  if (value.arr->depth > 1)
    for (const Value& item : value.arr->items) n += itemCount(item);
  return n;
}

// Text counts two bytes per UTF-16 unit and other scalars count 0 beyond their slot. Unlike
// itemCount this must visit flat arrays as well, since their elements may be texts.
int64_t heldBytes(const Value& value) {
  if (!value.arr) return value.isString() ? 2 * static_cast<int64_t>(value.v.toString().size()) : 0;
  int64_t n = static_cast<int64_t>(value.arr->items.size() * sizeof(Value));
  for (const Value& item : value.arr->items) n += heldBytes(item);
  return n;
}

void storeDepth(Array& parent, const Value& child) {
  if (!child.arr) return;
  // Checked before the parent changes, so a refused store leaves its depth as it was. A child of
  // depth 31 still fits; one of depth 32 does not.
  if (child.arr->depth + 1 > kMaxArrayDepth) throw runtimeError(kOutOfStack);
  parent.depth = std::max(parent.depth, child.arr->depth + 1);
}

// The reference points into the argument and lives no longer than it does.
const Variant& scalar(const Value& a) {
  if (a.arr) throw runtimeError(kTypeMismatch);
  return a.v;
}

namespace {

// Arithmetic kinds in widening order.
enum Kind { kInteger, kLong, kSingle, kDouble, kDate };

double textNumber(const QString& s) {
  double d = 0;
  if (!vb::parseNumber(s, &d)) throw runtimeError(kTypeMismatch);
  return d;
}

// Null would also fall to the default, so the operators deal with Null before they ask for a kind.
Kind kindOf(const Variant& v) {
  switch (v.type()) {
    case T::Empty:
    case T::Boolean:
    case T::Integer:
      return kInteger;
    case T::Long:
      return kLong;
    case T::Single:
      return kSingle;
    case T::Date:
      return kDate;
    default:
      return kDouble;  // Double, and texts read as Double
  }
}

void checkFinite(double x) {
  if (!std::isfinite(x)) throw runtimeError(kOverflow);
}

// The kind is where the result starts, not a promise: Integer 32767 + 1 comes out as Long 32768.
// Infinite and NaN results raise overflow first.
Variant numberOfKind(double x, Kind k) {
  checkFinite(x);
  switch (k) {
    case kInteger:
    case kLong:
      return integerResult(x, k == kInteger);
    case kSingle: {
      float f = static_cast<float>(x);
      if (!std::isfinite(f)) return Variant(x);
      return Variant(f);
    }
    case kDate:
      return Variant(vb::Date{x});
    default:
      return Variant(x);
  }
}

int compareNumbers(double x, double y) { return x < y ? -1 : (x > y ? 1 : 0); }

// -1, 0 or 1; VBScript's rules for mixed operands.
int compareValues(const Variant& a, const Variant& b, bool aLit, bool bLit) {
  const bool as = a.isString(), bs = b.isString();
  if (as && bs) {
    // Compares case-sensitively by character code, so "B" sorts before "a".
    const int c = a.toString().compare(b.toString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (!as && !bs) return compareNumbers(toNumber(a), toNumber(b));
  // From here r is the order of the number against the text; the return flips it when the text
  // stood on the left. For "10" against a literal 9, r is -1 and the result is 1.
  const Variant& s = as ? a : b;
  const Variant& n = as ? b : a;
  const bool sLit = as ? aLit : bLit, nLit = as ? bLit : aLit;
  int r;
  // Empty behaves as an empty text here: equal to "", below all other texts.
  if (n.isEmpty()) {
    r = s.toString().isEmpty() ? 0 : -1;
  } else if (nLit) {
    // Text that is no number raises a type mismatch. This case also wins when both sides are
    // literals.
    r = compareNumbers(toNumber(n), textNumber(s.toString()));
  } else if (sLit) {
    // Compared as texts, so a variable holding 10 is below the literal "9".
    const QString nt = toText(n), st = s.toString();
    r = nt < st ? -1 : (nt == st ? 0 : 1);
  } else {
    r = -1;  // a number is below any text
  }
  return as ? -r : r;
}

bool bothBoolean(const Variant& a, const Variant& b) {
  return a.type() == T::Boolean && b.type() == T::Boolean;
}

Value logical(BinOp op, const Value& av, const Value& bv) {
  const Variant& a = scalar(av);
  const Variant& b = scalar(bv);
  if (a.isNull() || b.isNull()) {
    const Variant& other = a.isNull() ? b : a;
    if (other.isNull()) return Variant::null();
    // With one Null, the result is known only if the other operand settles all bits by itself: 0
    // for And, -1 for Or. The rest gives Null.
    const int32_t o = toLong(other);
    if (op == BinOp::And && o == 0) return other.type() == T::Boolean ? Variant(false) : Variant(0);
    if (op == BinOp::Or && o == -1) return other;
    return Variant::null();
  }
  // The operators work bit by bit on Longs, so 5 And 3 is 1 and fractions are rounded first.
  const int32_t x = toLong(a), y = toLong(b);
  int32_t r = 0;
  switch (op) {
    case BinOp::And:
      r = x & y;
      break;
    case BinOp::Or:
      r = x | y;
      break;
    case BinOp::Xor:
      r = x ^ y;
      break;
    case BinOp::Eqv:
      r = ~(x ^ y);
      break;
    default:
      r = ~x | y;
      break;  // Imp
  }
  if (bothBoolean(a, b)) return Variant(r != 0);
  const bool small =
      kindOf(a) == kInteger && kindOf(b) == kInteger && !a.isString() && !b.isString();
  return integerResult(r, small);
}

// Relies on Kind being declared from narrowest to widest.
Kind arithmeticKind(const Variant& a, const Variant& b) {
  Kind ka = kindOf(a), kb = kindOf(b);
  return ka > kb ? ka : kb;
}

}  // namespace

// Expects a whole x, since the casts would cut a fraction off. Without integerKind a small result
// stays Long: Long 1 + 1 gives Long 2.
Variant integerResult(double x, bool integerKind) {
  if (integerKind && x >= -32768 && x <= 32767) return Variant(static_cast<int16_t>(x));
  if (x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max())
    return Variant(static_cast<int32_t>(x));
  return Variant(x);
}

double toNumber(const Value& av) {
  const Variant& a = scalar(av);
  switch (a.type()) {
    case T::Null:
      throw runtimeError(kInvalidNull);
    case T::String:
      return textNumber(a.toString());
    default:
      return a.toDouble();
  }
}

int32_t toLong(const Value& a) {
  const double r = vb::roundHalfEven(toNumber(a));
  // The range is tested after rounding, and the negated form also rejects NaN. Halves go to the
  // even neighbour: 2.5 gives 2, 3.5 gives 4.
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
    throw runtimeError(kOverflow);
  return static_cast<int32_t>(r);
}

int16_t toInteger(const Value& a) {
  const double r = vb::roundHalfEven(toNumber(a));
  // 32767.4 rounds to 32767 and passes, while 32767.5 rounds to 32768 and overflows.
  if (!(r >= -32768 && r <= 32767)) throw runtimeError(kOverflow);
  return static_cast<int16_t>(r);
}

QString toText(const Value& av) {
  const Variant& a = scalar(av);
  if (a.isNull()) throw runtimeError(kInvalidNull);
  return a.toString();
}

bool toBoolean(const Value& av) {
  const Variant& a = scalar(av);
  if (a.isNull()) throw runtimeError(kInvalidNull);
  if (a.isString()) {
    // The words True and False count in either case and with spaces around them; other text must
    // read as a number, or a type mismatch is raised.
    const QString t = a.toString().trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
    return textNumber(t) != 0;
  }
  return a.toDouble() != 0;
}

// An array is not Null here, so it reaches toBoolean and raises a type mismatch.
bool toCondition(const Value& a) { return !a.isNull() && toBoolean(a); }

namespace {

// Integer and Long operands, the counters and tests of most scripts, give
// the results of the rules below without their conversions to Double.
std::optional<Value> wholeBinary(BinOp op, const Value& av, const Value& bv) {
  int32_t x = 0, y = 0;
  bool smallX = false, smallY = false;
  // Other operands are left to the general rules, which also raise the errors for arrays.
  if (av.arr || bv.arr || !av.v.wholeValue(&x, &smallX) || !bv.v.wholeValue(&y, &smallY))
    return std::nullopt;
  const bool small = smallX && smallY;
  const int64_t a = x, b = y;
  switch (op) {
    case BinOp::Eq:
      return Variant(a == b);
    case BinOp::Ne:
      return Variant(a != b);
    case BinOp::Lt:
      return Variant(a < b);
    case BinOp::Gt:
      return Variant(a > b);
    case BinOp::Le:
      return Variant(a <= b);
    case BinOp::Ge:
      return Variant(a >= b);
    case BinOp::Add:
      return integerResult(static_cast<double>(a + b), small);
    case BinOp::Sub:
      return integerResult(static_cast<double>(a - b), small);
    case BinOp::Mul:
      return integerResult(static_cast<double>(a * b), small);
    case BinOp::Mod:
      // Handed back so that binary raises the division error in one place.
      if (b == 0) return std::nullopt;
      // The remainder takes the sign of the left operand: -7 Mod 3 is -1.
      return integerResult(static_cast<double>(a % b), small);
    case BinOp::IntDiv:
      if (b == 0) return std::nullopt;
      return integerResult(static_cast<double>(a / b), small);
    default:
      return std::nullopt;
  }
}

}  // namespace

Value binary(BinOp op, const Value& av, const Value& bv, bool aLit, bool bLit) {
  if (std::optional<Value> r = wholeBinary(op, av, bv)) return std::move(*r);
  // This test and the one for comparisons rely on the order of BinOp. Logical operators go before
  // the Null test below because they have Null rules of their own.
  if (op >= BinOp::And) return logical(op, av, bv);
  const Variant& a = scalar(av);
  const Variant& b = scalar(bv);
  if (op == BinOp::Concat) {
    // Joining gives Null only when both sides are Null, so it too must come before the general
    // Null test.
    if (a.isNull() && b.isNull()) return Variant::null();
    return Variant(a.toString() + b.toString());
  }
  // Comparisons are included: Null = Null gives Null, not True.
  if (a.isNull() || b.isNull()) return Variant::null();
  if (op >= BinOp::Eq) {
    const int c = compareValues(a, b, aLit, bLit);
    switch (op) {
      case BinOp::Eq:
        return Variant(c == 0);
      case BinOp::Ne:
        return Variant(c != 0);
      case BinOp::Lt:
        return Variant(c < 0);
      case BinOp::Gt:
        return Variant(c > 0);
      case BinOp::Le:
        return Variant(c <= 0);
      default:
        return Variant(c >= 0);
    }
  }
  if (op == BinOp::Add) {
    // Two texts are joined, so "1" + "2" is "12", but "1" + 2 falls through to arithmetic and
    // gives 3.
    if (a.isString() && b.isString()) return Variant(a.toString() + b.toString());
    // Without this, text beside Empty would be read as a number, and "abc" + Empty would fail.
    if (a.isString() && b.isEmpty()) return a;
    if (b.isString() && a.isEmpty()) return b;
  }
  const double x = toNumber(a), y = toNumber(b);
  Kind k = arithmeticKind(a, b);
  switch (op) {
    case BinOp::Add:
      // Both operands are rounded to Single before the operation, so the result has Single
      // precision.
      if (k == kSingle)
        return numberOfKind(static_cast<double>(static_cast<float>(x) + static_cast<float>(y)), k);
      return numberOfKind(x + y, k);
    case BinOp::Sub:
      // The difference of two dates is a plain number of days; a date less a number stays a date.
      if (a.isDate() && b.isDate()) k = kDouble;
      if (k == kSingle)
        return numberOfKind(static_cast<double>(static_cast<float>(x) - static_cast<float>(y)), k);
      return numberOfKind(x - y, k);
    case BinOp::Mul:
      if (k == kDate) k = kDouble;
      if (k == kSingle)
        return numberOfKind(static_cast<double>(static_cast<float>(x) * static_cast<float>(y)), k);
      return numberOfKind(x * y, k);
    case BinOp::Div:
      // 0 / 0 reports overflow, other divisions by zero report division by zero.
      if (y == 0) throw runtimeError(x == 0 ? kOverflow : kDivByZero);
      return numberOfKind(x / y, kDouble);
    case BinOp::Pow: {
      const double r = std::pow(x, y);
      // NaN arises for a negative base with a fractional exponent, such as (-8) ^ 0.5. An infinite
      // power becomes overflow in numberOfKind.
      if (std::isnan(r)) throw runtimeError(kInvalidCall);
      return numberOfKind(r, kDouble);
    }
    default: {  // IntDiv, Mod: whole operands, halves to even
      const int32_t p = toLong(a), q = toLong(b);
      if (q == 0) throw runtimeError(kDivByZero);
      const bool small =
          kindOf(a) == kInteger && kindOf(b) == kInteger && !a.isString() && !b.isString();
      const int64_t r =
          op == BinOp::IntDiv ? static_cast<int64_t>(p) / q : static_cast<int64_t>(p) % q;
      return integerResult(static_cast<double>(r), small);
    }
  }
}

Value negate(const Value& av) {
  const Variant& a = scalar(av);
  if (a.isNull()) return a;
  if (a.isEmpty()) return Variant(int16_t{0});
  const double x = toNumber(a);
  // Negated text becomes a Double. Integer -32768 widens to Long 32768.
  return numberOfKind(-x, a.isString() ? kDouble : kindOf(a));
}

Value logicalNot(const Value& av) {
  const Variant& a = scalar(av);
  if (a.isNull()) return a;
  // Kept apart so that the result stays Boolean; numbers have their bits inverted, so Not 5 is -6.
  if (a.type() == T::Boolean) return Variant(!a.toBool());
  const bool small = kindOf(a) == kInteger && !a.isString();
  return integerResult(~toLong(a), small);
}

QString typeName(const Value& a) {
  if (a.arr) return QStringLiteral("Variant()");
  // Indexed by the numeric value of Variant::Type, so the order must follow that enum, as must the
  // table in varType.
  static const char* kNames[] = {"Empty",  "Null",   "Boolean", "Integer", "Long",
                                 "Single", "Double", "String",  "Date"};
  return QString::fromLatin1(kNames[static_cast<int>(a.v.type())]);
}

int varType(const Value& a) {
  if (a.arr) return 8204;  // vbArray + vbVariant
  static const int kTypes[] = {0, 1, 11, 2, 3, 4, 5, 8, 7};
  return kTypes[static_cast<int>(a.v.type())];
}

}  // namespace script::vbs
