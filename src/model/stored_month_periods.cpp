#include "model/stored_month_periods.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "common/period_state.h"
#include "common/value_conv.h"
#include "common/vb_format.h"
#include "db/db_recordsets.h"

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

long rowsWithin(const RowsByDay& rows, const StoredMonth& m) {
  long n = 0;
  for (auto it = rows.lower_bound(m.start.serial); it != rows.end() && it->first <= m.end.serial;
       ++it)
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
  std::vector<StoredMonth> months;
  for (const db::KeptMonth& k : kept) {
    StoredMonth m = keptPeriod(k, currentFirstDay);
    m.count = rowsWithin(rows, m);
    if (m.count > 0) months.push_back(m);
  }
  const auto inKept = [keptMonths = months](double day) {
    return std::any_of(keptMonths.begin(), keptMonths.end(), [day](const StoredMonth& m) {
      return m.start.serial <= day && day <= m.end.serial;
    });
  };
  // The days outside every kept period, laid into months: a run of days
  // that begins after a day with nothing stored, or where a kept month's
  // period ends, began a store there when it holds a whole month from that
  // date (a store writes every day of its period): its first date is its
  // period's first day. Days that hold no whole month from their first are
  // laid by the current first day. A run goes on month after month with
  // the same first day, and a day within the month laid last belongs to it.
  std::vector<StoredMonth> laid;
  double previous = -1;
  for (const auto& [day, count] : rows) {
    if (inKept(day)) continue;
    if (!laid.empty() && (day == previous + 1 || day <= laid.back().end.serial)) {
      while (laid.back().end.serial < day) {
        const StoredMonth& last = laid.back();
        StoredMonth next = MonthPeriod(last.year, last.month + 1, last.firstDay);
        next.from = last.from;
        laid.push_back(next);
      }
    } else {
      const vb::Date d{day};
      StoredMonth m = MonthPeriod(vb::Year(d), vb::Month(d), vb::Day(d));
      if (whole(rows, m)) {
        m.from = rows.contains(day - 1) ? FirstDayFrom::Following : FirstDayFrom::Stored;
      } else {
        m = monthHolding(day, currentFirstDay);
        m.from = FirstDayFrom::Current;
      }
      laid.push_back(m);
    }
    previous = day;
  }
  for (StoredMonth& m : laid) {
    m.count = rowsWithin(rows, m);
    months.push_back(m);
  }
  std::stable_sort(months.begin(), months.end(), [](const StoredMonth& a, const StoredMonth& b) {
    return a.start.serial > b.start.serial || (a.start == b.start && a.snapshot && !b.snapshot);
  });
  return months;
}

std::vector<StoredMonth> ReadStoredMonths() {
  RowsByDay rows;
  // Read from the index of the stored days alone, in the order of its days:
  // no row of the table, nor of the members and shift types that the saved
  // query joins them to, which adds no row.
  db::Recordset& rs = db::RsOpenOrRaise(
      QStringLiteral("SELECT 日付, Count(勤務No) FROM T_勤務表 GROUP BY 日付;"), -1, -1);
  for (; !rs.Eof(); rs.MoveNext()) {
    bool isDate = false;
    const vb::Date day = rs.value(0).toDate(&isDate);
    if (isDate) rows[std::floor(day.serial)] += common::NullToZero(rs.value(1));
  }
  db::RsClose();
  return StoredMonthsOf(rows, db::KeptMonths(), period().PeriodStartDay);
}

std::vector<OtherMonthDays> OtherMonthsIn(const StoredMonth& period,
                                          const std::vector<vb::Date>& replaced) {
  const int current = model::period().PeriodStartDay;
  const int at = monthIndex(period.year, period.month);
  // The months kept with their conditions are known by the period they
  // were stored with; only those of the two months on either side can
  // reach into the period. A month stored without them has a period told
  // from its days, which names no other month's days with certainty.
  std::vector<OtherMonthDays> others;
  for (const db::KeptMonth& k : db::KeptMonths(at - 2, at + 2)) {
    const StoredMonth m = keptPeriod(k, current);
    if (SamePeriod(m, period)) continue;
    OtherMonthDays other{m, {}, m.year == period.year && m.month == period.month};
    for (const vb::Date& d : replaced)
      if (m.start.serial <= d.serial && d.serial <= m.end.serial) other.days.push_back(d);
    // Its conditions matter only to a month with stored days.
    if (other.days.empty() && other.conditionsReplaced)
      other.conditionsReplaced = !StoredDatesIn(m.start, m.end, {}).empty();
    if (!other.days.empty() || other.conditionsReplaced) others.push_back(std::move(other));
  }
  return others;
}

std::vector<vb::Date> StoredDatesIn(vb::Date first, vb::Date last, const std::vector<long>& kept) {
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
