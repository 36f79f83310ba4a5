/*
 * Converts values between the program's variants and SQLite's storage, steered by a column kind
 * that kindOf derives from the declared type. On the way in, columnMisfit judges a value, toColumn
 * shapes it and bindValue stores it; bindValue looks at the variant alone, so the shaping has to
 * come first where the column's kind matters. On the way out, columnValue and argValue share the
 * template convert. Dates travel as text that isoText writes, isStoredDate judges, and parseStored
 * or storedDay turns back into a serial counted in days from 1899-12-30. Nothing is kept between
 * calls except constant tables and compiled patterns.
 */
#include "db/db_values.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "common/vb_date.h"
#include "common/vb_math.h"
#include "db/db_error.h"

namespace db {

// The type is trimmed and upper-cased, cut at the first space or bracket, and looked up whole:
// "varchar(20)" becomes VARCHAR and gives Text. A word missing from the table gives Untyped, as an
// empty type does, so no declaration is an error. BIGINT maps to Double because the Long kind is
// held to 32 bits in fitsKind.
ColumnKind kindOf(const QString& declaredType) {
  const QString t = declaredType.trimmed().toUpper();
  if (t.isEmpty()) return ColumnKind::Untyped;
  // The first word decides: "TEXT(50)", "LONG", "YESNO", "DOUBLE PRECISION".
  int end = 0;
  while (end < t.size() && !t[end].isSpace() && t[end] != u'(') ++end;
  const QString word = t.left(end);
  static const struct {
    const char* word;
    ColumnKind kind;
  } kWords[] = {
      {"TEXT", ColumnKind::Text},         {"CHAR", ColumnKind::Text},
      {"VARCHAR", ColumnKind::Text},      {"NCHAR", ColumnKind::Text},
      {"NVARCHAR", ColumnKind::Text},     {"NTEXT", ColumnKind::Text},
      {"STRING", ColumnKind::Text},       {"MEMO", ColumnKind::Text},
      {"LONGTEXT", ColumnKind::Text},     {"LONGCHAR", ColumnKind::Text},
      {"CLOB", ColumnKind::Text},         {"NOTE", ColumnKind::Text},
      {"ALPHANUMERIC", ColumnKind::Text}, {"LONG", ColumnKind::Long},
      {"INT", ColumnKind::Long},          {"INTEGER", ColumnKind::Long},
      {"INT4", ColumnKind::Long},         {"INTEGER4", ColumnKind::Long},
      {"COUNTER", ColumnKind::Long},      {"AUTOINCREMENT", ColumnKind::Long},
      {"BIGINT", ColumnKind::Double},     {"SHORT", ColumnKind::Integer},
      {"SMALLINT", ColumnKind::Integer},  {"INT2", ColumnKind::Integer},
      {"INTEGER2", ColumnKind::Integer},  {"BYTE", ColumnKind::Integer},
      {"TINYINT", ColumnKind::Integer},   {"INTEGER1", ColumnKind::Integer},
      {"SINGLE", ColumnKind::Single},     {"REAL", ColumnKind::Single},
      {"FLOAT4", ColumnKind::Single},     {"IEEESINGLE", ColumnKind::Single},
      {"DOUBLE", ColumnKind::Double},     {"FLOAT", ColumnKind::Double},
      {"FLOAT8", ColumnKind::Double},     {"NUMBER", ColumnKind::Double},
      {"NUMERIC", ColumnKind::Double},    {"DECIMAL", ColumnKind::Double},
      {"CURRENCY", ColumnKind::Double},   {"MONEY", ColumnKind::Double},
      {"IEEEDOUBLE", ColumnKind::Double}, {"DATETIME", ColumnKind::Date},
      {"DATE", ColumnKind::Date},         {"TIME", ColumnKind::Date},
      {"TIMESTAMP", ColumnKind::Date},    {"YESNO", ColumnKind::Boolean},
      {"BIT", ColumnKind::Boolean},       {"BOOLEAN", ColumnKind::Boolean},
      {"LOGICAL", ColumnKind::Boolean},   {"LOGICAL1", ColumnKind::Boolean},
  };
  for (const auto& w : kWords)
    if (word == QLatin1String(w.word)) return w.kind;
  return ColumnKind::Untyped;
}

// Splits the serial into whole days and seconds of the day and writes the shortest form that keeps
// both. 45351.5 gives "2024-02-29 12:00:00", 45351 gives "2024-02-29" and 0.25 gives "06:00:00".
QString isoText(vb::Date d) {
  // The test below is negated so that NaN, for which every such comparison is false, also leaves
  // here. The bound keeps the product for llround inside 64 bits: 1e12 * 86400 is 8.64e16.
  const double serial = d.serial;
  // Far beyond every calendar (or no number): no date text at all.
  if (!(std::fabs(serial) < 1e12)) return vb::numberText(serial);
  // Whole seconds, rounded as the engine stores them.
  const long long totalSeconds = std::llround(serial * 86400.0);
  long long days = totalSeconds / 86400;
  long long secs = totalSeconds % 86400;
  // C++ division truncates toward zero, so a negative serial needs a borrow to keep the time of
  // day positive. For -0.25 the total is -21600 seconds, which becomes day -1 and 64800 seconds:
  // 1899-12-29 18:00:00. parseStored adds the time forward in the same way.
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  // Written by hand: a save binds thousands of dates, and the general date
  // formatting costs more than the rest of the save.
  const auto digits = [](char* at, long long value, int width) {
    // Fills exactly `width` characters from the right with leading zeros. The value must not be
    // negative, and digits beyond the width would be dropped, which is why the year is checked
    // before it is written.
    for (int i = width - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
  };
  char time[8];
  digits(time, secs / 3600, 2);
  time[2] = ':';
  digits(time + 3, secs / 60 % 60, 2);
  time[5] = ':';
  digits(time + 6, secs % 60, 2);
  // A time of day alone lives on day 0.
  if (days == 0 && serial >= 0) return QString::fromLatin1(time, sizeof time);
  // A tiny negative serial that rounds to second 0 also gets here with day 0, and is written as a
  // date, not as a time alone.
  const QDate date = vb::toQDate(vb::Date{static_cast<double>(days)});
  if (!date.isValid() || date.year() <= 0 || date.year() > 9999) {
    // Outside what the program stores: the general form.
    QString general = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (secs != 0) general += QLatin1Char(' ') + QString::fromLatin1(time, sizeof time);
    return general;
  }
  // The longest form takes 19 characters: 10 for the date, a space and 8 for the time. No
  // terminator is written, since the length is passed on from `at`.
  char text[20];
  digits(text, date.year(), 4);
  char* at = text + 4;
  *at++ = '-';
  digits(at, date.month(), 2);
  at[2] = '-';
  digits(at + 3, date.day(), 2);
  at += 5;
  // Midnight is left out, so a whole day always takes the ten-character form.
  if (secs != 0) {
    *at++ = ' ';
    std::copy(time, time + sizeof time, at);
    at += sizeof time;
  }
  return QString::fromLatin1(text, at - text);
}

namespace {

int digitOf(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }
// Unlike the overload for char, this one also takes decimal digits outside ASCII, such as
// full-width ones. Text read through parseStored is therefore judged more loosely than the bytes
// given to isStoredDate.
int digitOf(QChar c) { return c.isDigit() ? c.digitValue() : -1; }

// The whole number that the `n` digits of `s` from `from` on write, or -1
// when one of them is no digit.
template <typename Text>
int digitsAt(const Text& s, int from, int n) {
  // Bounds are not checked here: the caller must know that from + n lies within the text. The
  // callers pass at most four digits, so the sum cannot overflow.
  int v = 0;
  for (int i = from; i < from + n; ++i) {
    const int digit = digitOf(s[i]);
    if (digit < 0) return -1;
    v = v * 10 + digit;
  }
  return v;
}

// Whether the calendar has the day: QDate::isValid for the years 0 to 9999
// that four digits write, without its calls (the file check judges every
// stored day).
bool isCalendarDay(int y, int m, int d) {
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A part that digitsAt refused arrives as -1 and fails here, so callers need no test of their
  // own. Year 0 fails too, as QDate has no such year.
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
  return d <= kMonthDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

}  // namespace

// The length picks the form: 8 for a time alone, 10 for a date, 19 for a date with time.
// DateForm::Days refuses the time alone and takes the long form only with a midnight time. The
// text is read by length and needs no terminator.
bool isStoredDate(const char* s, int n, DateForm form) {
  const auto number = [s](int from, int digits) { return digitsAt(s, from, digits); };
  // "hh:mm:ss" at `at`; the hour 24 only as the end of a day alone.
  const auto time = [&](int at, bool endOfDay) {
    if (s[at + 2] != ':' || s[at + 5] != ':') return false;
    const int h = number(at, 2), m = number(at + 3, 2), sec = number(at + 6, 2);
    if (h < 0 || m < 0 || m > 59 || sec < 0 || sec > 59) return false;
    return h < 24 || (endOfDay && h == 24 && m == 0 && sec == 0);
  };
  const bool days = form == DateForm::Days;
  if (n == 8) return !days && time(0, true);
  // The length is tested first, so that positions 4 and 7 are known to exist when they are read.
  if ((n != 10 && n != 19) || s[4] != '-' || s[7] != '-') return false;
  const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
  if (!isCalendarDay(y, m, d)) return false;
  // The zero date is a time of day alone, no day.
  if (days && y == 1899 && m == 12 && d == 30) return false;
  if (n == 10) return true;
  if (days) return std::string_view(s + 10, 9) == " 00:00:00";
  return s[10] == ' ' && time(11, false);
}

namespace {
// Days from 1970-01-01 of a day of the proleptic Gregorian calendar, as
// QDate counts them, without building one: a walk over the stored days
// reads thousands.
constexpr long daysFromCivil(int y, int m, int d) {
  // January and February count as the end of the year before, which puts the leap day last in the
  // year and leaves the other month offsets fixed. 2024-02-29 becomes year 2023 with day of year
  // 365.
  y -= m <= 2 ? 1 : 0;
  // Taking 399 off a negative year makes the division round down, so `yoe` stays within 0 to 399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // The fraction gives the days before each month counted from March: 0 for March, 31 for April,
  // 337 for February.
  const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}
// Pins the offset of the zero date and a leap day at compile time. Together they give the serial
// 45351 for 2024-02-29.
static_assert(daysFromCivil(1899, 12, 30) == -25569 && daysFromCivil(2024, 2, 29) == 19782);
}  // namespace

// Reads a stored day straight from its bytes. The check comes first, so the digits below cannot
// yield -1, and a midnight time adds nothing and is not read. Anything that is not a whole day,
// the zero date included, gives nullopt.
std::optional<vb::Date> storedDay(const char* s, int n) {
  if (!isStoredDate(s, n, DateForm::Days)) return std::nullopt;
  return vb::Date{
      static_cast<double>(daysFromCivil(digitsAt(s, 0, 4), digitsAt(s, 5, 2), digitsAt(s, 8, 2)) -
                          daysFromCivil(1899, 12, 30))};
}

namespace {

// The stored form read without a regular expression: "yyyy-mm-dd" with an
// optional " hh:mm:ss"; anything else goes to the general parser.
bool parseStored(const QString& s, vb::Date* out) {
  const auto digits = [&s](int from, int n) { return digitsAt(s, from, n); };
  if ((s.size() == 10 || s.size() == 19) && s[4] == u'-' && s[7] == u'-') {
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    // A text with the right dashes but no valid day is not refused here; it falls through to the
    // general parser, whose answer counts.
    if (y >= 0 && m >= 0 && d >= 0 && QDate::isValid(y, m, d)) {
      double serial = vb::fromQDate(QDate(y, m, d)).serial;
      if (s.size() == 19) {
        const int h = digits(11, 2), mi = digits(14, 2), se = digits(17, 2);
        if (s[10] != u' ' || h < 0 || mi < 0 || se < 0) return vb::parseDate(s, out);
        // The time is added as a fraction of a day: 12:00:00 adds 43200 / 86400, or 0.5.
        serial += (h * 3600 + mi * 60 + se) / 86400.0;
      }
      *out = vb::Date{serial};
      return true;
    }
  }
  return vb::parseDate(s, out);
}

bool looksIsoDate(const QString& s) {
  static const QRegularExpression iso(
      QStringLiteral(R"(^\d{4}-\d{2}-\d{2}(?: \d{2}:\d{2}:\d{2})?$)"));
  // The length test spares most other texts the regular expression. convert relies on this narrow
  // shape to decide which text of an untyped column may become a date.
  return s.size() >= 10 && s.size() <= 19 && iso.match(s).hasMatch();
}

// Values beyond 32 bits continue as Double: 3000000000 becomes 3e9. Above 2^53 a Double no longer
// holds every whole number exactly.
vb::Variant wholeNumber(long long n) {
  if (n >= INT32_MIN && n <= INT32_MAX) return vb::Variant(static_cast<int>(n));
  return vb::Variant(static_cast<double>(n));
}

}  // namespace

// Shapes a value for its column without reporting failure: what does not convert comes back
// unchanged, so a caller that needs a verdict must ask columnMisfit. Empty and Null both become
// Null.
vb::Variant toColumn(const vb::Variant& v, ColumnKind kind) {
  if (v.isNull() || v.isEmpty()) return vb::Variant::null();
  switch (kind) {
    case ColumnKind::Date: {
      bool ok = true;
      vb::Date d = v.toDate(&ok);
      return ok ? vb::Variant(d) : v;
    }
    case ColumnKind::Boolean: {
      bool ok = true;
      double d = v.toDouble(&ok);
      return ok ? vb::Variant(d != 0) : v;
    }
    case ColumnKind::Long:
    case ColumnKind::Integer: {
      // Blank text means no value in a number column, and fitsKind accepts it on the same terms.
      if (v.isString() && v.toString().trimmed().isEmpty()) return vb::Variant::null();
      bool ok = true;
      double d = v.toDouble(&ok);
      return ok ? vb::Variant(static_cast<int>(vb::CLng(d))) : v;
    }
    case ColumnKind::Single:
    case ColumnKind::Double: {
      if (v.isString() && v.toString().trimmed().isEmpty()) return vb::Variant::null();
      bool ok = true;
      double d = v.toDouble(&ok);
      if (!ok) return v;
      return kind == ColumnKind::Single ? vb::Variant(static_cast<float>(d)) : vb::Variant(d);
    }
    case ColumnKind::Text:
      // A date put into a text column takes the program's default date text, not the stored form
      // of isoText.
      return v.isDate() ? vb::Variant(vb::defaultText(v.toDate())) : vb::Variant(v.toString());
    case ColumnKind::Untyped:
    case ColumnKind::Stored:
      break;
  }
  return v;
}

ColumnRule columnRule(const QString& declaredType, DateForm dates) {
  ColumnRule rule{kindOf(declaredType), 0, dates};
  // At most nine digits are taken, so the size always fits an int. "TEXT(50)" gives 50; a text
  // type without a size keeps 0, which columnMisfit reads as no limit.
  static const QRegularExpression size(QStringLiteral(R"(^\s*[A-Za-z]+\s*\(\s*(\d{1,9})\s*\))"));
  if (rule.kind == ColumnKind::Text)
    if (const QRegularExpressionMatch m = size.match(declaredType); m.hasMatch())
      rule.textSize = m.captured(1).toInt();
  return rule;
}

namespace {

// Whether the value converts to the kind and lies in its range.
bool fitsKind(const vb::Variant& v, ColumnKind kind, DateForm dates) {
  // A missing value fits every kind; whether a column requires one is not judged here.
  if (v.isNull() || v.isEmpty()) return true;
  bool ok = true;
  switch (kind) {
    case ColumnKind::Date: {
      // A text that writes a time of day is no day, even one ("24:00") that
      // ends on a day's start.
      vb::Date day;
      double time = 0;
      if (dates == DateForm::Days && v.isString() &&
          vb::parseDateParts(v.toString(), &day, &time) && time != 0)
        return false;
      // Judged in the text it is stored as, by the rule of the file check.
      const vb::Date d = v.toDate(&ok);
      // Judging the written text means that rounding to seconds comes first: 45351.000001 is less
      // than half a second past midnight, is written as "2024-02-29" and passes as a day.
      const QByteArray stored = ok ? isoText(d).toUtf8() : QByteArray();
      return ok && isStoredDate(stored.constData(), static_cast<int>(stored.size()), dates);
    }
    case ColumnKind::Boolean:
    case ColumnKind::Double:
      v.toDouble(&ok);
      return ok;
    case ColumnKind::Single: {
      const double d = v.toDouble(&ok);
      // A Double beyond this limit has no finite float to become in toColumn. NaN fails the
      // comparison as well.
      return ok && std::fabs(d) <= std::numeric_limits<float>::max();
    }
    case ColumnKind::Long:
    case ColumnKind::Integer: {
      if (v.isString() && v.toString().trimmed().isEmpty()) return true;
      const double d = std::nearbyint(v.toDouble(&ok));  // halves to the even neighbour
      if (!ok) return false;
      // The range applies to the rounded number: 32767.4 fits Integer as 32767, while 32767.5
      // rounds to 32768 and does not.
      return kind == ColumnKind::Long ? d >= INT32_MIN && d <= INT32_MAX
                                      : d >= INT16_MIN && d <= INT16_MAX;
    }
    case ColumnKind::Text:
    case ColumnKind::Untyped:
    case ColumnKind::Stored:
      break;
  }
  return true;
}

}  // namespace

// The kind is judged before the size, so a value with both troubles reports Kind. The size is
// measured on the text that toColumn would store, in UTF-16 units: the number 1234 is too long for
// TEXT(3).
Misfit columnMisfit(const vb::Variant& v, const ColumnRule& rule) {
  if (!fitsKind(v, rule.kind, rule.dates)) return Misfit::Kind;
  if (rule.textSize > 0 && toColumn(v, rule.kind).toString().size() > rule.textSize)
    return Misfit::Size;
  return Misfit::None;
}

// An empty answer does not mean that the value fits: a misfit of kind gives one too.
QString describeIfTooLong(const vb::Variant& v, const QString& declaredType, const QString& field) {
  const ColumnRule rule = columnRule(declaredType);
  return columnMisfit(v, rule) == Misfit::Size ? describeTooLong(field, rule.textSize) : QString();
}

// Returns false for kinds that hold no number and then leaves `range` untouched. Integer is marked
// Rounded to agree with the rounding in fitsKind, while Single and Double keep their fraction.
bool numberRange(ColumnKind kind, common::NumberRange* range) {
  switch (kind) {
    case ColumnKind::Long:
      *range = common::kLongRange;
      return true;
    case ColumnKind::Integer:
      *range = {INT16_MIN, INT16_MAX, common::Fraction::Rounded};
      return true;
    case ColumnKind::Single:
      *range = {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                common::Fraction::Kept};
      return true;
    case ColumnKind::Double:
      *range = {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                common::Fraction::Kept};
      return true;
    case ColumnKind::Untyped:
    case ColumnKind::Text:
    case ColumnKind::Date:
    case ColumnKind::Boolean:
    case ColumnKind::Stored:
      break;
  }
  return false;
}

// Returns SQLite's result code, which the caller has to check. Parameter indexes start at 1, as
// SQLite counts them.
int bindValue(sqlite3_stmt* st, int index, const vb::Variant& v) {
  using T = vb::Variant::Type;
  switch (v.type()) {
    case T::Empty:
    case T::Null:
      return sqlite3_bind_null(st, index);
    case T::Boolean:
      // True is stored as -1; reading a Boolean column takes any number other than 0 as true.
      return sqlite3_bind_int(st, index, v.toBool() ? -1 : 0);
    case T::Integer:
    case T::Long:
      return sqlite3_bind_int(st, index, v.toLong());
    case T::Single:
    case T::Double: {
      const double d = v.toDouble();
      // A Double without a fraction is stored as an integer, so 3.0 is bound as 3. The limit lies
      // just under 2^53, where whole numbers are still exact, and it keeps infinity out of the
      // cast; NaN already fails the equality.
      if (d == std::floor(d) && std::fabs(d) < 9e15)
        return sqlite3_bind_int64(st, index, static_cast<long long>(d));
      return sqlite3_bind_double(st, index, d);
    }
    case T::Date: {
      const QByteArray utf8 = isoText(v.toDate()).toUtf8();
      // SQLITE_TRANSIENT makes SQLite copy the bytes at once. They belong to a local array that is
      // gone before the statement runs.
      return sqlite3_bind_text(st, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    }
    case T::String: {
      const QByteArray utf8 = v.toString().toUtf8();
      return sqlite3_bind_text(st, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    }
  }
  return SQLITE_MISUSE;
}

namespace {

QString textOf(const unsigned char* p, int bytes) {
  return QString::fromUtf8(reinterpret_cast<const char*>(p), bytes);
}

// A stored value of SQLite's storage class converted by the column's kind.
template <typename Get>
vb::Variant convert(int storage, ColumnKind kind, Get get) {
  // `get` fetches the value only in the form a branch asks for, which lets column values and
  // function arguments share these rules. Null stays Null for every kind.
  if (storage == SQLITE_NULL) return vb::Variant::null();
  switch (kind) {
    case ColumnKind::Text:
      if (storage == SQLITE_TEXT) return get.text();
      if (storage == SQLITE_INTEGER) return QString::number(get.int64());
      return vb::numberText(get.real());
    case ColumnKind::Date:
      if (storage == SQLITE_TEXT) {
        const QString s = get.text();
        vb::Date d;
        // Text that cannot be read as a date is handed on as text, so bad content stays visible
        // instead of turning into Null.
        if (parseStored(s, &d)) return d;
        return s;
      }
      // A number in a date column is taken as the serial itself.
      return vb::Date{storage == SQLITE_INTEGER ? static_cast<double>(get.int64()) : get.real()};
    case ColumnKind::Boolean:
      if (storage == SQLITE_TEXT) {
        vb::Variant t(get.text());
        bool ok = true;
        double d = t.toDouble(&ok);
        return ok ? vb::Variant(d != 0) : t;
      }
      return vb::Variant(
          (storage == SQLITE_INTEGER ? static_cast<double>(get.int64()) : get.real()) != 0);
    case ColumnKind::Long:
    case ColumnKind::Integer:
      if (storage == SQLITE_INTEGER) {
        const long long n = get.int64();
        // Only an Integer column yields the 16-bit type. A stored 40000 passes the range by and
        // comes back as a 32-bit number from wholeNumber.
        if (kind == ColumnKind::Integer && n >= INT16_MIN && n <= INT16_MAX)
          return vb::Variant(static_cast<int16_t>(n));
        return wholeNumber(n);
      }
      // A fraction found in a whole-number column is returned as it is, not rounded.
      if (storage == SQLITE_FLOAT) return vb::Variant(get.real());
      return get.text();
    case ColumnKind::Single:
      if (storage == SQLITE_TEXT) return get.text();
      return vb::Variant(static_cast<float>(storage == SQLITE_INTEGER ? get.int64() : get.real()));
    case ColumnKind::Double:
      if (storage == SQLITE_TEXT) return get.text();
      return vb::Variant(storage == SQLITE_INTEGER ? static_cast<double>(get.int64()) : get.real());
    case ColumnKind::Untyped:
    case ColumnKind::Stored:
      break;
  }
  // Only Untyped and Stored get this far. Stored returns the value without interpreting it, while
  // Untyped narrows integers and turns text of the ISO date shape into a date.
  switch (storage) {
    case SQLITE_INTEGER:
      return kind == ColumnKind::Stored ? vb::Variant(static_cast<long long>(get.int64()))
                                        : wholeNumber(get.int64());
    case SQLITE_FLOAT:
      return vb::Variant(get.real());
    default: {
      if (kind == ColumnKind::Stored) return get.text();
      const QString s = get.text();
      vb::Date d;
      // The shape is tested first because the parser accepts more than the stored form. A time
      // alone such as "06:00:00" therefore stays text here, though a Date column would try to
      // parse it.
      if (looksIsoDate(s) && parseStored(s, &d)) return d;
      return s;
    }
  }
}

}  // namespace

vb::Variant columnValue(sqlite3_stmt* st, int col, ColumnKind kind) {
  struct Get {
    sqlite3_stmt* st;
    int col;
    QString text() const {
      // The text is fetched before its length: the call may convert the value to UTF-8, and the
      // byte count must be that of the converted text.
      const unsigned char* p = sqlite3_column_text(st, col);
      return textOf(p, sqlite3_column_bytes(st, col));
    }
    long long int64() const { return sqlite3_column_int64(st, col); }
    double real() const { return sqlite3_column_double(st, col); }
  };
  // The storage type is read before any fetch, since SQLite leaves it undefined once a value has
  // been converted.
  return convert(sqlite3_column_type(st, col), kind, Get{st, col});
}

// A function argument carries no declared type, so it is read as Untyped: ISO date text arrives as
// a date.
vb::Variant argValue(sqlite3_value* v) {
  struct Get {
    sqlite3_value* v;
    QString text() const { return textOf(sqlite3_value_text(v), sqlite3_value_bytes(v)); }
    long long int64() const { return sqlite3_value_int64(v); }
    double real() const { return sqlite3_value_double(v); }
  };
  return convert(sqlite3_value_type(v), ColumnKind::Untyped, Get{v});
}

// The counterpart of argValue for SQL functions. A date leaves as isoText, so a nested function
// that takes the result reads a full date back as a date.
void setResult(sqlite3_context* ctx, const vb::Variant& v) {
  using T = vb::Variant::Type;
  switch (v.type()) {
    case T::Empty:
    case T::Null:
      sqlite3_result_null(ctx);
      return;
    case T::Boolean:
      sqlite3_result_int(ctx, v.toBool() ? -1 : 0);
      return;
    case T::Integer:
    case T::Long:
      sqlite3_result_int(ctx, v.toLong());
      return;
    case T::Single:
    case T::Double:
      // Unlike in bindValue, a whole Double stays a real here: 3.0 is returned as 3.0.
      sqlite3_result_double(ctx, v.toDouble());
      return;
    case T::Date:
    case T::String: {
      const QByteArray utf8 = (v.isDate() ? isoText(v.toDate()) : v.toString()).toUtf8();
      sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
      return;
    }
  }
}

}  // namespace db
