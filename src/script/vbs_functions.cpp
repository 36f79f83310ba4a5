#include "script/vbs_functions.h"

#include <QHash>
#include <cmath>

#include "common/cp932.h"
#include "common/ui_services.h"
#include "common/vb_date.h"
#include "common/vb_math.h"
#include "script/vbs_errors.h"
#include "script/vbs_interpreter.h"

namespace script::vbs {

namespace {

using Args = std::vector<Value>;
using vb::Variant;
using T = vb::Variant::Type;

Value text(const QString& s) { return Value(Variant(s)); }
Value whole(int32_t n) { return Value(Variant(n)); }
Value truth(bool b) { return Value(Variant(b)); }

int32_t argLong(const Args& a, size_t i, int32_t fallback) {
  return i < a.size() ? toLong(a[i]) : fallback;
}
Qt::CaseSensitivity compareMode(const Args& a, size_t i) {
  return argLong(a, i, 0) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
}
void require(bool ok) {
  if (!ok) throw runtimeError(kInvalidCall);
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

Value fnInStr(Interpreter&, Args& a) {
  const bool withStart = a.size() >= 3;
  const int32_t start = withStart ? toLong(a[0]) : 1;
  const Value& s1 = a[withStart ? 1 : 0];
  const Value& s2 = a[withStart ? 2 : 1];
  require(start >= 1);
  if (s1.isNull() || s2.isNull()) return Value(Variant::null());
  const QString h = toText(s1), n = toText(s2);
  if (start > h.size()) return whole(0);
  return whole(static_cast<int32_t>(h.indexOf(n, start - 1, compareMode(a, 3)) + 1));
}

Value fnInStrRev(Interpreter&, Args& a) {
  if (a[0].isNull() || a[1].isNull()) return Value(Variant::null());
  const QString h = toText(a[0]), n = toText(a[1]);
  const int32_t start = argLong(a, 2, -1);
  require(start == -1 || start >= 1);
  const qsizetype from = start == -1 ? h.size() : start;
  if (from > h.size()) return whole(0);
  if (n.isEmpty()) return whole(static_cast<int32_t>(from));
  const qsizetype last = from - n.size();
  if (last < 0) return whole(0);
  return whole(static_cast<int32_t>(h.lastIndexOf(n, last, compareMode(a, 3)) + 1));
}

Value fnReplace(Interpreter& in, Args& a) {
  if (a[0].isNull()) return a[0];
  const QString s = toText(a[0]), find = toText(a[1]), with = toText(a[2]);
  const int32_t start = argLong(a, 3, 1);
  int32_t count = argLong(a, 4, -1);
  require(start >= 1 && count >= -1);
  const Qt::CaseSensitivity cs = compareMode(a, 5);
  QString rest = s.mid(start - 1);
  if (find.isEmpty() || count == 0) return text(rest);
  QString out;
  qsizetype pos = 0;
  for (qsizetype hit; count != 0 && (hit = rest.indexOf(find, pos, cs)) >= 0; --count) {
    out += QStringView(rest).mid(pos, hit - pos);
    out += with;
    pos = hit + find.size();
    in.chargeText(out.size());
  }
  out += QStringView(rest).mid(pos);
  in.chargeText(out.size());
  return text(out);
}

QString trimSpaces(const QString& s, bool left, bool right) {
  qsizetype b = 0, e = s.size();
  while (left && b < e && s[b] == u' ') ++b;
  while (right && e > b && s[e - 1] == u' ') --e;
  return s.mid(b, e - b);
}

Value fnTrim(Interpreter&, Args& a) {
  return a[0].isNull() ? a[0] : text(trimSpaces(toText(a[0]), true, true));
}
Value fnLTrim(Interpreter&, Args& a) {
  return a[0].isNull() ? a[0] : text(trimSpaces(toText(a[0]), true, false));
}
Value fnRTrim(Interpreter&, Args& a) {
  return a[0].isNull() ? a[0] : text(trimSpaces(toText(a[0]), false, true));
}
Value fnUCase(Interpreter&, Args& a) { return a[0].isNull() ? a[0] : text(toText(a[0]).toUpper()); }
Value fnLCase(Interpreter&, Args& a) { return a[0].isNull() ? a[0] : text(toText(a[0]).toLower()); }

Value repeated(Interpreter& in, int32_t n, QChar c) {
  require(n >= 0);
  in.chargeText(n);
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

Value fnStrComp(Interpreter&, Args& a) {
  if (a[0].isNull() || a[1].isNull()) return Value(Variant::null());
  const int c = toText(a[0]).compare(toText(a[1]), compareMode(a, 2));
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
  int32_t count = argLong(a, 2, -1);
  require(count >= -1);
  std::vector<Value> parts;
  if (!s.isEmpty() && count != 0) {
    if (delim.isEmpty()) {
      parts.push_back(text(s));
    } else {
      qsizetype pos = 0;
      for (qsizetype hit; (count == -1 || static_cast<int32_t>(parts.size()) < count - 1) &&
                          (hit = s.indexOf(delim, pos, compareMode(a, 3))) >= 0;) {
        parts.push_back(text(s.mid(pos, hit - pos)));
        pos = hit + delim.size();
        in.chargeItems(1);
      }
      parts.push_back(text(s.mid(pos)));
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
    in.chargeText(out.size());
  }
  return text(out);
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

// ---- conversions

Value fnCInt(Interpreter&, Args& a) { return Value(Variant(toInteger(a[0]))); }
Value fnCLng(Interpreter&, Args& a) { return whole(toLong(a[0])); }
Value fnCDbl(Interpreter&, Args& a) { return Value(Variant(toNumber(a[0]))); }

Value fnCSng(Interpreter&, Args& a) {
  const float f = static_cast<float>(toNumber(a[0]));
  if (!std::isfinite(f)) throw runtimeError(kOverflow);
  return Value(Variant(f));
}

Value fnCStr(Interpreter&, Args& a) { return text(toText(a[0])); }
Value fnCBool(Interpreter&, Args& a) { return truth(toBoolean(a[0])); }

vb::Date dateOf(const Value& v) {
  const Variant& s = scalar(v);
  if (s.isNull()) throw runtimeError(kInvalidNull);
  if (s.isDate()) return s.toDate();
  if (s.isString()) {
    vb::Date d;
    if (vb::parseDate(s.toString().trimmed(), &d)) return d;
  }
  return vb::Date{toNumber(v)};
}

Value fnCDate(Interpreter&, Args& a) { return Value(Variant(dateOf(a[0]))); }

// Int, Fix, Abs keep the kind of their argument; texts become Double.
Value sameKind(const Value& arg, double x) {
  switch (scalar(arg).type()) {
    case T::Integer:
    case T::Boolean:
    case T::Empty:
      return Value(integerResult(x, true));
    case T::Long:
      return Value(integerResult(x, false));
    case T::Single:
      return Value(Variant(static_cast<float>(x)));
    case T::Date:
      return Value(Variant(vb::Date{x}));
    default:
      return Value(Variant(x));
  }
}

Value fnInt(Interpreter&, Args& a) {
  return a[0].isNull() ? a[0] : sameKind(a[0], vb::Int(toNumber(a[0])));
}
Value fnFix(Interpreter&, Args& a) {
  return a[0].isNull() ? a[0] : sameKind(a[0], vb::Fix(toNumber(a[0])));
}
Value fnAbs(Interpreter&, Args& a) {
  return a[0].isNull() ? a[0] : sameKind(a[0], std::fabs(toNumber(a[0])));
}
Value fnSgn(Interpreter&, Args& a) {
  return Value(Variant(static_cast<int16_t>(vb::Sgn(toNumber(a[0])))));
}

Value fnRound(Interpreter&, Args& a) {
  if (a[0].isNull()) return a[0];
  const double x = toNumber(a[0]);
  const int32_t digits = argLong(a, 1, 0);
  require(digits >= 0);
  if (digits == 0) return sameKind(a[0], vb::roundHalfEven(x));
  const double scale = std::pow(10.0, std::min(digits, 22));
  return sameKind(a[0], vb::roundHalfEven(x * scale) / scale);
}

Value fnSqr(Interpreter&, Args& a) {
  const double x = toNumber(a[0]);
  require(x >= 0);
  return Value(Variant(std::sqrt(x)));
}

Value fnHex(Interpreter&, Args& a) {
  if (a[0].isNull()) return a[0];
  const Variant& s = scalar(a[0]);
  const int32_t n = toLong(a[0]);
  const bool small = s.type() == T::Integer || s.type() == T::Boolean || s.type() == T::Empty;
  const uint32_t bits = small ? static_cast<uint16_t>(n) : static_cast<uint32_t>(n);
  return text(QString::number(bits, 16).toUpper());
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

// ---- dates

Value dateValue(vb::Date d) { return Value(Variant(d)); }

Value fnNow(Interpreter&, Args&) { return dateValue(vb::fromQDateTime(ui::services().now())); }
Value fnDate(Interpreter&, Args&) { return dateValue(vb::fromQDate(ui::services().now().date())); }
Value fnTime(Interpreter&, Args&) {
  const QTime t = ui::services().now().time();
  return dateValue(vb::TimeSerial(t.hour(), t.minute(), t.second()));
}

template <int (*Part)(vb::Date)>
Value datePart(Interpreter&, Args& a) {
  if (a[0].isNull()) return a[0];
  return Value(Variant(static_cast<int16_t>(Part(dateOf(a[0])))));
}

Value fnWeekday(Interpreter&, Args& a) {
  if (a[0].isNull()) return a[0];
  int32_t first = argLong(a, 1, 1);
  require(first >= 0 && first <= 7);
  if (first == 0) first = 1;
  return Value(Variant(static_cast<int16_t>((vb::Weekday(dateOf(a[0])) - first + 7) % 7 + 1)));
}

Value fnDateSerial(Interpreter&, Args& a) {
  return dateValue(vb::DateSerial(toLong(a[0]), toLong(a[1]), toLong(a[2])));
}

Value fnTimeSerial(Interpreter&, Args& a) {
  return dateValue(vb::TimeSerial(toLong(a[0]), toLong(a[1]), toLong(a[2])));
}

enum class Interval { Year, Quarter, Month, Day, Weekday, Week, Hour, Minute, Second };

Interval intervalOf(const Value& v) {
  static const QHash<QString, Interval> names = {{"yyyy", Interval::Year}, {"q", Interval::Quarter},
                                                 {"m", Interval::Month},   {"y", Interval::Day},
                                                 {"d", Interval::Day},     {"w", Interval::Weekday},
                                                 {"ww", Interval::Week},   {"h", Interval::Hour},
                                                 {"n", Interval::Minute},  {"s", Interval::Second}};
  auto it = names.constFind(toText(v).toLower());
  require(it != names.constEnd());
  return *it;
}

Value fnDateAdd(Interpreter&, Args& a) {
  const Interval iv = intervalOf(a[0]);
  const double n = vb::Fix(toNumber(a[1]));
  const vb::Date d = dateOf(a[2]);
  require(std::fabs(n) < 1e7);
  const int months =
      iv == Interval::Year ? 12 : (iv == Interval::Quarter ? 3 : (iv == Interval::Month ? 1 : 0));
  if (months) {
    const QDateTime t = vb::toQDateTime(d);
    return dateValue(
        vb::fromQDateTime(QDateTime(t.date().addMonths(static_cast<int>(n) * months), t.time())));
  }
  static const std::pair<Interval, double> kDays[] = {
      {Interval::Day, 1},         {Interval::Weekday, 1},         {Interval::Week, 7},
      {Interval::Hour, 1.0 / 24}, {Interval::Minute, 1.0 / 1440}, {Interval::Second, 1.0 / 86400}};
  double unit = 1;
  for (const auto& [i, u] : kDays)
    if (i == iv) unit = u;
  return dateValue(vb::Date{d.serial + n * unit});
}

Value fnDateDiff(Interpreter&, Args& a) {
  const Interval iv = intervalOf(a[0]);
  const vb::Date d1 = dateOf(a[1]), d2 = dateOf(a[2]);
  int32_t first = argLong(a, 3, 1);
  require(first >= 0 && first <= 7);
  if (first == 0) first = 1;
  const double days = std::floor(d2.serial) - std::floor(d1.serial);
  double r = 0;
  switch (iv) {
    case Interval::Year:
      r = vb::Year(d2) - vb::Year(d1);
      break;
    case Interval::Quarter:
      r = (vb::Year(d2) * 4 + (vb::Month(d2) - 1) / 3) -
          (vb::Year(d1) * 4 + (vb::Month(d1) - 1) / 3);
      break;
    case Interval::Month:
      r = (vb::Year(d2) * 12 + vb::Month(d2)) - (vb::Year(d1) * 12 + vb::Month(d1));
      break;
    case Interval::Day:
      r = days;
      break;
    case Interval::Weekday:
      r = vb::Fix(days / 7);
      break;
    case Interval::Week: {
      // Week boundaries crossed: count from the start of each date's week.
      const double s1 = std::floor(d1.serial) - (vb::Weekday(d1) - first + 7) % 7;
      const double s2 = std::floor(d2.serial) - (vb::Weekday(d2) - first + 7) % 7;
      r = (s2 - s1) / 7;
      break;
    }
    case Interval::Hour:
      r = std::floor(d2.serial * 24 + 1e-9) - std::floor(d1.serial * 24 + 1e-9);
      break;
    case Interval::Minute:
      r = std::floor(d2.serial * 1440 + 1e-7) - std::floor(d1.serial * 1440 + 1e-7);
      break;
    case Interval::Second:
      r = std::round(d2.serial * 86400) - std::round(d1.serial * 86400);
      break;
  }
  return Value(integerResult(r, false));
}

// FormatNumber(x, digits = 2, leading digit, parentheses, grouping): halves
// away from zero, "," between thousands.
Value fnFormatNumber(Interpreter&, Args& a) {
  if (a[0].isNull()) return a[0];
  const double x = toNumber(a[0]);
  int32_t digits = argLong(a, 1, -1);
  if (digits == -1) digits = 2;
  require(digits >= 0 && digits <= 15);
  const bool leading = argLong(a, 2, -2) != 0;
  const bool parens = argLong(a, 3, -2) == -1;
  const bool grouping = argLong(a, 4, -2) != 0;
  const double scale = std::pow(10.0, digits);
  const double rounded = std::round(std::fabs(x) * scale) / scale;
  QString body = QString::number(rounded, 'f', digits);
  QString intPart = body.section(u'.', 0, 0);
  const QString frac = digits > 0 ? body.section(u'.', 1, 1) : QString();
  if (grouping)
    for (qsizetype i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, u',');
  if (!leading && intPart == u"0" && digits > 0) intPart.clear();
  body = digits > 0 ? intPart + u'.' + frac : intPart;
  if (x < 0 && rounded != 0) body = parens ? u'(' + body + u')' : u'-' + body;
  return text(body);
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
      {"trim", {1, 1, fnTrim}},
      {"ltrim", {1, 1, fnLTrim}},
      {"rtrim", {1, 1, fnRTrim}},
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
      {"cint", {1, 1, fnCInt}},
      {"clng", {1, 1, fnCLng}},
      {"cdbl", {1, 1, fnCDbl}},
      {"csng", {1, 1, fnCSng}},
      {"cstr", {1, 1, fnCStr}},
      {"cbool", {1, 1, fnCBool}},
      {"cdate", {1, 1, fnCDate}},
      {"int", {1, 1, fnInt}},
      {"fix", {1, 1, fnFix}},
      {"abs", {1, 1, fnAbs}},
      {"sgn", {1, 1, fnSgn}},
      {"round", {1, 2, fnRound}},
      {"sqr", {1, 1, fnSqr}},
      {"hex", {1, 1, fnHex}},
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
      {"now", {0, 0, fnNow}},
      {"date", {0, 0, fnDate}},
      {"time", {0, 0, fnTime}},
      {"year", {1, 1, datePart<vb::Year>}},
      {"month", {1, 1, datePart<vb::Month>}},
      {"day", {1, 1, datePart<vb::Day>}},
      {"hour", {1, 1, datePart<vb::Hour>}},
      {"minute", {1, 1, datePart<vb::Minute>}},
      {"second", {1, 1, datePart<vb::Second>}},
      {"weekday", {1, 2, fnWeekday}},
      {"dateserial", {3, 3, fnDateSerial}},
      {"timeserial", {3, 3, fnTimeSerial}},
      {"dateadd", {3, 3, fnDateAdd}},
      {"datediff", {3, 5, fnDateDiff}},
      {"formatnumber", {1, 5, fnFormatNumber}},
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
  auto it = builtins().constFind(folded);
  return it == builtins().constEnd() ? nullptr : &*it;
}

const Value* findConstant(const QString& folded) {
  auto it = constants().constFind(folded);
  return it == constants().constEnd() ? nullptr : &*it;
}

}  // namespace script::vbs
