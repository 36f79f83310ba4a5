/*
 * Registers the vb_ functions with a SQLite connection, so that statements can use Visual Basic
 * style conversions, dates and text functions, along with two aggregates and a LIKE with other
 * wildcards. Scalar calls enter through one callback, which finds the function in SQLite's user
 * data, converts the arguments and stores the result. An error thrown on the way becomes the
 * statement's error text and is also remembered, so that functionError can give its number back to
 * the code that sees the failed statement.
 */
#include "db/sql_functions.h"

#include <sqlite3.h>

#include <cmath>
#include <vector>

#include "common/vb_date.h"
#include "common/vb_error.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "db/db_values.h"
#include "db/index_check.h"

namespace db {

namespace {

using Args = std::vector<vb::Variant>;

Args argsOf(int argc, sqlite3_value** argv) {
  Args a;
  a.reserve(argc);
  for (int i = 0; i < argc; ++i) a.push_back(argValue(argv[i]));
  return a;
}

// Null, Empty and text that is not a number all count as false; any number but 0 is true.
bool truth(const vb::Variant& v) {
  if (v.isNull() || v.isEmpty()) return false;
  bool ok = true;
  double d = v.toDouble(&ok);
  return ok && d != 0;
}

// A date argument; one beyond the years of the calendar overflows, as in a
// script.
bool asDate(const vb::Variant& v, vb::Date* out) {
  if (v.isNull() || v.isEmpty()) return false;
  bool ok = true;
  *out = v.toDate(&ok);
  // The range is tested only after a successful conversion: a value that is no date returns false,
  // which the callers turn into Null, while a date out of range fails the statement.
  if (ok && !vb::inDateRange(*out)) vb::raise(vb::errOverflow);
  return ok;
}

// A whole-number argument as CLng takes it: one beyond a Long overflows.
int32_t longOf(const vb::Variant& v) {
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  const double r = vb::roundHalfEven(v.toDouble());
  // Written as a negated range so that NaN, for which both comparisons are false, raises the
  // overflow too instead of reaching the cast.
  if (!(r >= INT32_MIN && r <= INT32_MAX)) vb::raise(vb::errOverflow);
  return static_cast<int32_t>(r);
}

// Scalar functions: each maps its arguments to a value.
using Scalar = vb::Variant (*)(const Args&);

// SQLite works out all three arguments before the call, so an error in the branch not chosen still
// fails the statement.
vb::Variant fnIIf(const Args& a) { return truth(a[0]) ? a[1] : a[2]; }
vb::Variant fnIsNull(const Args& a) { return vb::Variant(a[0].isNull()); }
// Without a second argument Null becomes the empty text, not 0, even where the column holds
// numbers.
vb::Variant fnNz(const Args& a) {
  if (!a[0].isNull()) return a[0];
  return a.size() > 1 ? a[1] : vb::Variant(QString());
}
// "&": Null joins as the empty text; Null & Null is Null.
vb::Variant fnCat(const Args& a) {
  if (a[0].isNull() && a[1].isNull()) return vb::Variant::null();
  return vb::Variant(a[0].toString() + a[1].toString());
}
vb::Variant fnFormat(const Args& a) {
  if (a[0].isNull()) return vb::Variant::null();
  return vb::Variant(a.size() > 1 ? vb::Format(a[0], a[1].toString()) : vb::Format(a[0]));
}
vb::Variant fnWeekday(const Args& a) {
  vb::Date d;
  if (!asDate(a[0], &d)) return vb::Variant::null();
  int w = vb::Weekday(d);
  if (a.size() > 1 && !a[1].isNull()) {
    const int first = a[1].toLong();  // 1 = Sunday … 7 = Saturday
    // Renumbers the day so that the given first day becomes 1. With Monday (2) as first day,
    // Sunday is (1 - 2 + 7) % 7 + 1 = 7. A first day outside 1..7 is ignored and Sunday stays 1.
    if (first >= 1 && first <= 7) w = (w - first + 7) % 7 + 1;
  }
  return vb::Variant(w);
}
vb::Variant fnChoose(const Args& a) {
  if (a[0].isNull()) return vb::Variant::null();
  // The choices start at a[1], so the index serves as the position directly. With three choices
  // a.size() is 4 and 1 to 3 are valid: 2.9 picks the second, 0 and 4 give Null. The range is
  // tested as a double, before the cast, so a huge index cannot overflow.
  const double i = vb::Fix(a[0].toDouble());
  if (!(i >= 1 && i < static_cast<double>(a.size()))) return vb::Variant::null();
  return a[static_cast<size_t>(i)];
}
vb::Variant fnDateSerial(const Args& a) {
  for (const auto& v : a)
    if (v.isNull()) return vb::Variant::null();
  const vb::Date d = vb::DateSerial(longOf(a[0]), longOf(a[1]), longOf(a[2]));
  if (!vb::inDateRange(d)) vb::raise(vb::errOverflow);
  return vb::Variant(d);
}
// One body serves the year, month, day, hour, minute and second functions; the part is a template
// argument, so each instance is a plain function that fits the Scalar pointer.
template <int (*Part)(vb::Date)>
vb::Variant fnDatePart(const Args& a) {
  vb::Date d;
  if (!asDate(a[0], &d)) return vb::Variant::null();
  return vb::Variant(Part(d));
}
vb::Variant fnVal(const Args& a) { return vb::Variant(vb::Val(a[0].toString())); }
vb::Variant fnCLng(const Args& a) {
  if (a[0].isNull()) return vb::Variant::null();
  return vb::Variant(vb::CLng(a[0].toDouble()));
}
vb::Variant fnCDbl(const Args& a) {
  if (a[0].isNull()) return vb::Variant::null();
  return vb::Variant(a[0].toDouble());
}
vb::Variant fnCStr(const Args& a) { return vb::Variant(a[0].toString()); }
vb::Variant fnCDate(const Args& a) {
  vb::Date d;
  if (!asDate(a[0], &d)) return vb::Variant::null();
  return vb::Variant(d);
}
vb::Variant fnInt(const Args& a) {
  if (a[0].isNull()) return vb::Variant::null();
  return vb::Variant(vb::Int(a[0].toDouble()));
}
vb::Variant fnFix(const Args& a) {
  if (a[0].isNull()) return vb::Variant::null();
  return vb::Variant(vb::Fix(a[0].toDouble()));
}
vb::Variant fnLen(const Args& a) {
  if (a[0].isNull()) return vb::Variant::null();
  return vb::Variant(static_cast<int>(a[0].toString().size()));
}
vb::Variant fnLeft(const Args& a) {
  if (a[0].isNull()) return vb::Variant::null();
  // The count is raised to 0 because Qt's left() returns the whole string for a negative count;
  // right() below is guarded in the same way.
  return vb::Variant(a[0].toString().left(std::max(0, a[1].toLong())));
}
vb::Variant fnRight(const Args& a) {
  if (a[0].isNull()) return vb::Variant::null();
  return vb::Variant(a[0].toString().right(std::max(0, a[1].toLong())));
}
vb::Variant fnMid(const Args& a) {
  if (a[0].isNull()) return vb::Variant::null();
  const int start = std::max(1, a[1].toLong());
  // A length of -1 tells Qt's mid() to take the rest of the text. Positions count from 1 here and
  // from 0 in Qt: Mid("abcdef", 2, 3) becomes mid(1, 3), which is "bcd".
  const int len = a.size() > 2 ? std::max(0, a[2].toLong()) : -1;
  return vb::Variant(a[0].toString().mid(start - 1, len));
}
vb::Variant fnInStr(const Args& a) {
  // InStr(text, part) or InStr(start, text, part).
  const bool withStart = a.size() > 2;
  const vb::Variant& text = withStart ? a[1] : a[0];
  const vb::Variant& part = withStart ? a[2] : a[1];
  if (text.isNull() || part.isNull()) return vb::Variant::null();
  const int start = withStart ? std::max(1, a[0].toLong()) : 1;
  // The + 1 turns Qt's position into one counted from 1 and its -1 for "not found" into 0.
  // InStr(3, "abcabc", "a") searches from index 2, finds index 3 and gives 4. The search heeds
  // case, unlike LIKE.
  return vb::Variant(static_cast<int>(text.toString().indexOf(part.toString(), start - 1) + 1));
}
vb::Variant fnUCase(const Args& a) {
  return a[0].isNull() ? a[0] : vb::Variant(a[0].toString().toUpper());
}
vb::Variant fnLCase(const Args& a) {
  return a[0].isNull() ? a[0] : vb::Variant(a[0].toString().toLower());
}
vb::Variant fnTrim(const Args& a) {
  // trimmed() strips tabs and line breaks as well as blanks, at both ends.
  return a[0].isNull() ? a[0] : vb::Variant(a[0].toString().trimmed());
}
vb::Variant fnNow(const Args&) {
  return vb::Variant(vb::fromQDateTime(QDateTime::currentDateTime()));
}
vb::Variant fnDate(const Args&) { return vb::Variant(vb::fromQDate(QDate::currentDate())); }

// The last error that a function raised.
vb::Error& raised() {
  static vb::Error error(0, QString());
  return error;
}

// An error that a function raises fails the statement with its text.
void callScalar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto fn = reinterpret_cast<Scalar>(sqlite3_user_data(ctx));
  // The exception has to be caught here, as it must not travel through SQLite's C code.
  try {
    setResult(ctx, fn(argsOf(argc, argv)));
  } catch (const vb::Error& e) {
    // SQLite passes on only the text, so the number and description are kept here for
    // functionError. The latest error overwrites the one before.
    raised() = e;
    const QByteArray text = e.text().toUtf8();
    sqlite3_result_error(ctx, text.constData(), static_cast<int>(text.size()));
  }
}

// First and Last: the value of the first or last row of the group.
template <bool kLast>
void stepFirstLast(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // SQLite hands out this memory filled with zeros on a group's first row, so a null slot means
  // that no value is held yet. The call returns null when memory runs out.
  auto** slot =
      static_cast<sqlite3_value**>(sqlite3_aggregate_context(ctx, sizeof(sqlite3_value*)));
  if (!slot) return;
  if (*slot && !kLast) return;
  // Freeing a null slot does nothing, which covers the first row. The value is duplicated because
  // argv is valid only during this call.
  sqlite3_value_free(*slot);
  *slot = sqlite3_value_dup(argv[0]);
}
void finalFirstLast(sqlite3_context* ctx) {
  // A size of 0 asks for the existing memory without making any, so a group without rows gets null
  // here and yields NULL. SQLite copies the value into the result, after which the duplicate has
  // to be freed.
  auto** slot = static_cast<sqlite3_value**>(sqlite3_aggregate_context(ctx, 0));
  if (slot && *slot) {
    sqlite3_result_value(ctx, *slot);
    sqlite3_value_free(*slot);
  } else {
    sqlite3_result_null(ctx);
  }
}

void callLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // like(pattern, text[, escape]): SQLite passes the pattern first.
  (void)argc;
  // NULL on either side gives NULL, not 0, so NOT LIKE does not select such rows either.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const QString pattern = argValue(argv[0]).toString();
  const QString text = argValue(argv[1]).toString();
  sqlite3_result_int(ctx, likeMatch(text, pattern) ? 1 : 0);
}

