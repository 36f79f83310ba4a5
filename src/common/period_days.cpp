/*
 * Turns period day numbers into calendar values and searches or clears the roster arrays of the
 * period state. Calendar values rest on periodDayDate, with the weekday of day 0 kept between
 * calls. The searches treat both rosters as one line of days: Time_Table holds the current period,
 * and day t below 1 is index 1 - t of PrevTimeTable, so day 0 is index 1.
 */
#include "common/period_days.h"

#include <algorithm>

#include "common/period_state.h"
#include "common/vb_date.h"
#include "common/vb_format.h"

namespace common {

namespace {

vb::Date periodDayDate(int day) {
  const model::PeriodState& p = model::period();
  // DateSerial carries surplus days into the next month: with start day 21 in April, day 15 is
  // April 35, hence May 5.
  return vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay + day - 1);
}

int dayCount() { return std::clamp(model::period().Day_Cnt, 0, model::kMaxDay); }

int memberRows(int count) { return std::clamp(count, 0, model::kMaxMember); }

bool isRow(int row) { return row >= 0 && row <= model::kMaxMember; }

// Days of the previous period that the neighbour search looks back into.
constexpr int kNeighborPrevDays = 10;
// Larger than any real gap of a day in the arrays, so the minimum of both directions prefers a
// match that was found.
constexpr int kNoGap = 100;

}  // namespace

QString FormatPeriodDay(int day, const QString& format) {
  return vb::Format(periodDayDate(day), format);
}

int GetDayWeekday(int day) {
  // Weekdays repeat every seven days: only the weekday of day 0 needs a
  // date, and the weekly counters ask for every cell judged.
  struct Base {
    int32_t year, month, startDay;
    int weekday = 0;  // 0: none yet
  };
  static Base base{};
  const model::PeriodState& p = model::period();
  // The kept weekday holds only for the same year, month and start day; a change of any of them
  // computes it again.
  if (base.weekday == 0 || base.year != p.RosterYear || base.month != p.RosterMonth ||
      base.startDay != p.PeriodStartDay)
    base = {p.RosterYear, p.RosterMonth, p.PeriodStartDay, vb::Weekday(periodDayDate(0))};
  // The second remainder serves negative days: with day 0 a Sunday (1), day -1 gives -1, then 6,
  // and finally 7, Saturday.
  return ((base.weekday - 1 + day) % 7 + 7) % 7 + 1;
}

int GetMonthDay(int day) { return vb::Day(periodDayDate(day)); }

int GetPeriodDayNo(int monthDay) {
  int found = 0;
  for (int d = 1; d <= model::period().Day_Cnt; ++d) {
    if (GetMonthDay(d) == monthDay) found = d;
  }
  return found;
}

bool IsAdjustExcludedDay(int day) {
  const model::PeriodState& p = model::period();
  const QString& places = p.AdjExclWeekday;
  const int w = GetDayWeekday(day);
  if (places.size() >= w && places[w - 1] == u'1') return true;
  // The range test comes first because it guards the read of DayClass; a day outside is no working
  // day.
  const bool workingDay = day >= 0 && day <= model::kMaxDay && p.DayClass[day] == 0;
  return places.size() >= 8 && places[7] == u'1' && workingDay;
}

void ClearTimeTable() {
  model::PeriodState& p = model::period();
  const int n = memberRows(p.Member_Cnt2);
  for (int m = 1; m <= n; ++m) {
    // The end is exclusive, so day 32 keeps its value as day 0 does.
    std::fill(p.Time_Table[m].begin() + 1, p.Time_Table[m].begin() + 32, 0);
    std::fill(p.Member_Sum[m].begin() + 1, p.Member_Sum[m].end(), 0.0f);
    p.WorkDays[m] = 0;
    p.Member_Sum_K[m] = 0;
    p.MemberHours[m] = 0;
  }
  p.Member_Sum[0][0] = 0;
  // Column 0 and the past part of Member_Sum_K are not cleared with the rest.
  p.SumsStale = true;
}

void ClearPrevTimeTable() {
  model::PeriodState& p = model::period();
  const int n = memberRows(p.Member_Cnt2);
  for (int m = 1; m <= n; ++m)
    std::fill(p.PrevTimeTable[m].begin() + 1, p.PrevTimeTable[m].end(), 0);
}

int GetNeighborShift(int row, int day, bool forward) {
  if (!isRow(row)) return 0;
  const model::PeriodState& p = model::period();
  const int last = dayCount();
  for (int k = 1;; ++k) {
    const int t = forward ? day + k : day - k;
    if (t > last) return 0;
    int shiftNo;
    if (t >= 1) {
      shiftNo = p.Time_Table[row][t];
    } else {
      // From day 1 backward the first step is t = 0, index 1; the search gives up after index 10.
      if (1 - t > kNeighborPrevDays) return 0;
      shiftNo = p.PrevTimeTable[row][1 - t];
    }
    if (shiftNo != 0) return shiftNo;
  }
}

int GetSameShiftGap(int row, int shiftNo, int day) {
  if (!isRow(row)) return kNoGap;
  const model::PeriodState& p = model::period();
  const auto& days = p.Time_Table[row];
  int back = kNoGap;
  // Day 0 of Time_Table is searched too, before the previous period; the upper limit keeps a late
  // day inside the array.
  for (int i = std::min(day - 1, model::kMaxDay); i >= 0; --i) {
    if (days[i] == shiftNo) {
      back = day - i;
      break;
    }
  }
  // The previous period counts only when UseInitValue is set and this period has no earlier match.
  if (back == kNoGap && p.UseInitValue != 0) {
    const auto& prev = p.PrevTimeTable[row];
    for (int k = 1; k < static_cast<int>(prev.size()); ++k) {
      if (prev[k] == shiftNo) {
        // Index 1 is day 0, so from day 3 a match at k = 1 is 3 days away.
        back = day + k - 1;
        break;
      }
    }
  }
  int ahead = kNoGap;
  for (int j = std::max(day + 1, 0); j <= dayCount(); ++j) {
    if (days[j] == shiftNo) {
      ahead = j - day;
      break;
    }
  }
  return std::min(back, ahead);
}

int CountMembersWithShift(int shiftNo, int day) {
  if (day < 0 || day > model::kMaxDay) return 0;
  const model::PeriodState& p = model::period();
  // Stops at Member_Cnt, so shifts in further rows up to Member_Cnt2 are not counted, although
  // ClearTimeTable clears those rows.
  const int n = memberRows(p.Member_Cnt);
  int count = 0;
  for (int m = 1; m <= n; ++m) count += p.Time_Table[m][day] == shiftNo ? 1 : 0;
  return count;
}

}  // namespace common
