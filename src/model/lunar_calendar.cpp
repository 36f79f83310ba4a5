/*
 * Answers calendar questions about a date in two independent ways. GetLunarInfo loads the month
 * lines into the period's LunarTable when needed, finds the month that holds the date, and hands
 * that line with the days elapsed to answerFor. GetRokuyoColor builds on its text answer. The
 * solar terms need no file: GetSolarTerm tries the two terms of the date's month through the
 * formula in SolarTermDay.
 */
#include "model/lunar_calendar.h"

#include <QFileInfo>
#include <array>
#include <cmath>
#include <limits>

#include "common/paths.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/text_file.h"
#include "common/vb_date.h"
#include "common/vb_math.h"

namespace model {

namespace {

// Each name is two characters and a comma, so name i starts at i * 3.
const QString kRokuyoNames = QStringLiteral("先勝,友引,先負,仏滅,大安,赤口");
const QString kStems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
const QString kBranches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
const QString kLeapText = QStringLiteral("閏");

// d is the term's day of the month, with its fraction, at x = 0 in SolarTermDay; a is how far it
// moves later per year before leap days are taken off.
struct SolarTerm {
  const char16_t* name;
  double d;
  double a;
};

// Terms 2m - 1 and 2m fall in month m.
constexpr std::array<SolarTerm, 24> kSolarTerms = {{
    {u"小寒", 6.3811, 0.242778},  {u"大寒", 21.1046, 0.242765}, {u"立春", 4.8693, 0.242713},
    {u"雨水", 19.7062, 0.242627}, {u"啓蟄", 6.3968, 0.242512},  {u"春分", 21.4471, 0.242377},
    {u"清明", 5.628, 0.242231},   {u"穀雨", 20.9375, 0.242083}, {u"立夏", 6.3771, 0.241945},
    {u"小満", 21.93, 0.241825},   {u"芒種", 6.5733, 0.241731},  {u"夏至", 22.2747, 0.241669},
    {u"小暑", 8.0091, 0.241642},  {u"大暑", 23.7317, 0.241654}, {u"立秋", 8.4102, 0.241703},
    {u"処暑", 24.0125, 0.241786}, {u"白露", 8.5186, 0.241898},  {u"秋分", 23.8896, 0.242032},
    {u"寒露", 9.1414, 0.242179},  {u"霜降", 24.2487, 0.242328}, {u"立冬", 8.2396, 0.242469},
    {u"小雪", 23.1189, 0.242592}, {u"大雪", 7.9152, 0.242689},  {u"冬至", 22.6587, 0.242752},
}};

// The year that a line begins with; false for a line whose first field
// begins with no year of the calendar (a damaged line).
bool leadingYear(const QStringList& entry, int* year) {
  const double y = entry.isEmpty() ? 0 : vb::Val(entry[0].left(4));
  if (!(y >= 0 && y <= 9999)) return false;
  *year = static_cast<int>(y);
  return true;
}

// Remainder that continues the cycle backwards for negative counts.
int cycleIndex(int k, int n) { return ((k % n) + n) % n; }

// The answer for one kind from the month line and the days into the month;
// kLunarFailure for a line with fewer fields than the kind needs.
vb::Variant answerFor(const QStringList& line, int b, int kind, int form, vb::Date date) {
  const bool number = form == kLunarNumberForm;
  switch (kind) {
    case kLunarDate: {
      if (line.size() < 2) return kLunarFailure;
      const QString& lunar = line[1];
      // The line holds the month's first day and b counts from 0: "20240101" with b = 14 gives day
      // 15.
      const int day = vb::FixLong(vb::Val(lunar.right(2))) + b;
      return lunar.left(6) + QStringLiteral("%1").arg(day, 2, 10, QChar(u'0'));
    }
    case kRokuyo: {
      if (line.size() < 2) return kLunarFailure;
      const int month = vb::FixLong(vb::Val(line[1].mid(4, 2)));
      // The cycle restarts with each lunar month at a name set by the month number: month 8, day
      // 15 gives 7 + 14 = 21, index 3, 仏滅.
      const int index = cycleIndex(month - 1 + b, 6);
      if (number) return static_cast<int16_t>(index);
      return kRokuyoNames.mid(index * 3, 2);
    }
    case kLeapMark:
      if (line.size() < 3) return kLunarFailure;
      if (number) return static_cast<int16_t>(line[2] == kLeapText ? 1 : 0);
      return line[2];
    case kSexagenaryDay: {
      const double k = std::floor(date.serial) - vb::DateSerial(2001, 1, 1).serial;
      // Checked before the narrowing to 16 bits; the text form fails beyond the same range.
      if (k < std::numeric_limits<int16_t>::min() || k > std::numeric_limits<int16_t>::max())
        return kLunarFailure;
      const int n = static_cast<int>(k);
      if (number) return static_cast<int16_t>(n);
      // Day 0, 2001-01-01, is 甲子; the day before gives -1, which wraps to the last stem and
      // branch, 癸亥.
      return QString(kStems[cycleIndex(n, 10)]) + kBranches[cycleIndex(n, 12)];
    }
    default:
      return kLunarNoFile;
  }
}

}  // namespace

QString LunarCalendarPath() {
  return paths::join(paths::join(shell::state().MyPath, QStringLiteral("parts")),
                     QStringLiteral("lunar-solar-calendar.txt"));
}

QString ReadFileAsText(const QString& path) {
  return textfile::read(path, QStringLiteral("shift_jis"));
}

bool IsLunarTableLoaded(const std::vector<QStringList>& table) {
  return table.size() >= 2 && table[1].size() >= 2;
}

void LoadLunarTable(const QString& path, std::vector<QStringList>& table) {
  table.clear();
  // Lines must end in CR LF; a file with bare LF would come out as one line.
  const QStringList lines = ReadFileAsText(path).split(QStringLiteral("\r\n"));
  for (const QString& line : lines)
    if (!line.isEmpty()) table.push_back(line.split(u'\t'));
}

vb::Variant GetLunarInfo(vb::Date date, int kind, int form) {
  std::vector<QStringList>& table = period().LunarTable;
  // A table that loaded too short is read again at the next call.
  if (!IsLunarTableLoaded(table)) {
    const QString path = LunarCalendarPath();
    if (!QFileInfo::exists(paths::toNative(path))) return kLunarNoFile;
    LoadLunarTable(path, table);
  }
  if (table.empty()) return kLunarFailure;

  // The first and last lines bound the years served, both excluded.
  int first = 0, last = 0;
  if (!leadingYear(table.front(), &first) || !leadingYear(table.back(), &last))
    return kLunarFailure;
  const int year = vb::Year(date);
  // The last line has no successor to end its month, so later days would be counted on from it
  // without limit.
  if (year <= first || year >= last) return kLunarOutOfRange;

  const double day = std::floor(date.serial);
  const QStringList* monthLine = nullptr;
  double monthStart = 0;
  for (const QStringList& entry : table) {
    vb::Date start;
    if (!vb::parseDate(entry[0], &start)) continue;
    // Stopping at the first later start relies on the lines being in ascending date order.
    if (start.serial > day) break;
    monthLine = &entry;
    monthStart = std::floor(start.serial);
  }
  if (!monthLine) return kLunarFailure;
  return answerFor(*monthLine, static_cast<int>(day - monthStart), kind, form, date);
}

int GetRokuyoColor(vb::Date date) {
  const vb::Variant name = GetLunarInfo(date, kRokuyo, 0);
  // Error answers are numbers, so they end here with no colour.
  if (!name.isString()) return 0;
  if (name.toString() == u"大安") return 12;
  if (name.toString() == u"仏滅") return 9;
  return 0;
}

vb::Variant SolarTermDay(int year, int term, bool nameWanted) {
  if (term < 1 || term > 24) return vb::Variant();
  const SolarTerm& t = kSolarTerms[term - 1];
  if (nameWanted) return QString::fromUtf16(t.name);
  // Terms 1 to 4 fall in January and February, before a leap day of the same year, so they count
  // one year less.
  const double x = year - 1900 - (term <= 4 ? 1 : 0);
  // Int(x / 4) takes off the leap days so far. Term 6 in 2024: x = 124, 21.4471 + 30.0547 - 31 =
  // 20.50, day 20.
  return static_cast<int>(vb::Int(t.d + t.a * x - vb::Int(x / 4)));
}

QString GetSolarTerm(vb::Date date, bool nameWanted) {
  const int y = vb::Year(date), m = vb::Month(date), d = vb::Day(date);
  for (int term : {2 * m - 1, 2 * m})
    if (SolarTermDay(y, term, false).toLong() == d)
      return SolarTermDay(y, term, nameWanted).toString();
  return QString();
}

}  // namespace model
