/*
 * Evaluates the built-in functions a script can name, each giving its answer as text for one
 * candidate cell: a member, a day and the shift being tried there. A name is turned into an id by
 * builtinId, evaluateBuiltin splits the argument text into Args, and the switch in evaluate
 * computes the answer from the shared period tables and the model and common helpers. The roster
 * may still hold another value at the candidate cell, so several functions put the candidate shift
 * in its place while counting. Helpers signal an impossible call by throwing vb::Error, which
 * evaluateBuiltin turns into a fallback text and a report to the user.
 */
#include "script/script_builtin.h"

#include <QHash>
#include <array>

#include "common/csv.h"
#include "common/log_files.h"
#include "common/member_lookup.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/text_routines.h"
#include "common/ui_services.h"
#include "common/vb_date.h"
#include "common/vb_error.h"
#include "common/vb_math.h"
#include "model/group_membership.h"
#include "model/holiday_work.h"
#include "model/lunar_calendar.h"
#include "model/run_counting.h"
#include "script/script_state.h"

namespace script {

namespace {

// Each value is the index of its name in kNames and the case label in evaluate, so an entry added
// or moved here must be added or moved there too, and kBuiltinCount adjusted. A name that contains
// another stands before it, as 累計勤務日数 before 勤務日数 and 月日数 before 日, so a search of a text in this
// order meets the longer name first.
enum Builtin : int {
  休日出勤超過日数人数,
  累計平均勤務日数,
  過去指定勤務連続数,
  全要員確保成功,
  グループ番号,
  グループ所属,
  累計勤務日数,
  連続勤務日数,
  連続休み日数,
  週間勤務日数,
  休日勤務日数,
  最小勤務間隔,
  パターン個数,
  割当済人数,
  予定休み数,
  連続休回数,
  組合せ回数,
  前日勤務,
  翌日勤務,
  直近勤務,
  必要人数,
  勤務回数,
  勤務日数,
  勤務時間,
  勤務番号,
  勤務人数,
  開始時刻,
  終了時刻,
  旧暦変換,
  試行回数,
  出勤判定,
  勤務ID,
  ID番号,
  週番号,
  休平日,
  月日数,
  曜日,
  年,
  月,
  日,
};

// The names of the functions above in their order, then the second names.
const char16_t* const kNames[] = {
    u"休日出勤超過日数人数",
    u"累計平均勤務日数",
    u"過去指定勤務連続数",
    u"全要員確保成功",
    u"グループ番号",
    u"グループ所属",
    u"累計勤務日数",
    u"連続勤務日数",
    u"連続休み日数",
    u"週間勤務日数",
    u"休日勤務日数",
    u"最小勤務間隔",
    u"パターン個数",
    u"割当済人数",
    u"予定休み数",
    u"連続休回数",
    u"組合せ回数",
    u"前日勤務",
    u"翌日勤務",
    u"直近勤務",
    u"必要人数",
    u"勤務回数",
    u"勤務日数",
    u"勤務時間",
    u"勤務番号",
    u"勤務人数",
    u"開始時刻",
    u"終了時刻",
    u"旧暦変換",
    u"試行回数",
    u"出勤判定",
    u"勤務ID",
    u"ID番号",
    u"週番号",
    u"休平日",
    u"月日数",
    u"曜日",
    u"年",
    u"月",
    u"日",
};
constexpr int kBuiltinCount = 40;
const char16_t* const kSecondName = u"連休個数";

// A call that cannot be evaluated (an index outside an array, a text that
// must be a number and is not); it gives its result as far as it was set.
[[noreturn]] void fail() {
  // Within evaluateBuiltin this exception ends the evaluation and leads to failureResult. The
  // counting functions at the end of the namespace can also be called directly, and then it
  // reaches their caller.
  throw vb::Error(vb::errSubscriptRange, QStringLiteral("インデックスが有効範囲にありません。"));
}

constexpr int kArgCount = 10;

// The argument fields A0 .. A9, trimmed and without enclosing quotes.
struct Args {
  std::array<QString, kArgCount> a;

