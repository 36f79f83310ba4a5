#include "model/stored_month_periods.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "common/period_state.h"
#include "common/value_conv.h"
#include "common/vb_format.h"
#include "db/db_recordsets.h"
#include "db/stored_rosters.h"

namespace model {

namespace {

int firstDayOf(const db::KeptMonth& k, int currentFirstDay) {
  return k.firstDay > 0 ? k.firstDay : currentFirstDay;
}

StoredMonth keptPeriod(const db::KeptMonth& k, int currentFirstDay) {
  StoredMonth m = MonthPeriod(k.year, k.month, firstDayOf(k, currentFirstDay));
  m.snapshot = true;
  m.from = k.firstDay > 0 ? FirstDayFrom::Kept : FirstDayFrom::Current;
  return m;
}

long rowsWithin(const RowsByDay& rows, double first, double last) {
  long n = 0;
  for (auto it = rows.lower_bound(first); it != rows.end() && it->first <= last; ++it)
    n += it->second;
  return n;
}

// The month of `firstDay` whose period holds `day`.
StoredMonth monthHolding(double day, int firstDay) {
  const vb::Date d{day};
  int y = vb::Year(d), m = vb::Month(d);
  while (MonthPeriod(y, m, firstDay).start.serial > day) --m;
  while (MonthPeriod(y, m, firstDay).end.serial < day) ++m;
  return MonthPeriod(y, m, firstDay);
}

// Whether every day of the month's period holds rows, as a store leaves it.
bool whole(const RowsByDay& rows, const StoredMonth& m) {
  const auto from = rows.lower_bound(m.start.serial), to = rows.upper_bound(m.end.serial);
  return std::distance(from, to) == static_cast<long>(m.end.serial - m.start.serial) + 1;
}

int monthIndex(int year, int month) { return year * 12 + month - 1; }
int monthIndexOf(double day) {
  const vb::Date d{day};
  return monthIndex(vb::Year(d), vb::Month(d));
}

// The longest period of a month, in days.
constexpr double kMonthDays = 31;
// The serial of 100/01/01, the first day a date names.
constexpr double kFirstDate = -657434;
// How far a run of stored days tells the periods of its months from its
// first day: those that begin within a year of it. Later ones are laid by
// the current first day: the ward may have moved its first day since, a
// store may have begun on another day over days stored before, and the
// days alone tell none of that; and the list of a ward's newest months
// reads no further back than that, however old the run.
constexpr double kRunReach = 366;

// Whether a month of `months` takes `day`.
bool anyTakes(const std::vector<StoredMonth>& months, double day) {
  return std::any_of(months.begin(), months.end(), [day](const StoredMonth& m) {
    return m.start.serial <= day && day <= m.end.serial;
  });
}

// The kept month of `kept` whose period begins first after `day` and by
// `last`: a later store that took the days from its first day on.
const StoredMonth* laterKept(const std::vector<StoredMonth>& kept, double day, double last) {
  const StoredMonth* found = nullptr;
  for (const StoredMonth& k : kept)
    if (k.start.serial > day && k.start.serial <= last &&
        (!found || k.start.serial < found->start.serial))
      found = &k;
  return found;
}

// The month a run of days outside the kept months begins with, at `day`:
// - days left of a month whose later days a store of the same year and
//   month took (with its conditions): that month, begun where the stored
//   days before them begin within it (which the days cannot tell when
//   those are another month's);
// - else, where the days hold a whole month from `day` (a store writes
//   every day of its period), the month of that first day;
// - else the month of the current first day holding it.
StoredMonth runMonth(const RowsByDay& rows, const std::vector<StoredMonth>& kept, double day,
                     int currentFirstDay) {
  const vb::Date d{day};
  StoredMonth m = MonthPeriod(vb::Year(d), vb::Month(d), vb::Day(d));
  const bool following = rows.contains(day - 1);
  const StoredMonth* later = laterKept(kept, day, m.end.serial);
  if (later && later->year == m.year && later->month == m.month) {
    const double monthStart = vb::DateSerial(m.year, m.month, 1).serial;
    double first = day;
    while (first > monthStart && rows.contains(first - 1)) --first;
    StoredMonth left = MonthPeriod(m.year, m.month, vb::Day(vb::Date{first}));
    left.from = first < day ? FirstDayFrom::Uncertain
                : following ? FirstDayFrom::Following
                            : FirstDayFrom::Stored;
    return left;
  }
  if (whole(rows, m)) {
    m.from = following ? FirstDayFrom::Following : FirstDayFrom::Stored;
    return m;
  }
  m = monthHolding(day, currentFirstDay);
  m.from = FirstDayFrom::Current;
  return m;
}

// The month after `last` in its run, which began with a month starting on
// `runStart`: of the same first day, or, beginning more than a run tells
// (kRunReach), of the current first day from the day after `last` on.
StoredMonth nextMonth(const StoredMonth& last, double runStart, int currentFirstDay) {
  StoredMonth next = MonthPeriod(last.year, last.month + 1, last.firstDay);
  next.from = last.from;
  if (last.from != FirstDayFrom::Current && next.start.serial - runStart > kRunReach) {
    next = monthHolding(last.end.serial + 1, currentFirstDay);
    next.from = FirstDayFrom::Current;
  }
  return next;
}

// Where the days are laid from: those before `from` into no month; with
// `current`, the day `from` goes on with a run begun more than a month
// and a year before it, whose months are laid by the current first day.
struct LayStart {
  double from = -std::numeric_limits<double>::infinity();
  bool current = false;
};

// The months of `rows` as StoredMonthsOf lays them, from `start`. A kept
// month counts the rows of its period that `keptCount` gives, and is no
// month without one that names a shift.
std::vector<StoredMonth> layMonths(const RowsByDay& rows, const std::vector<db::KeptMonth>& kept,
                                   int currentFirstDay, LayStart start,
                                   const std::function<long(const StoredMonth&)>& keptCount) {
  std::vector<StoredMonth> months;
  // The periods of conditions kept alone or of unknown origin: a month
  // laid for the same period has them.
  std::vector<StoredMonth> alone;
  for (const db::KeptMonth& k : kept) {
    StoredMonth m = keptPeriod(k, currentFirstDay);
    if (k.origin != db::SnapshotOrigin::Store) {
      alone.push_back(m);
      continue;
    }
    m.lastOwnDay = m.end;
    m.count = keptCount(m);
    if (m.count != 0) months.push_back(m);
  }
  const std::vector<StoredMonth> keptMonths = months;
  // The days outside every kept period, laid into months: each run of them
  // begins with the month runMonth tells and goes on month after month with
  // the same first day (for a year, nextMonth); a day within the month laid
  // last belongs to it.
  std::vector<StoredMonth> laid;
  double previous = -1, runStart = 0;
  for (auto it = rows.lower_bound(start.from); it != rows.end(); ++it) {
    const double day = it->first;
    if (anyTakes(keptMonths, day)) continue;
    if (laid.empty() && start.current) {
      laid.push_back(monthHolding(day, currentFirstDay));
      laid.back().from = FirstDayFrom::Current;
    } else if (!laid.empty() && (day == previous + 1 || day <= laid.back().end.serial)) {
      while (laid.back().end.serial < day)
        laid.push_back(nextMonth(laid.back(), runStart, currentFirstDay));
    } else {
      laid.push_back(runMonth(rows, keptMonths, day, currentFirstDay));
      runStart = laid.back().start.serial;
    }
    previous = day;
  }
  for (StoredMonth& m : laid) {
    // Its days end where a later store took the rest of them.
    const StoredMonth* later = laterKept(keptMonths, m.start.serial, m.end.serial);
    m.lastOwnDay = later ? vb::Date{later->start.serial - 1} : m.end;
    m.count = rowsWithin(rows, m.start.serial, m.lastOwnDay.serial);
    // Conditions kept for the month's own period are its conditions, and
    // name its first day.
    if (std::any_of(alone.begin(), alone.end(),
                    [&m](const StoredMonth& a) { return SamePeriod(a, m); })) {
      m.snapshot = true;
      m.from = FirstDayFrom::Kept;
    }
    months.push_back(m);
  }
  std::stable_sort(months.begin(), months.end(), [](const StoredMonth& a, const StoredMonth& b) {
    return a.start.serial > b.start.serial || (a.start == b.start && a.snapshot && !b.snapshot);
  });
  return months;
}

// The stored rows a day of an open recordset of days and counts.
void addRowsByDay(db::Recordset& rs, RowsByDay& rows) {
  for (; !rs.Eof(); rs.MoveNext()) {
    bool isDate = false;
    const vb::Date day = rs.value(0).toDate(&isDate);
    if (isDate) rows[std::floor(day.serial)] += common::NullToZero(rs.value(1));
  }
  db::RsClose();
}

// The days from `from` to before `before` that hold rows (0 rows each:
// only which days hold rows is read), each sought after the one before in
// the index of the stored days, no row read. A read that fails raises.
RowsByDay readDaysHolding(double from, double before) {
  RowsByDay days;
  if (const std::optional<std::vector<double>> stored =
          db::StoredDaysBefore(vb::Date{from}, vb::Date{before})) {
    for (double day : *stored) days.emplace_hint(days.end(), day, 0);
    return days;
  }
  // Read again by a statement that tells a read that fails, and takes a
  // day in any form a date is read in.
  db::Recordset& rs =
      db::RsOpenOrRaise(db::EachStoredDateSql(QStringLiteral("<"), QStringLiteral("0")), -1, -1,
                        {vb::Date{from}, vb::Date{before}, vb::Date{before}});
  for (; !rs.Eof(); rs.MoveNext()) {
    bool isDate = false;
    const vb::Date day = rs.value(0).toDate(&isDate);
    if (isDate) days.emplace(std::floor(day.serial), 0);
  }
  db::RsClose();
  return days;
}

// The rows of the month's own days that name a shift (Count(勤務No)),
// counted in the index of the stored days alone. A read that fails raises.
long countRows(const StoredMonth& m) {
  db::Recordset& rs = db::RsOpenOrRaise(
      QStringLiteral("SELECT Count(勤務No) FROM T_勤務表 WHERE (日付>=? And 日付<?);"), -1, -1,
      {m.start, vb::Date{m.lastOwnDay.serial + 1}});
  const long n = rs.Eof() ? 0 : static_cast<long>(common::NullToZero(rs.value(0)));
  db::RsClose();
  return n;
}

// 1 when a row of the month names a shift, else 0: sought in the index of
// the stored days up to the first such row. A read that fails raises.
long namesAShift(const StoredMonth& m) {
  db::Recordset& rs = db::RsOpenOrRaise(
      QStringLiteral("SELECT Exists (SELECT 1 FROM T_勤務表 WHERE 日付>=? And 日付<? And 勤務No "
                     "Is Not Null);"),
      -1, -1, {m.start, vb::Date{m.end.serial + 1}});
  const long n = rs.Eof() || common::NullToZero(rs.value(0)) == 0 ? 0 : 1;
  db::RsClose();
  return n;
}

// A day from which the months of `rows` (which begin at `from`) are laid as
// the whole list lays them, the days before it left out, at or before
// `atMost`; the latest such day of either kind, nullopt when there is none:
// - a day no day before which by a month's length holds rows that a kept
//   month does not take: the next such day begins a run;
// - the last day of an unbroken run of days outside the kept months that
//   has gone on for more than a month and a year (kRunReach): its month,
//   and those after it, are laid by the current first day.
std::optional<LayStart> freshStart(const RowsByDay& rows, const std::vector<StoredMonth>& kept,
                                   double from, double atMost) {
  std::optional<LayStart> afterGap;
  double at = atMost;
  for (auto it = rows.lower_bound(at); at - kMonthDays >= from && !afterGap;) {
    // The latest day before `at` with rows no kept month takes.
    std::optional<double> before;
    while (it != rows.begin() && !before) {
      --it;
      if (!anyTakes(kept, it->first)) before = it->first;
    }
    if (!before || *before < at - kMonthDays)
      afterGap = LayStart{at, false};
    else
      at = *before;
  }
  std::optional<LayStart> inRun;
  double end = 0, expected = 0;
  bool running = false;
  for (auto it = rows.upper_bound(atMost); it != rows.begin() && !inRun;) {
    --it;
    const double day = it->first;
    if (day < from) break;
    if (anyTakes(kept, day)) {
      running = false;
      continue;
    }
    if (!running || day != expected) end = day;
    running = true;
    expected = day - 1;
    if (end - day >= kRunReach + kMonthDays) inRun = LayStart{end, true};
  }
  if (afterGap && inRun) return afterGap->from >= inRun->from ? afterGap : inRun;
  return afterGap ? afterGap : inRun;
}

// The months whose periods share a day with first .. last, as the whole
// list lays them, read from the days around them: back from a month
// before `first` to where a run of days begins, or a year of it, as far as
// that takes. Each month's count is no count of its rows (1 for a kept
// month, 0 for another): only the days are read, and a row of a kept
// month naming a shift.
std::vector<StoredMonth> monthsAround(vb::Date first, vb::Date last) {
  const int current = period().PeriodStartDay;
  // A month that shares a day begins within a month before `first`, and so
  // does one that shares a day with it; a run that begins within a month
  // after `last` (and may be laid by the current first day into a month
  // sharing one) is seen whole.
  const double atMost = first.serial - 2 * kMonthDays, to = last.serial + 2 * kMonthDays;
  double from = atMost - 2 * kMonthDays;
  RowsByDay rows = readDaysHolding(from, to + 1);
  // A kept month without a stored day is none; one with days is, when a
  // row of them names a shift: sought once a month.
  std::map<std::pair<double, double>, long> named;
  const auto keptCount = [&rows, &named](const StoredMonth& m) {
    const auto [at, added] = named.try_emplace({m.start.serial, m.end.serial}, 0);
    if (added) {
      const auto day = rows.lower_bound(m.start.serial);
      at->second = day == rows.end() || day->first > m.end.serial ? 0 : namesAShift(m);
    }
    return at->second;
  };
  for (;;) {
    const std::vector<db::KeptMonth> kept =
        db::KeptMonths(monthIndexOf(from) - 1, monthIndexOf(to) + 1);
    std::vector<StoredMonth> taking;
    for (const db::KeptMonth& k : kept) {
      if (k.origin != db::SnapshotOrigin::Store) continue;
      const StoredMonth m = keptPeriod(k, current);
      if (keptCount(m) != 0) taking.push_back(m);
    }
    const std::optional<LayStart> start = freshStart(rows, taking, from, atMost);
    // Before the first day a date can name, every stored day was read.
    const bool allRead = from <= kFirstDate - kMonthDays;
    if (start || rows.empty() || rows.begin()->first - kMonthDays >= from || allRead) {
      std::vector<StoredMonth> months;
      for (const StoredMonth& m :
           layMonths(rows, kept, current, start.value_or(LayStart{}), keptCount))
        if (m.start.serial <= last.serial && first.serial <= m.end.serial) months.push_back(m);
      return months;
    }
    const double earlier = std::max(from - 2 * (atMost - from), kFirstDate - kMonthDays);
    rows.merge(readDaysHolding(earlier, from));
    // The days read so far no longer tell which kept months have none.
    named.clear();
    from = earlier;
  }
}

}  // namespace

StoredMonth MonthPeriod(int year, int month, int firstDay) {
  const int at = monthIndex(year, month);
  StoredMonth m;
  m.year = static_cast<int>(std::floor(at / 12.0));
  m.month = at - m.year * 12 + 1;
  m.firstDay = firstDay;
  m.start = vb::DateSerial(m.year, m.month, firstDay);
  m.end = vb::DateSerial(m.year, m.month + 1, firstDay - 1);
  return m;
}

bool SamePeriod(const StoredMonth& a, const StoredMonth& b) {
  return a.year == b.year && a.month == b.month && a.start == b.start && a.end == b.end;
}

std::vector<StoredMonth> StoredMonthsOf(const RowsByDay& rows,
                                        const std::vector<db::KeptMonth>& kept,
                                        int currentFirstDay) {
  return layMonths(rows, kept, currentFirstDay, LayStart{}, [&rows](const StoredMonth& m) {
    return rowsWithin(rows, m.start.serial, m.end.serial);
  });
}

std::vector<StoredMonth> ReadStoredMonths() {
  RowsByDay rows;
  // Read from the index of the stored days alone, in the order of its days:
  // no row of the table, nor of the members and shift types that the saved
  // query joins them to, which adds no row.
  addRowsByDay(
      db::RsOpenOrRaise(QStringLiteral("SELECT 日付, Count(勤務No) FROM T_勤務表 GROUP BY 日付;"),
                        -1, -1),
      rows);
  return StoredMonthsOf(rows, db::KeptMonths(), period().PeriodStartDay);
}

std::vector<StoredMonth> NewestListed(const std::vector<StoredMonth>& months, int n) {
  std::vector<StoredMonth> listed;
  for (const StoredMonth& month : months) {
    if (static_cast<int>(listed.size()) >= n) break;
    if (!listed.empty()) {
      const StoredMonth& after = listed.back();
      if (month.end.serial < MonthPeriod(after.year, after.month - 1, after.firstDay).start.serial)
        break;
    }
    listed.push_back(month);
  }
  return listed;
}

std::vector<StoredMonth> ReadNewestStoredMonths(int n) {
  if (n <= 0) return {};
  // The newest day, sought at the end of the index of the stored days.
  db::Recordset& rs = db::RsOpenOrRaise(QStringLiteral("SELECT Max(日付) FROM T_勤務表;"), -1, -1);
  bool isDate = false;
  const vb::Variant newest = rs.value(0);
  const double last = newest.isNull() ? 0 : std::floor(newest.toDate(&isDate).serial);
  db::RsClose();
  if (newest.isNull()) return {};
  // A value that is no date text sorts apart from the dates: the whole
  // list tells which days are dates.
  if (!isDate || !(newest.isString() || newest.isDate()))
    return NewestListed(ReadStoredMonths(), n);
  // The month holding the newest day begins within a month before it, and
  // each month listed after it within two months before the one before; a
  // month that ends two months further back ends the list whatever lies
  // before it. Months stored one after another are told by the days of a
  // little more than n months: those first, the whole reach when a gap
  // among them takes the list further back.
  for (const int reach : {n + 2, 2 * n + 1}) {
    const double first = last - reach * kMonthDays;
    // Laid from the days alone; only the months listed are counted, each
    // in the index of its own days.
    const std::vector<StoredMonth> around = monthsAround(vb::Date{first}, vb::Date{last});
    std::vector<StoredMonth> listed = NewestListed(around, n);
    // Every month of the whole list that the listing looks at, up to the
    // one it stops at, begins within first .. last (and so is among those
    // around it): the n-th listed, the one that ends the list, or, where
    // none is left, a month after which none beginning before `first` is
    // listed.
    const size_t k = listed.size();
    const double edge = k == 0                        ? -std::numeric_limits<double>::infinity()
                        : k == static_cast<size_t>(n) ? listed.back().start.serial
                        : k < around.size()           ? around[k].start.serial
                                                      : listed.back().start.serial - kMonthDays;
    if (edge < first && reach < 2 * n + 1) continue;
    for (StoredMonth& m : listed) m.count = countRows(m);
    return listed;
  }
  return {};
}

std::vector<OtherMonthDays> OtherMonthsIn(const StoredMonth& period,
                                          const std::vector<vb::Date>& replaced) {
  std::vector<OtherMonthDays> others;
  const std::vector<StoredMonth> around = monthsAround(period.start, period.end);
  for (const StoredMonth& m : around) {
    if (SamePeriod(m, period)) continue;
    OtherMonthDays other{m, {}, m.snapshot && m.year == period.year && m.month == period.month};
    other.month.count = 0;
    for (const vb::Date& d : replaced)
      if (m.start.serial <= d.serial && d.serial <= m.lastOwnDay.serial) other.days.push_back(d);
    if (!other.days.empty() || other.conditionsReplaced) others.push_back(std::move(other));
  }
  // Conditions of the same year and month kept for another period before
  // the file recorded how, with days stored in it: no month, but maybe a
  // stored month's conditions, which the store's own replace.
  const int at = monthIndex(period.year, period.month);
  for (const db::KeptMonth& k : db::KeptMonths(at, at)) {
    if (k.origin != db::SnapshotOrigin::Unrecorded) continue;
    const StoredMonth kept = keptPeriod(k, model::period().PeriodStartDay);
    if (SamePeriod(kept, period) ||
        std::any_of(around.begin(), around.end(),
                    [&kept](const StoredMonth& m) { return SamePeriod(m, kept); }) ||
        db::StoredDatesWithin(kept.start, kept.end, {}).dates.empty())
      continue;
    others.push_back(OtherMonthDays{kept, {}, true});
  }
  return others;
}

std::vector<vb::Date> StoredDatesIn(vb::Date first, vb::Date last, const std::vector<long>& kept) {
  // Every member's rows: each date sought in the index, its rows not read.
  if (kept.empty()) return db::StoredDatesWithin(first, last, {}).dates;
  db::Params params{first, last};
  QString others;
  for (long id : kept) {
    others += others.isEmpty() ? QStringLiteral(" And ID Not In (?") : QStringLiteral(", ?");
    params.emplace_back(id);
  }
  if (!others.isEmpty()) others += u')';
  // Sought in the index of the stored days, as ReadStoredRows seeks them.
  db::Recordset& rs = db::RsOpenOrRaise(
      QStringLiteral("SELECT DISTINCT 日付 FROM T_勤務表 WHERE (日付>=? And 日付<=?") + others +
          QStringLiteral(");"),
      -1, -1, params);
  std::vector<double> days;
  for (; !rs.Eof(); rs.MoveNext()) days.push_back(std::floor(rs.value(0).toDate().serial));
  db::RsClose();
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  std::vector<vb::Date> dates;
  for (double d : days) dates.push_back(vb::Date{d});
  return dates;
}

QString DateRunsText(const std::vector<vb::Date>& dates) {
  const auto text = [](vb::Date d) {
    return vb::Format(vb::Variant(d), QStringLiteral("yyyy/mm/dd"));
  };
  QStringList runs;
  for (size_t i = 0; i < dates.size();) {
    size_t j = i;
    while (j + 1 < dates.size() && dates[j + 1].serial == dates[j].serial + 1) ++j;
    runs << (j == i ? text(dates[i]) : text(dates[i]) + QStringLiteral("～") + text(dates[j]));
    i = j + 1;
  }
  return runs.join(QStringLiteral("、"));
}

}  // namespace model
