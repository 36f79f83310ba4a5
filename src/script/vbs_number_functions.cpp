/*
 * Implements the conversion, arithmetic and date functions that scripts call by name.
 * numberAndDateFunctions() maps each lower-case name to its argument counts and function; a
 * function converts its arguments from Args itself and reads optional ones through argLong with a
 * default. Dates are serials, whole days with the time as a fraction, and dateOf() turns an
 * argument into one. Bad values are reported by throwing, through require() or runtimeError(), so
 * a returned Value is a finished result.
 */
#include <QHash>
#include <cmath>

#include "common/ui_services.h"
#include "common/vb_date.h"
#include "common/vb_math.h"
#include "script/vbs_function_support.h"

namespace script::vbs::lib {

namespace {

using vb::Variant;
using T = vb::Variant::Type;

// ---- conversions

Value fnCInt(Interpreter&, Args& a) { return Value(Variant(toInteger(a[0]))); }
Value fnCLng(Interpreter&, Args& a) { return whole(toLong(a[0])); }
Value fnCDbl(Interpreter&, Args& a) { return Value(Variant(toNumber(a[0]))); }

Value fnCSng(Interpreter&, Args& a) {
  const float f = static_cast<float>(toNumber(a[0]));
  if (!std::isfinite(f)) throw runtimeError(kOverflow);
  return Value(Variant(f));
}

// There is no Byte or Currency kind here: CByte gives an Integer and CCur a
// Double, each within the range and at the precision of its kind.
Value fnCByte(Interpreter&, Args& a) {
  // Rounding comes before the range check, so 255.4 gives 255 while 255.5 rounds to 256 and
  // overflows. The negated test also refuses a NaN.
  const double x = vb::roundHalfEven(toNumber(a[0]));
  if (!(x >= 0 && x <= 255)) throw runtimeError(kOverflow);
  return Value(Variant(static_cast<int16_t>(x)));
}

Value fnCCur(Interpreter&, Args& a) {
  constexpr double kCurrencyLimit = 922337203685477.5807;
  const double x = vb::roundHalfEven(toNumber(a[0]) * 10000) / 10000;
  if (!(std::fabs(x) <= kCurrencyLimit)) throw runtimeError(kOverflow);
  return Value(Variant(x));
}

Value fnCStr(Interpreter&, Args& a) { return text(toText(a[0])); }
Value fnCBool(Interpreter&, Args& a) { return truth(toBoolean(a[0])); }

// Serials of 100/01/01 and of the last moment of 9999/12/31.
constexpr double kFirstSerial = -657434;
constexpr double kLastSerial = 2958465.99999;

bool inDateRange(double serial) { return serial >= kFirstSerial && serial <= kLastSerial; }

// A date is returned as it is. A text is first tried as a date and otherwise read as a number, so
// "45000" works as a serial. Only serials read as numbers are range checked here.
vb::Date dateOf(const Value& v) {
  const Variant& s = scalar(v);
  if (s.isNull()) throw runtimeError(kInvalidNull);
  if (s.isDate()) return s.toDate();
  if (s.isString()) {
    vb::Date d;
    if (vb::parseDate(s.toString().trimmed(), &d)) return d;
  }
  const double serial = toNumber(v);
  if (!inDateRange(serial)) throw runtimeError(kOverflow);
  return vb::Date{serial};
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

// Null comes back as Null, before toNumber sees it. Int goes down and Fix toward zero: -2.5 gives
// -3 and -2.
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

// Halves go to the even neighbour: 2.5 gives 2, and 0.125 to two digits becomes 12.5, then 12,
// then 0.12.
Value fnRound(Interpreter&, Args& a) {
  if (a[0].isNull()) return a[0];
  const double x = toNumber(a[0]);
  const int32_t digits = argLong(a, 1, 0);
  require(digits >= 0);
  if (digits == 0) return sameKind(a[0], vb::roundHalfEven(x));
  // 10^22 is the largest power of ten a double holds exactly, so more digits are treated as 22. A
  // large x can still overflow in the product, which the check below catches.
  const double scale = std::pow(10.0, std::min(digits, 22));
  const double r = vb::roundHalfEven(x * scale) / scale;
  if (!std::isfinite(r)) throw runtimeError(kOverflow);
  return sameKind(a[0], r);
}

Value fnLog(Interpreter&, Args& a) {
  const double x = toNumber(a[0]);
  require(x > 0);
  return Value(Variant(std::log(x)));
}

Value fnExp(Interpreter&, Args& a) {
  const double r = std::exp(toNumber(a[0]));
  if (!std::isfinite(r)) throw runtimeError(kOverflow);
  return Value(Variant(r));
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
  // Integer kinds show 16 bits and others 32: Hex(-1) gives FFFF for an Integer and FFFFFFFF for a
  // Long.
  const bool small = s.type() == T::Integer || s.type() == T::Boolean || s.type() == T::Empty;
  const uint32_t bits = small ? static_cast<uint16_t>(n) : static_cast<uint32_t>(n);
  return text(QString::number(bits, 16).toUpper());
}

// ---- dates

Value dateValue(vb::Date d) { return Value(Variant(d)); }

// Seconds since midnight, to the hundredth, on the services' clock.
Value fnTimer(Interpreter&, Args&) {
  const double ms = ui::services().now().time().msecsSinceStartOfDay();
  return Value(Variant(static_cast<float>(std::floor(ms / 10) / 100)));
}

Value fnNow(Interpreter&, Args&) { return dateValue(vb::fromQDateTime(ui::services().now())); }
Value fnDate(Interpreter&, Args&) { return dateValue(vb::fromQDate(ui::services().now().date())); }
Value fnTime(Interpreter&, Args&) {
  const QTime t = ui::services().now().time();
  return dateValue(vb::TimeSerial(t.hour(), t.minute(), t.second()));
}

// The part is a template argument, so each instance is a plain function that fits the table. Null
// gives Null.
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
  // Adding 7 keeps the remainder from going negative. With Monday first (2), a Wednesday (4) gives
  // 3 and a Sunday (1) gives 7.
  return Value(Variant(static_cast<int16_t>((vb::Weekday(dateOf(a[0])) - first + 7) % 7 + 1)));
}

Value fnDateSerial(Interpreter&, Args& a) {
  const int32_t year = toLong(a[0]), month = toLong(a[1]), day = toLong(a[2]);
  // Far-off parts would overflow the date arithmetic before the range check.
  require(std::abs(year) <= 100000 && std::abs(month) <= 1200000 && std::abs(day) <= 40000000);
  const vb::Date d = vb::DateSerial(year, month, day);
  // The limits above only guard the arithmetic, each spanning roughly 100000 years; this decides
  // whether the date itself is allowed.
  require(inDateRange(d.serial));
  return dateValue(d);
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
  // Case does not matter. Both y and d mean a day, and minutes are n because m is the month.
  auto it = names.constFind(toText(v).toLower());
  require(it != names.constEnd());
  return *it;
}

Value fnDateAdd(Interpreter&, Args& a) {
  const Interval iv = intervalOf(a[0]);
  const double n = vb::Fix(toNumber(a[1]));
  const vb::Date d = dateOf(a[2]);
  // Keeps the later cast and the product with 12 within an int.
  require(std::fabs(n) < 1e7);
  const int months =
      iv == Interval::Year ? 12 : (iv == Interval::Quarter ? 3 : (iv == Interval::Month ? 1 : 0));
  if (months) {
    // Months differ in length, so the calendar does the sum: one month after January 31 is the
    // last day of February. The time of day is carried over.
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
  // Years, quarters and months count boundaries crossed, not time elapsed: December 31 to January
  // 1 is one year, and November 2023 to February 2024 is 8096 - 8095, one quarter.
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
    // With Sunday first, Saturday n has its week start at n - 6 and the next day at n + 1, so one
    // week lies between them.
    case Interval::Week: {
      // Week boundaries crossed: count from the start of each date's week.
      const double s1 = std::floor(d1.serial) - (vb::Weekday(d1) - first + 7) % 7;
      const double s2 = std::floor(d2.serial) - (vb::Weekday(d2) - first + 7) % 7;
      r = (s2 - s1) / 7;
      break;
    }
    case Interval::Hour:
      // A whole hour stored as a binary fraction can fall just short of its number; the small
      // addition keeps floor from losing it. Minute counts are larger and carry a larger error, so
      // their addition is larger too.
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
  // An omitted option arrives as -2, which leaves the leading digit and grouping on and the
  // parentheses off.
  const bool leading = argLong(a, 2, -2) != 0;
  const bool parens = argLong(a, 3, -2) == -1;
  const bool grouping = argLong(a, 4, -2) != 0;
  const double scale = std::pow(10.0, digits);
  // Rounded here on the absolute value, so 0.125 to two digits gives 0.13 and -0.125 gives -0.13.
  const double rounded = std::round(std::fabs(x) * scale) / scale;
  QString body = QString::number(rounded, 'f', digits);
  QString intPart = body.section(u'.', 0, 0);
  const QString frac = digits > 0 ? body.section(u'.', 1, 1) : QString();
  // Commas go in from the right so earlier positions stay valid: 1234567 becomes 1234,567 and then
  // 1,234,567.
  if (grouping)
    for (qsizetype i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, u',');
  // A zero is dropped only if decimals follow, giving .50; without decimals the text would be
  // empty.
  if (!leading && intPart == u"0" && digits > 0) intPart.clear();
  body = digits > 0 ? intPart + u'.' + frac : intPart;
  // The sign depends on the rounded value, so -0.001 to two digits gives 0.00 without a minus.
  if (x < 0 && rounded != 0) body = parens ? u'(' + body + u')' : u'-' + body;
  return text(body);
}

}  // namespace

// The numbers are the fewest and the most arguments. Functions index the required ones without
// checking, so the first number must cover each of them. The table is built on first use and the
// reference stays valid.
const QHash<QString, Builtin>& numberAndDateFunctions() {
  static const QHash<QString, Builtin> table = {
      {"cint", {1, 1, fnCInt}},
      {"clng", {1, 1, fnCLng}},
      {"cdbl", {1, 1, fnCDbl}},
      {"csng", {1, 1, fnCSng}},
      {"cstr", {1, 1, fnCStr}},
      {"cbyte", {1, 1, fnCByte}},
      {"ccur", {1, 1, fnCCur}},
      {"cbool", {1, 1, fnCBool}},
      {"cdate", {1, 1, fnCDate}},
      {"int", {1, 1, fnInt}},
      {"fix", {1, 1, fnFix}},
      {"abs", {1, 1, fnAbs}},
      {"sgn", {1, 1, fnSgn}},
      {"round", {1, 2, fnRound}},
      {"sqr", {1, 1, fnSqr}},
      {"log", {1, 1, fnLog}},
      {"exp", {1, 1, fnExp}},
      {"timer", {0, 0, fnTimer}},
      {"hex", {1, 1, fnHex}},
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
  };
  return table;
}

}  // namespace script::vbs::lib