// Matches the rest of the text from ti against the rest of the pattern from pi. It recurses only
// after a star, trying each place where the remaining pattern could begin: for "abc" and "a*c" it
// tries "bc", then "c", which fits.
bool matchFrom(const QString& t, int ti, const QString& p, int pi) {
  while (pi < p.size()) {
    const QChar c = p[pi];
    if (c == u'*' || c == u'%') {
      while (pi < p.size() && (p[pi] == u'*' || p[pi] == u'%')) ++pi;
      // A star at the end takes whatever text is left, even none.
      if (pi == p.size()) return true;
      for (int k = ti; k <= t.size(); ++k)
        if (matchFrom(t, k, p, pi)) return true;
      return false;
    }
    if (ti >= t.size()) return false;
    if (c == u'?' || c == u'_') {
      ++ti, ++pi;
    } else if (c == u'#') {
      // isDigit() accepts any Unicode decimal digit, so a full-width digit matches "#" too.
      if (!t[ti].isDigit()) return false;
      ++ti, ++pi;
    } else if (c == u'[') {
      // A "[" without a closing "]" matches nothing. Wildcards inside brackets stand for
      // themselves, so "[*]" finds a star.
      const int close = p.indexOf(u']', pi + 1);
      if (close < 0) return false;
      QString set = p.mid(pi + 1, close - pi - 1);
      const bool negate = set.startsWith(u'!');
      if (negate) set.remove(0, 1);
      bool in = false;
      const QChar ch = t[ti].toLower();
      for (int k = 0; k < set.size(); ++k) {
        // A range needs a character on both sides of the "-"; at the start or end of the set, as
        // in "[a-]", it is an ordinary character.
        if (k + 2 < set.size() && set[k + 1] == u'-') {
          if (ch >= set[k].toLower() && ch <= set[k + 2].toLower()) in = true;
          k += 2;
        } else if (set[k].toLower() == ch) {
          in = true;
        }
      }
      // Fails in both wrong cases: the character is listed in a "[!...]" set, or not listed in a
      // plain one.
      if (in == negate) return false;
      ++ti;
      pi = close + 1;
    } else {
      if (t[ti].toLower() != c.toLower()) return false;
      ++ti, ++pi;
    }
  }
  // The pattern must use up the whole text: "ab" does not match "abc".
  return ti == t.size();
}

}  // namespace