  explicit Args(const QString& text) {
    QString delimiter = QStringLiteral(",");
    const QStringList fields = common::CsvSplit(text, delimiter);
    // Fields past the tenth are dropped, and those not supplied stay empty, so a[i] can be read
    // for each index below kArgCount whatever the script wrote.
    for (int i = 0; i < kArgCount && i < fields.size(); ++i) a[i] = common::StripQuotes(fields[i]);
  }
  // Tells a blank argument from a written 0, which the functions with a default need: a blank one
  // selects the candidate's own value, while "0" is taken as an argument.
  bool given(int i) const { return !a[i].isEmpty(); }
  double num(int i) const { return vb::Val(a[i]); }
  int whole(int i) const { return vb::CLng(num(i)); }
  // A whole number from a text that must be wholly numeric.
  int strict(int i) const {
    double v = 0;
    // Unlike whole, which takes whatever number Val makes of the text, this rejects text that does
    // not parse as a number, so the call fails instead of going on with a made-up shift or Id.
    if (!vb::parseNumber(a[i], &v)) fail();
    return vb::CLng(v);
  }
};

model::PeriodState& p() { return model::period(); }

void checkMember(int row) {
  // The limit is the table's size, not Member_Cnt, so this guards the array access only. Row -1,
  // the lookup's answer for an unknown Id, fails here.
  if (row < 0 || row > model::kMaxMember) fail();
}

int32_t cell(int row, int day) {
  checkMember(row);
  // Checked before indexing because the tables are read directly and days come from script
  // arguments.
  if (day < 0 || day > model::kMaxDay) fail();
  return p().Time_Table[row][day];
}

// The stored cell of a day, days before day 1 from the previous period.
int32_t cellOrPrevious(int row, int day) {
  if (day >= 1) return cell(row, day);
  checkMember(row);
  // The previous period is stored backwards from its end: day 0 is column 1, day -1 is column 2,
  // and day -30 is column 31, the furthest that can be read.
  if (1 - day > 31) fail();
  return p().PrevTimeTable[row][1 - day];
}

// What member `row` holds on the candidate day: the candidate shift for the
// member being judged, anyone else's day as it stands in the roster.
int32_t dayOf(int row, const BuiltinCell& c) {
  return row == c.member ? c.shift : cell(row, c.day);
}

// Holiday-class days on which the member holds the candidate shift: the
// judged member's day as the candidate, another member's days as they stand
// (day 0 is no period day).
int holidayShiftDays(int row, const BuiltinCell& c) {
  checkMember(row);
  return model::CountHolidayShiftDays(row, row == c.member ? c.day : 0, c.shift);
}

// The row of a member named by Id; a failure for an Id of no member.
int rowOfId(int id) {
  const int row = common::GetMemberRowFromId(id);
  if (row == -1) fail();
  return row;
}

vb::Date dateOf(int day) {
  // DateSerial carries surplus days into the next month. With a period starting on the 21st of a
  // 30-day month, day 15 becomes the 35th, which is the 5th of the month after.
  return vb::DateSerial(p().RosterYear, p().RosterMonth, p().PeriodStartDay + day - 1);
}

QString number(int v) { return QString::number(v); }
QString truth(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
bool isWork(int32_t shift) { return !common::IsRestShift(shift); }

// Hours + minutes / 60 of a stored time of day. A type without times (a
// rest type, times left blank) has no working hours: 0.
double hoursOf(const vb::Variant& v) {
  if (v.isNull() || v.isEmpty() || v.toString().trimmed().isEmpty()) return 0;
  if (v.isDate()) return vb::Hour(v.toDate()) + vb::Minute(v.toDate()) / 60.0;
  const QStringList parts = v.toString().split(u':');
  // A text needs at least hours and minutes, so "8:30" gives 8.5 while "8" fails. Parts after the
  // second are ignored.
  bool okH = false, okM = parts.size() >= 2;
  const int h = parts[0].trimmed().toInt(&okH);
  const int m = okM ? parts[1].trimmed().toInt(&okM) : 0;
  if (!okH || !okM) fail();
  return h + m / 60.0;
}

QString shiftTime(int shiftNo, int column) {
  const int row = common::GetShiftRowFromNo(shiftNo);
  if (row == 0) return QStringLiteral("0");
  return vb::numberText(hoursOf(p().ShiftTable.get(row, column)));
}

// The serial of the day that begins the week holding `date`, weeks from
// `firstWeekday`.
int64_t weekStart(vb::Date date, int firstWeekday) {
  // Adding 7 before the remainder keeps it from going negative. For a Sunday (1) in weeks starting
  // on Monday (2), (1 - 2 + 7) % 7 is 6, so the week began six days earlier.
  return static_cast<int64_t>(date.serial) - (vb::Weekday(date) - firstWeekday + 7) % 7;
}

// A day of the month given to 勤務回数 as a period day.
int periodDayOfMonthDay(int monthDay) {
  const int start = p().PeriodStartDay;
  // The period runs from its start day into the following month. With a start on the 21st of a
  // 30-day month, the 25th is period day 5, and the 5th, being below 21, belongs to the next month
  // and is day 5 + 30 - 21 + 1 = 15. This is the reverse of dateOf.
  if (monthDay >= start) return monthDay - start + 1;
  const int monthDays = vb::Day(vb::DateSerial(p().RosterYear, p().RosterMonth + 1, 0));
  return monthDay + monthDays - start + 1;
}

QString countMembersOnDay(const Args& a, const BuiltinCell& c) {
  // The third argument is an offset from the candidate day, and it may reach back into the
  // previous period through cellOrPrevious.
  const int x = vb::CLng(a.num(2) + c.day);
  const bool everyone = a.a[1] == u"*";
  // With no group named, the members counted are those of the judged member's own group; "*" sets
  // the group test aside.
  const int group = a.given(1) ? a.whole(1) : common::GetGrpNoFromRow(c.member);
  int n = 0;
  for (int k = 1; k <= p().Member_Cnt; ++k) {
    const int32_t v = cellOrPrevious(k, x);
    const bool hit = a.given(0) ? v == a.num(0) : isWork(v);
    if (hit && (everyone || model::IsGroupMember(common::GetMemberIdFromRow(k), group))) ++n;
  }
  return number(n);
}

QString shiftOfMember(const Args& a, const BuiltinCell& c) {
  // The candidate is given back as the text the caller passed in, not as a number formatted anew.
  if (!a.given(0)) return c.shiftText;
  const int row = rowOfId(a.whole(0));
  if (row == c.member) return c.shiftText;
  return number(cell(row, a.given(1) ? common::GetPeriodDayNo(a.whole(1)) : c.day));
}

QString neighbourDay(const Args& a, const BuiltinCell& c, int direction) {
  const int row = a.num(1) > 0 ? rowOfId(a.whole(1)) : c.member;
  // Needed before the range test below, which would otherwise answer "0" for a row outside the
  // table instead of failing.
  checkMember(row);
  const int x = c.day + direction * a.whole(0);
  // Days the tables cannot hold give "0" rather than a failure, so a rule that looks past either
  // end of the roster still gets a number.
  if (x < 1 - 31 || x > model::kMaxDay) return QStringLiteral("0");
  return number(cellOrPrevious(row, x));
}

QString countInRange(const Args& a, const BuiltinCell& c) {
  int first = 1, last = p().Day_Cnt;
  // The third argument alone decides whether a range was given; without it the whole period is
  // counted.
  if (a.given(2)) {
    first = periodDayOfMonthDay(a.whole(1));
    last = periodDayOfMonthDay(a.whole(2));
  }
  int row = common::GetMemberRowFromId(a.whole(3));
  if (row == -1) row = c.member;
  return number(CntShiftInRange(a.whole(0), c.day, row, c.shift, c.member, first, last));
}

QString hoursWorked(const Args& a, const BuiltinCell& c) {
  const int s = a.whole(0);
  // Hours are rounded per shift before they are added, so the total can differ from the rounded
  // sum of the exact hours.
  auto hours = [](int32_t shift) { return vb::roundHalfEven(common::GetShiftHours(shift)); };
  double sum = 0;
  for (int x = 1; x <= p().Day_Cnt; ++x) {
    const int32_t v = cell(c.member, x);
    if (x != c.day && (s != 0 ? v == s : isWork(v))) sum += hours(v);
  }
  // The loop left out the candidate day, whose stored cell may be out of date; its hours are added
  // here from the candidate shift.
  if (s == 0)
    sum += hours(c.shift);
  else if (c.shift == s)
    sum += hours(s);
  return vb::numberText(sum);
}

QString patternCount(const Args& a, const BuiltinCell& c) {
  const int id = a.given(0) ? a.whole(0) : common::GetMemberIdFromRow(c.member);
  int length = 0;
  // The pattern is as long as the last filled field among 1 to 7, so blanks in between count as
  // positions: "5,1,2,,3" has the Id 5 and a pattern of four.
  for (int i = 7; i >= 2 && length == 0; --i)
    if (a.given(i)) length = i;
  if (length == 0) {
    // No pattern at all is answered with an empty text and no failure report.
    if (!a.given(1)) return QString();
    length = 1;
  }
  std::vector<vb::Variant> pattern;
  for (int i = 1; i <= length; ++i) pattern.emplace_back(a.num(i));
  const int row = common::GetMemberRowFromId(id);
  // An Id of no member has no row to read, and dayOf would fail on it, so the candidate shift is
  // passed instead.
  const int32_t day = row < 0 ? c.shift : dayOf(row, c);
  return number(model::CountPatternMatches(id, c.day, day, pattern));
}

QString smallestGap(const Args& a, const BuiltinCell& c) {
  const int dayCnt = p().Day_Cnt;
  int row = common::GetMemberRowFromId(a.whole(1));
  if (row < 1) row = c.member;
  const int s = a.whole(0);
  // The number of days in the period stands for "none found". A gap within the period is at most
  // one less, so for a candidate day inside the period the two cannot be confused.
  double value = dayCnt;
  // A gap is measured from the candidate day, so there is none to measure unless the candidate
  // puts this shift on this very member.
  if (row != c.member || c.shift != s) return vb::numberText(value);
  for (int x = c.day - 1; x >= 1; --x)
    if (cell(row, x) == s) {
      value = std::min<double>(value, c.day - x);
      break;
    }
  // The previous period is searched only when no earlier day of this one holds the shift, since
  // any hit there lies further back. For candidate day 3 and a hit on day 0 (k = 1), the gap is 3
  // - 1 + 1 = 3.
  if (value == dayCnt)
    for (int k = 1; k <= 31; ++k)
      if (cellOrPrevious(row, 1 - k) == s) {
        value = c.day - 1 + k;
        break;
      }
  // The nearest later day replaces the value only if it is closer: for day 10 with the shift also
  // on days 4 and 13, the gap of 6 found looking back gives way to 3.
  for (int x = c.day + 1; x <= dayCnt; ++x)
    if (cell(row, x) == s) {
      value = std::min<double>(value, x - c.day);
      break;
    }
  return vb::numberText(value);
}

QString averageWorkDays() {
  const int n = p().Member_Cnt;
  // Without members the average would divide by zero, so the call fails instead.
  if (n == 0) fail();
  double sum = 0;
  for (int r = 1; r <= n; ++r) sum += p().Member_Sum[r][32];
  return vb::numberText(sum / n);
}

QString groupMembership(const QString& argText, const BuiltinCell& c) {
  const int id = common::GetMemberIdFromRow(c.member);
  // Reads the raw argument text rather than Args, so a list of more than ten groups is tested in
  // full; the first group that matches settles the answer.
  for (const QString& g : argText.split(u','))
    if (model::IsGroupMember(id, vb::CLng(vb::Val(g)))) return truth(true);
  return truth(false);
}

QString evaluate(int id, const QString& argText, const Args& a, const BuiltinCell& c) {
  const int m = c.member, d = c.day;
  switch (id) {
    case 勤務ID: {
      const int s = a.whole(0);
      int found = 0;
      for (int k = 1; k <= p().Member_Cnt; ++k)
        if (k != m && cell(k, d) == s) found = common::GetMemberIdFromRow(k);
      return number(found);
    }
    case 開始時刻:
      return shiftTime(a.given(0) ? a.strict(0) : c.shift, model::shiftcol::開始時刻);
    case 終了時刻:
      return shiftTime(a.given(0) ? a.strict(0) : c.shift, model::shiftcol::終了時刻);
    case 全要員確保成功:
      return truth(model::period().AllSecured != 0);
    case 試行回数:
      return number(model::period().TryNo);
    case 勤務人数:
      return countMembersOnDay(a, c);
    case 割当済人数: {
      int n = 0;
      for (int k = 1; k <= p().Member_Cnt; ++k)
        if (cell(k, d) == a.num(0)) ++n;
      return number(n);
    }
    case 休平日: {
      const int row = 40 + p().PeriodStartDay + d - 1 + a.whole(0);
      // The offset comes from the script and can point before or past the calendar, so the row is
      // checked before it is used.
      if (row < 0 || row >= static_cast<int>(p().HolidayCal.size())) fail();
      return number(p().HolidayCal[row][2]);
    }
    case 年:
      return number(vb::Year(dateOf(d)));
    case 月:
      return number(vb::Month(dateOf(d)));
    case 日:
      return number(vb::Day(dateOf(d)));
    case 曜日:
      return number(vb::Weekday(dateOf(d)));
    case 週番号: {
      // The first weekday 0, the system's setting, is Sunday here.
      const int w = a.whole(0) == 0 ? 1 : a.whole(0);
      if (w < 1 || w > 7) fail();
      // Counted on from the week of the month's 1st, also past 1 January.
      const vb::Date first = vb::DateSerial(p().RosterYear, p().RosterMonth, 1);
      // Both dates are moved to the start of their week, which makes the difference a multiple of
      // 7. If the 1st is a Wednesday and weeks start on Sunday, its week starts on day -2, and the
      // 5th, a Sunday, starts its own: 7 / 7 + 1 gives week 2.
      const int64_t weeks = (weekStart(dateOf(d), w) - weekStart(first, w)) / 7;
      return number(static_cast<int>(weeks) + 1);
    }
    case 予定休み数: {
      const int row = a.given(0) ? rowOfId(a.whole(0)) : m;
      checkMember(row);
      return p().MemberList.get(row, model::membercol::予定休み数).toString();
    }
    case 月日数:
      return number(p().Day_Cnt);
    case 勤務番号:
      return shiftOfMember(a, c);
    case ID番号:
      return number(common::GetMemberIdFromRow(m));
    case グループ番号:
      return number(common::GetGrpNoFromRow(m));
    case グループ所属:
      return groupMembership(argText, c);
    case 前日勤務:
      return neighbourDay(a, c, -1);
    case 翌日勤務:
      return neighbourDay(a, c, 1);
    case 直近勤務: {
      int row = common::GetMemberRowFromId(a.whole(0));
      if (row == -1) row = m;
      return number(common::GetNeighborShift(row, d, a.num(1) != 0));
    }
    case 累計勤務日数:
      checkMember(m);
      return vb::singleText(p().Member_Sum[m][32]);
    case 累計平均勤務日数:
      return averageWorkDays();
    case 勤務回数:
      return countInRange(a, c);
    case 勤務日数: {
      const int row = a.given(2) ? rowOfId(a.whole(2)) : m;
      return number(CntWorkDaysByDayKind(a.whole(0), a.whole(1), d, row, dayOf(row, c)));
    }
    case 勤務時間:
      return hoursWorked(a, c);
    case 連続勤務日数: {
      const int row = a.given(0) ? a.whole(0) : m;
      return number(model::GetShiftRunLength(row, d, dayOf(row, c), a.whole(1)));
    }
    case 連続休み日数:
      return number(model::GetRestRunLength(a.given(0) ? a.whole(0) : m, d));
    case 連続休回数:
      return number(model::CountRestRuns(a.whole(0), a.given(1) ? a.whole(1) : m));
    case パターン個数:
      return patternCount(a, c);
    case 週間勤務日数: {
      const int s = a.whole(0);
      const int w = a.whole(1) == 0 ? 1 : a.whole(1);
      checkMember(m);
      return number(model::GetWeekWorkDays(m, d, w, s, c.shift) + (s > 0 && c.shift == s ? 1 : 0));
    }
    case 休日勤務日数: {
      const int row = a.given(0) ? rowOfId(a.whole(0)) : m;
      return number(c.shift > 0 ? holidayShiftDays(row, c) : 0);
    }
    case 休日出勤超過日数人数: {
      int n = 0;
      for (int k = 1; k <= p().Member_Cnt; ++k)
        if (holidayShiftDays(k, c) > a.num(0)) ++n;
      return number(n);
    }
    case 過去指定勤務連続数:
      return number(model::CountSameShiftBefore(a.given(1) ? a.whole(1) : m,
                                                a.given(2) ? a.whole(2) : d, a.whole(0)));
    case 最小勤務間隔:
      return smallestGap(a, c);
    case 組合せ回数: {
      // The Ids are read strictly, so a missing or non-numeric one fails the call.
      const int first = rowOfId(a.strict(1)), second = rowOfId(a.strict(2));
      return number(model::CntComboDays(a.whole(0), first, second, d, m, c.shift));
    }
    case 出勤判定:
      return truth(isWork(a.whole(0)));
    case 必要人数: {
      const int row = common::GetShiftRowFromNo(a.whole(0));
      if (row == 0) return QStringLiteral("0");
      // NeedTable is indexed directly below, so both indexes are checked first; a shift number
      // that is not found has already been answered with "0".
      if (row > model::kMaxShift || d < 0 || d > model::kMaxDay) fail();
      return number(p().NeedTable[row][d]);
    }
    case 旧暦変換:
      return model::GetLunarInfo(dateOf(d), a.whole(0), 0).toString();
    default:
      return QString();
  }
}

// What a failing call gives.
QString failureResult(int id) {
  // For these three ids the fallback equals what evaluate answers when its search finds nothing,
  // so a failed call reads like a search without a hit. The others give an empty text.
  switch (id) {
    case 勤務ID:
    case 必要人数:
      return QStringLiteral("0");
    case グループ所属:
      return truth(false);
    default:
      return QString();
  }
}

void reportFailure(const QString& name, const QString& argText, const QString& result,
                   FailureReport report) {
  const QString title = QStringLiteral("関数エラー") + QStringLiteral("　　戻り値：") + result;
  const QString text = QStringLiteral("関数の呼び出し形式に不備があります！\r\n\r\n関数名：") +
                       name + QStringLiteral("\r\nパラメータ：") + argText;
  ScriptState& s = state();
  // In this mode a box appears only while the flag in the script state is unset, and later
  // failures go to the log. A failure reported in the other mode sets the flag as well.
  if (report == FailureReport::FirstBoxThenLog && s.builtinFailureShown) {
    // The line breaks of the box text become spaces so that they do not split the log entry.
    common::WriteLogQuiet(title + u' ' +
                          QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    return;
  }
  // Set before the box opens, so that a failure arriving while it is still on screen finds the
  // flag set.
  s.builtinFailureShown = true;
  ui::services().msgBox(text, ui::vbOKOnly | ui::vbSystemModal, title);
}

}  // namespace

const QStringList& builtinNames() {
  static const QStringList names = [] {
    QStringList n;
    for (int i = 0; i < kBuiltinCount; ++i) {
      n << QString::fromUtf16(kNames[i]);
      // The second name directly follows the name it stands for. The list is therefore one longer
      // than kBuiltinCount, and a position in it is not an id; use builtinId for that.
      if (i == 連続休回数) n << QString::fromUtf16(kSecondName);
    }
    return n;
  }();
  return names;
}

int builtinId(const QString& name) {
  static const QHash<QString, int> ids = [] {
    QHash<QString, int> h;
    for (int i = 0; i < kBuiltinCount; ++i) h.insert(QString::fromUtf16(kNames[i]), i);
    h.insert(QString::fromUtf16(kSecondName), 連続休回数);
    return h;
  }();
  // Upper-casing lets the Latin letters in names such as 勤務ID be written in either case. An
  // unknown name gives -1, which evaluateBuiltin answers with an empty value and no report.
  return ids.value(name.toUpper(), -1);
}

BuiltinCell builtinCell(const QString& member, const QString& day, const QString& shift) {
  // The shift is kept both as a number for comparing and counting and as the original text, which
  // 勤務番号 hands back unchanged.
  return BuiltinCell{vb::CLng(vb::Val(member)), vb::CLng(vb::Val(day)), vb::CLng(vb::Val(shift)),
                     shift};
}

BuiltinValue evaluateBuiltin(int id, const QString& name, const QString& argText,
                             const BuiltinCell& cell, FailureReport report) {
  if (id < 0) return BuiltinValue{};
  try {
    const Args a(argText);
    // 旧暦変換 is marked as text because its answer is not a number or truth value to the script;
    // ScriptBuiltin puts quotes around such a value. A failed call is never marked, so its result
    // stays unquoted.
    return BuiltinValue{evaluate(id, argText, a, cell), id == 旧暦変換};
  } catch (const vb::Error&) {
  }
  const QString result = failureResult(id);
  reportFailure(name, argText, result, report);
  return BuiltinValue{result, false};
}

QString ScriptBuiltin(const QString& name, const QString& argText, const QString& member,
                      const QString& day, const QString& shift) {
  const BuiltinValue v = evaluateBuiltin(builtinId(name), name, argText,
                                         builtinCell(member, day, shift), FailureReport::EveryBox);
  return v.isText ? u'"' + v.text + u'"' : v.text;
}

int16_t CntShiftInRange(int16_t s, int16_t d, int16_t r, int16_t c, int16_t m, int16_t f,
                        int16_t l) {
  int16_t n = 0;
  for (int x = f; x <= l; ++x) {
    // On the candidate day of the judged member the candidate shift is tested, and the stored cell
    // is skipped so that the day is not counted twice. For another member's row r differs from m,
    // and each day is read from the roster. A range whose end lies before its start counts 0.
    if (x == d && r == m) {
      if (s != 0 ? c == s : c != 0) ++n;
      continue;
    }
    const int32_t v = cell(r, x);
    if (s != 0 ? v == s : isWork(v)) ++n;
  }
  return n;
}

int16_t CntWorkDaysByDayKind(int16_t s, int16_t k, int16_t d, int16_t r, int16_t c) {
  auto matches = [k](int x) {
    // Kind 0 takes each day, 1 to 7 a weekday, 10 the days with a non-zero DayClass and 11 the
    // rest; another kind matches no day, so the count is 0.
    if (k == 0) return true;
    if (k >= 1 && k <= 7) return common::GetDayWeekday(x) == k;
    const bool holiday = x >= 0 && x <= model::kMaxDay && p().DayClass[x] != 0;
    if (k == 10) return holiday;
    if (k == 11) return !holiday;
    return false;
  };
  int16_t n = 0;
  for (int x = 1; x <= p().Day_Cnt; ++x) {
    // Day d is left out here and judged once after the loop with the value c. The caller passes
    // dayOf for c, so for a member other than the judged one it is simply the stored cell.
    if (x == d || !matches(x)) continue;
    const int32_t v = cell(r, x);
    if (s != 0 ? v == s : isWork(v)) ++n;
  }
  if (isWork(c) && matches(d) && (s == 0 || c == s)) ++n;
  return n;
}

}  // namespace script
