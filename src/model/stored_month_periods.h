#pragma once
// The months stored in T_勤務表, each by its own period: a month stored
// with its conditions by the period its copy of T_PrimeData names; a month
// stored without them by the first day its stored days began on, where
// they hold a whole month from it; else by the current first day.
// Conditions kept alone (at a close, before a load) or kept before the file
// recorded how (of unknown origin) make no month and take no day: they are
// the conditions of a month listed by its days for that same period. A
// month is the period it names, its days addressed by date.

#include <map>
#include <vector>

#include "common/vb_date.h"
#include "db/month_snapshots.h"

namespace model {

// How a stored month's first day is known.
enum class FirstDayFrom {
  Kept,  // the month's kept T_PrimeData
  // Days left of a month whose later days a store of the same year and
  // month took (and with them its conditions), after days another month
  // holds: it began on one of those, told as the first of them within its
  // month.
  Uncertain,
  Stored,     // the first of its stored days, after a day with none stored
  Following,  // the first of its stored days, the day after a kept month
  // The current PeriodStartDay: nothing above tells it, or its run of
  // stored days began more than a year before it.
  Current,
};

struct StoredMonth {
  // The period's keys, and its days as ReadPrimeData computes them.
  int year = 0, month = 0, firstDay = 1;
  vb::Date start, end;
  // Its own days run from start to here: the end, or, for a month listed
  // from its days, the day before the period of a month kept by a later
  // store that took its later days.
  vb::Date lastOwnDay;
  // Stored rows of its own days that name a shift.
  long count = 0;
  // Its conditions are kept (the snapshot of its year and month names this
  // period, made by its store or kept alone for it).
  bool snapshot = false;
  FirstDayFrom from = FirstDayFrom::Current;
};

// The period of (year, month, firstDay): firstDay of the month to the day
// before it in the next, the year and month brought within 1 .. 12.
StoredMonth MonthPeriod(int year, int month, int firstDay);
bool SamePeriod(const StoredMonth& a, const StoredMonth& b);

// Stored rows a day, by the day's date serial.
using RowsByDay = std::map<double, long>;

// The months that `rows` hold, newest first (by first day): every month
// kept by a store with a row naming a shift in its period, and the rows
// outside those periods laid into months from the first day of each run of
// them.
std::vector<StoredMonth> StoredMonthsOf(const RowsByDay& rows,
                                        const std::vector<db::KeptMonth>& kept,
                                        int currentFirstDay);

// The same, read from the file open. A read that fails raises.
std::vector<StoredMonth> ReadStoredMonths();

// Up to n months of `months` (newest first), from the newest: a month
// whose period ends before the period before the month listed after it (a
// month between without rows) ends them, with the older ones.
std::vector<StoredMonth> NewestListed(const std::vector<StoredMonth>& months, int n);
// NewestListed(ReadStoredMonths(), n), read from the days of those months
// and the months around them alone. A read that fails raises.
std::vector<StoredMonth> ReadNewestStoredMonths(int n);

// Another stored month, kept with its conditions or not, whose own days
// are shared with `period`, as the list lays it: the month, its own days
// among `replaced` (the dates of `period` whose rows a store replaces or a
// deletion deletes) and whether its kept conditions go with a store of
// `period` (kept under the same year and month with another first day);
// also, without days, conditions of the same year and month kept for
// another period before the file recorded how, with days stored in that
// period. Read from the stored days around `period` alone; the month's
// count is not read (0).
struct OtherMonthDays {
  StoredMonth month;
  std::vector<vb::Date> days;
  bool conditionsReplaced = false;
};
std::vector<OtherMonthDays> OtherMonthsIn(const StoredMonth& period,
                                          const std::vector<vb::Date>& replaced);

// The dates of first .. last holding rows of members other than `kept`
// (Ids), in order. A read that fails raises.
std::vector<vb::Date> StoredDatesIn(vb::Date first, vb::Date last, const std::vector<long>& kept);

// "2027/02/28～2027/03/01、2027/03/05": runs of consecutive dates.
QString DateRunsText(const std::vector<vb::Date>& dates);

}  // namespace model