// The message is compared with the text of the remembered error, since that error may stem from an
// earlier statement. Number 0 means that none was raised yet. On false, *error is left as it was.
bool functionError(const QString& message, Error* error) {
  const vb::Error& e = raised();
  if (e.number() == 0 || message != e.text()) return false;
  *error = Error{e.number(), e.description()};
  return true;
}

bool likeMatch(const QString& text, const QString& pattern) {
  return matchFrom(text, 0, pattern, 0);
}

int registerSqlFunctions(sqlite3* db) {
  // For a fixed count SQLite rejects calls with any other number of arguments, so the functions
  // index theirs without testing. Two rows with one name are two forms of the same function, and
  // -1 accepts any count.
  static const struct {
    const char* name;
    int args;
    Scalar fn;
    bool deterministic;
  } kScalars[] = {
      {"vb_iif", 3, fnIIf, true},
      {"vb_isnull", 1, fnIsNull, true},
      {"vb_nz", 1, fnNz, true},
      {"vb_nz", 2, fnNz, true},
      {"vb_cat", 2, fnCat, true},
      {"vb_format", 1, fnFormat, true},
      {"vb_format", 2, fnFormat, true},
      {"vb_weekday", 1, fnWeekday, true},
      {"vb_weekday", 2, fnWeekday, true},
      {"vb_choose", -1, fnChoose, true},
      {"vb_dateserial", 3, fnDateSerial, true},
      {"vb_year", 1, fnDatePart<vb::Year>, true},
      {"vb_month", 1, fnDatePart<vb::Month>, true},
      {"vb_day", 1, fnDatePart<vb::Day>, true},
      {"vb_hour", 1, fnDatePart<vb::Hour>, true},
      {"vb_minute", 1, fnDatePart<vb::Minute>, true},
      {"vb_second", 1, fnDatePart<vb::Second>, true},
      {"vb_val", 1, fnVal, true},
      {"vb_clng", 1, fnCLng, true},
      {"vb_cdbl", 1, fnCDbl, true},
      {"vb_cstr", 1, fnCStr, true},
      {"vb_cdate", 1, fnCDate, true},
      {"vb_int", 1, fnInt, true},
      {"vb_fix", 1, fnFix, true},
      {"vb_len", 1, fnLen, true},
      {"vb_left", 2, fnLeft, true},
      {"vb_right", 2, fnRight, true},
      {"vb_mid", 2, fnMid, true},
      {"vb_mid", 3, fnMid, true},
      {"vb_instr", 2, fnInStr, true},
      {"vb_instr", 3, fnInStr, true},
      {"vb_ucase", 1, fnUCase, true},
      {"vb_lcase", 1, fnLCase, true},
      {"vb_trim", 1, fnTrim, true},
      {"vb_now", 0, fnNow, false},
      {"vb_date", 0, fnDate, false},
  };
  for (const auto& f : kScalars) {
    // The deterministic flag lets SQLite compute a call with constant arguments once and reuse the
    // result. The clock functions go without it, as their value changes between calls.
    const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
    int rc = sqlite3_create_function_v2(db, f.name, f.args, flags, reinterpret_cast<void*>(f.fn),
                                        callScalar, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  int rc = sqlite3_create_function_v2(db, "vb_first", 1, SQLITE_UTF8, nullptr, nullptr,
                                      stepFirstLast<false>, finalFirstLast, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function_v2(db, "vb_last", 1, SQLITE_UTF8, nullptr, nullptr,
                                    stepFirstLast<true>, finalFirstLast, nullptr);
  // Registering "like" with two arguments replaces what the LIKE operator calls on this
  // connection, so *, ?, # and [...] work there beside % and _. The form with ESCAPE has three
  // arguments and is not replaced.
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                    callLike, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = registerEntrySum(db);
  return rc;
}

}  // namespace db
