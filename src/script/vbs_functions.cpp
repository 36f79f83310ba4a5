#include "script/vbs_functions.h"

#include <QHash>
#include <algorithm>

#include "common/cp932.h"
#include "common/vb_date.h"
#include "common/vb_math.h"
#include "script/vbs_function_support.h"
#include "script/vbs_interpreter.h"
#include "script/vbs_text_search.h"

namespace script::vbs {

namespace {

using namespace lib;
using vb::Variant;
using T = vb::Variant::Type;

Qt::CaseSensitivity compareMode(const Args& a, size_t i) {
  return argLong(a, i, 0) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// ---- texts

Value fnLen(Interpreter&, Args& a) {
  if (a[0].isNull()) return a[0];
  return whole(static_cast<int32_t>(toText(a[0]).size()));
}

Value fnLeft(Interpreter&, Args& a) {
  if (a[0].isNull()) return a[0];
  const int32_t n = toLong(a[1]);
  require(n >= 0);
  return text(toText(a[0]).left(n));
}

Value fnRight(Interpreter&, Args& a) {
  if (a[0].isNull()) return a[0];
  const int32_t n = toLong(a[1]);
  require(n >= 0);
  return text(toText(a[0]).right(n));
}

Value fnMid(Interpreter&, Args& a) {
  if (a[0].isNull()) return a[0];
  const int32_t start = toLong(a[1]);
  const int32_t len = argLong(a, 2, -1);
  require(start >= 1 && (a.size() < 3 || len >= 0));
  return text(toText(a[0]).mid(start - 1, len));
}

Value fnInStr(Interpreter& in, Args& a) {
  const bool withStart = a.size() >= 3;
  const int32_t start = withStart ? toLong(a[0]) : 1;
  const Value& s1 = a[withStart ? 1 : 0];
  const Value& s2 = a[withStart ? 2 : 1];
  require(start >= 1);
  if (s1.isNull() || s2.isNull()) return Value(Variant::null());
  const QString h = toText(s1), n = toText(s2);
  if (start > h.size()) return whole(0);
  const qsizetype hit = findText(h, n, start - 1, compareMode(a, 3));
  in.chargeScan((hit < 0 ? h.size() : hit + n.size()) - (start - 1));
  return whole(static_cast<int32_t>(hit + 1));
}

Value fnInStrRev(Interpreter& in, Args& a) {
  if (a[0].isNull() || a[1].isNull()) return Value(Variant::null());
  const QString h = toText(a[0]), n = toText(a[1]);
  const int32_t start = argLong(a, 2, -1);
  require(start == -1 || start >= 1);
  const qsizetype from = start == -1 ? h.size() : start;
  if (from > h.size()) return whole(0);
  if (n.isEmpty()) return whole(static_cast<int32_t>(from));
  const qsizetype last = from - n.size();
  if (last < 0) return whole(0);
  const qsizetype hit = findLastText(h, n, last, compareMode(a, 3));
  in.chargeScan(from - std::max<qsizetype>(hit, 0));
  return whole(static_cast<int32_t>(hit + 1));
}

// The pieces of `s` between the matches of `find`, at most `count` matches
// (-1: all), each search charged by what it read.
std::vector<QStringView> piecesBetween(Interpreter& in, QStringView s, const QString& find,
                                       int32_t count, Qt::CaseSensitivity cs) {
  std::vector<QStringView> pieces;
  qsizetype pos = 0;
  for (qsizetype hit; count != 0 && (hit = findText(s, find, pos, cs)) >= 0; --count) {
    in.chargeScan(hit + find.size() - pos);
    pieces.push_back(s.mid(pos, hit - pos));
    pos = hit + find.size();
  }
  in.chargeScan(s.size() - pos);
  pieces.push_back(s.mid(pos));
  return pieces;
}

Value fnReplace(Interpreter& in, Args& a) {
  if (a[0].isNull()) return a[0];
  const QString s = toText(a[0]), find = toText(a[1]), with = toText(a[2]);
  const int32_t start = argLong(a, 3, 1);
  const int32_t count = argLong(a, 4, -1);
  require(start >= 1 && count >= -1);
  const QString rest = s.mid(start - 1);
  if (find.isEmpty() || count == 0) return text(rest);
  QString out;
  bool first = true;
  for (QStringView piece : piecesBetween(in, rest, find, count, compareMode(a, 5))) {
    if (!first) out += with;
    first = false;
    out += piece;
    in.checkTextLength(out.size());
  }
  return text(out);
}

QString trimSpaces(const QString& s, bool left, bool right) {
  qsizetype b = 0, e = s.size();
  while (left && b < e && s[b] == u' ') ++b;
  while (right && e > b && s[e - 1] == u' ') --e;
  return s.mid(b, e - b);
}

template <bool Left, bool Right>
Value trimmed(Interpreter& in, Args& a) {
  if (a[0].isNull()) return a[0];
  const QString s = toText(a[0]);
  const QString out = trimSpaces(s, Left, Right);
  in.chargeScan(s.size() - out.size());
  return text(out);
}

Value fnStrReverse(Interpreter&, Args& a) {
  if (a[0].isNull()) throw runtimeError(kInvalidNull);
  QString s = toText(a[0]);
  std::reverse(s.begin(), s.end());
  return text(s);
}
Value fnUCase(Interpreter&, Args& a) { return a[0].isNull() ? a[0] : text(toText(a[0]).toUpper()); }
Value fnLCase(Interpreter&, Args& a) { return a[0].isNull() ? a[0] : text(toText(a[0]).toLower()); }

Value repeated(Interpreter& in, int32_t n, QChar c) {
  require(n >= 0);
  in.checkTextLength(n);
  return text(QString(n, c));
}

Value fnSpace(Interpreter& in, Args& a) { return repeated(in, toLong(a[0]), u' '); }

// The character of a code in the system's code page (CP932): one byte, or a
// lead and a trail byte.
QString charOfCode(int32_t code) {
  require(code >= -32768 && code <= 65535);
  const uint16_t u = static_cast<uint16_t>(code);
  QByteArray bytes;
  if (u > 0xFF) bytes.append(static_cast<char>(u >> 8));
  bytes.append(static_cast<char>(u & 0xFF));
  if (u == 0) return QString(QChar(0));
  return cp932::decode(bytes);
}

Value fnString(Interpreter& in, Args& a) {
  if (a[1].isNull()) return a[1];
  QChar c;
  if (a[1].isString()) {
    const QString s = toText(a[1]);
    require(!s.isEmpty());
    c = s[0];
  } else {
    const QString s = charOfCode(toLong(a[1]) & 0xFF);
    c = s.isEmpty() ? QChar(0) : s[0];
  }
  return repeated(in, toLong(a[0]), c);
}

Value fnStrComp(Interpreter& in, Args& a) {
  if (a[0].isNull() || a[1].isNull()) return Value(Variant::null());
  const QString s1 = toText(a[0]), s2 = toText(a[1]);
  in.chargeScan(std::min(s1.size(), s2.size()));
  const int c = s1.compare(s2, compareMode(a, 2));
  return Value(Variant(static_cast<int16_t>(c < 0 ? -1 : (c > 0 ? 1 : 0))));
}

Value arrayOf(Interpreter& in, const std::vector<Value>& items) {
  Value v;
  v.arr = in.newArray({static_cast<int32_t>(items.size()) - 1});
  for (const Value& item : items) storeDepth(*v.arr, item);
  v.arr->items = items;
  return v;
}

Value fnSplit(Interpreter& in, Args& a) {
  if (a[0].isNull()) return a[0];
  const QString s = toText(a[0]);
  const QString delim = a.size() >= 2 ? toText(a[1]) : QStringLiteral(" ");
  const int32_t count = argLong(a, 2, -1);
  require(count >= -1);
  std::vector<Value> parts;
  if (!s.isEmpty() && count != 0) {
    if (delim.isEmpty()) {
      parts.push_back(text(s));
    } else {
      for (QStringView piece :
           piecesBetween(in, s, delim, count == -1 ? -1 : count - 1, compareMode(a, 3))) {
        in.chargeText(piece.size());
        parts.push_back(text(piece.toString()));
      }
    }
  }
  return arrayOf(in, parts);
}

Value fnJoin(Interpreter& in, Args& a) {
  if (!a[0].isArray() || a[0].arr->ubounds.size() != 1) throw runtimeError(kTypeMismatch);
  const QString delim = a.size() >= 2 ? toText(a[1]) : QStringLiteral(" ");
  QString out;
  bool first = true;
  for (const Value& item : a[0].arr->items) {
    if (!first) out += delim;
    first = false;
    out += item.isNull() ? QString() : toText(item);
    in.checkTextLength(out.size());
  }
  return text(out);
}

// Filter(list, match, include = True, compare): the texts of a list that
// hold `match` (or do not), as a new list.
Value fnFilter(Interpreter& in, Args& a) {
  if (!a[0].isArray() || a[0].arr->ubounds.size() != 1) throw runtimeError(kTypeMismatch);
  if (a[1].isNull()) throw runtimeError(kInvalidNull);
  const QString match = toText(a[1]);
  const bool include = a.size() < 3 || toBoolean(a[2]);
  const Qt::CaseSensitivity cs = compareMode(a, 3);
  std::vector<Value> kept;
  for (const Value& item : a[0].arr->items) {
    if (item.isNull()) throw runtimeError(kInvalidNull);
    const QString s = toText(item);
    const qsizetype hit = findText(s, match, 0, cs);
    in.chargeScan(hit < 0 ? s.size() : hit + match.size());
    if ((hit >= 0) == include) kept.push_back(text(s));
  }
  return arrayOf(in, kept);
}

Value fnChr(Interpreter&, Args& a) { return text(charOfCode(toLong(a[0]))); }

Value fnChrW(Interpreter&, Args& a) {
  const int32_t code = toLong(a[0]);
  require(code >= -32768 && code <= 65535);
  return text(QString(QChar(static_cast<char16_t>(static_cast<uint16_t>(code)))));
}

QString firstChar(const Value& v) {
  const QString s = toText(v);
  require(!s.isEmpty());
  return s.left(1);
}

Value fnAsc(Interpreter&, Args& a) {
  const QByteArray b = cp932::encode(firstChar(a[0]));
  const int code = b.size() >= 2 ? (static_cast<uint8_t>(b[0]) << 8 | static_cast<uint8_t>(b[1]))
                                 : static_cast<uint8_t>(b[0]);
  return Value(Variant(static_cast<int16_t>(static_cast<uint16_t>(code))));
}

Value fnAscW(Interpreter&, Args& a) {
  return Value(Variant(static_cast<int16_t>(firstChar(a[0])[0].unicode())));
}

Value fnIsNumeric(Interpreter&, Args& a) {
  if (a[0].isArray()) return truth(false);
  const Variant& v = a[0].v;
  if (v.isDate() || v.isNull()) return truth(false);
  return truth(v.isString() ? vb::IsNumericText(v.toString()) : true);
}

Value fnIsEmpty(Interpreter&, Args& a) { return truth(a[0].isEmpty()); }
Value fnIsNull(Interpreter&, Args& a) { return truth(a[0].isNull()); }
Value fnIsArray(Interpreter&, Args& a) { return truth(a[0].isArray()); }

Value fnIsDate(Interpreter&, Args& a) {
  if (a[0].isArray()) return truth(false);
  vb::Date d;
  return truth(a[0].v.isDate() ||
               (a[0].v.isString() && vb::parseDate(a[0].v.toString().trimmed(), &d)));
}

Value fnTypeName(Interpreter&, Args& a) { return text(typeName(a[0])); }
Value fnVarType(Interpreter&, Args& a) {
  return Value(Variant(static_cast<int16_t>(varType(a[0]))));
}

int32_t boundDimension(const Args& a) {
  if (!a[0].isArray()) throw runtimeError(kTypeMismatch);
  const int32_t dim = argLong(a, 1, 1);
  if (dim < 1 || dim > static_cast<int32_t>(a[0].arr->ubounds.size()))
    throw runtimeError(kSubscript);
  return dim;
}

Value fnUBound(Interpreter&, Args& a) {
  const int32_t dim = boundDimension(a);
  return whole(a[0].arr->ubounds[dim - 1]);
}
Value fnLBound(Interpreter&, Args& a) {
  boundDimension(a);
  return whole(0);
}

Value fnArray(Interpreter& in, Args& a) {
  std::vector<Value> items;
  items.reserve(a.size());
  for (const Value& v : a) items.push_back(in.copy(v));
  return arrayOf(in, items);
}

// ---- refused: objects and code built at run time

Value fnNotAvailable(Interpreter&, Args&) { throw runtimeError(kCannotCreate); }
Value fnNotPermitted(Interpreter&, Args&) { throw runtimeError(kNotPermitted); }

constexpr int kAny = 1 << 20;

const QHash<QString, Builtin>& builtins() {
  static const QHash<QString, Builtin> table = {
      {"len", {1, 1, fnLen}},
      {"left", {2, 2, fnLeft}},
      {"right", {2, 2, fnRight}},
      {"mid", {2, 3, fnMid}},
      {"instr", {2, 4, fnInStr}},
      {"instrrev", {2, 4, fnInStrRev}},
      {"replace", {3, 6, fnReplace}},
      {"trim", {1, 1, trimmed<true, true>}},
      {"ltrim", {1, 1, trimmed<true, false>}},
      {"rtrim", {1, 1, trimmed<false, true>}},
      {"strreverse", {1, 1, fnStrReverse}},
      {"filter", {2, 4, fnFilter}},
      {"ucase", {1, 1, fnUCase}},
      {"lcase", {1, 1, fnLCase}},
      {"space", {1, 1, fnSpace}},
      {"string", {2, 2, fnString}},
      {"strcomp", {2, 3, fnStrComp}},
      {"split", {1, 4, fnSplit}},
      {"join", {1, 2, fnJoin}},
      {"chr", {1, 1, fnChr}},
      {"chrw", {1, 1, fnChrW}},
      {"asc", {1, 1, fnAsc}},
      {"ascw", {1, 1, fnAscW}},
      {"isnumeric", {1, 1, fnIsNumeric}},
      {"isempty", {1, 1, fnIsEmpty}},
      {"isnull", {1, 1, fnIsNull}},
      {"isarray", {1, 1, fnIsArray}},
      {"isdate", {1, 1, fnIsDate}},
      {"typename", {1, 1, fnTypeName}},
      {"vartype", {1, 1, fnVarType}},
      {"ubound", {1, 2, fnUBound}},
      {"lbound", {1, 2, fnLBound}},
      {"array", {0, kAny, fnArray}},
      {"createobject", {1, 2, fnNotAvailable}},
      {"getobject", {0, 2, fnNotAvailable}},
      {"eval", {1, 1, fnNotPermitted}},
      {"execute", {1, 1, fnNotPermitted}},
      {"executeglobal", {1, 1, fnNotPermitted}},
  };
  return table;
}

const QHash<QString, Value>& constants() {
  static const QHash<QString, Value> table = {
      {"vbcrlf", text("\r\n")},
      {"vbnewline", text("\r\n")},
      {"vbcr", text("\r")},
      {"vblf", text("\n")},
      {"vbtab", text("\t")},
      {"vbnullstring", text("")},
      {"vbnullchar", text(QString(QChar(0)))},
      {"vbtrue", Value(Variant(int16_t{-1}))},
      {"vbfalse", Value(Variant(int16_t{0}))},
      {"vbbinarycompare", Value(Variant(int16_t{0}))},
      {"vbtextcompare", Value(Variant(int16_t{1}))},
      {"vbusesystemdayofweek", Value(Variant(int16_t{0}))},
      {"vbsunday", Value(Variant(int16_t{1}))},
      {"vbmonday", Value(Variant(int16_t{2}))},
      {"vbtuesday", Value(Variant(int16_t{3}))},
      {"vbwednesday", Value(Variant(int16_t{4}))},
      {"vbthursday", Value(Variant(int16_t{5}))},
      {"vbfriday", Value(Variant(int16_t{6}))},
      {"vbsaturday", Value(Variant(int16_t{7}))},
      {"vbempty", Value(Variant(int16_t{0}))},
      {"vbnull", Value(Variant(int16_t{1}))},
      {"vbinteger", Value(Variant(int16_t{2}))},
      {"vblong", Value(Variant(int16_t{3}))},
      {"vbsingle", Value(Variant(int16_t{4}))},
      {"vbdouble", Value(Variant(int16_t{5}))},
      {"vbdate", Value(Variant(int16_t{7}))},
      {"vbstring", Value(Variant(int16_t{8}))},
      {"vbboolean", Value(Variant(int16_t{11}))},
      {"vbvariant", Value(Variant(int16_t{12}))},
      {"vbarray", Value(Variant(int16_t{8192}))},
      {"vbobjecterror", Value(Variant(int32_t{-2147221504}))},
  };
  return table;
}

}  // namespace

const Builtin* findBuiltin(const QString& folded) {
  for (const QHash<QString, Builtin>* table : {&builtins(), &lib::numberAndDateFunctions()}) {
    auto it = table->constFind(folded);
    if (it != table->constEnd()) return &*it;
  }
  return nullptr;
}

const Value* findConstant(const QString& folded) {
  auto it = constants().constFind(folded);
  return it == constants().constEnd() ? nullptr : &*it;
}

}  // namespace script::vbs