#pragma once
// The months stored in T_勤務表, each by its own period, newest first;
// loading one as the current period (its condition snapshot put back
// first, its stored days each on its own date) and deleting one with its
// snapshot.

#include <QString>
#include <functional>
#include <vector>

#include "model/stored_month_periods.h"

namespace views {

class frmMain;

using model::StoredMonth;

struct StoredMonthListing {
  // Newest first; a month whose period ends before the period before the
  // month listed after it (a month between without rows) ends the list.
  std::vector<StoredMonth> months;
  // The current period's month when listed, else the first; -1 when empty.
  int selected = -1;
  // "" when rows are stored, else "データがありません！".
  QString result;
};

// Up to n months; counting(i, n) before month i is counted.
StoredMonthListing ListStoredMonths(int n, const std::function<void(int, int)>& counting = {});

// The list row's number: right-aligned in three characters.
QString StoredMonthRowNo(int i);
// The list row's first day, and how it is known: "16日" as kept with its
// conditions, else "16日（保存された初日から）", "16日（前の月に続く日から）",
// "16日（保存された期間か不明）" (days left of a month whose first day the
// days cannot tell) or "16日（現在の設定）".
QString StoredMonthFirstDayText(const StoredMonth& month);

// Loads the month into the roster and the roster window, the live
// conditions kept first as the current period's snapshot. False, with
// nothing changed, when the month has no rows any more (after
// "データがありません！") or the live conditions cannot be kept (after
// "読込中止").
bool LoadStoredMonth(frmMain& roster, const StoredMonth& month);

// The month's rows of every member and its snapshot, all or nothing.
bool DeleteStoredMonth(const StoredMonth& month);

// The window's load and 読み込み without showing it, as start-up and the
// switch to another roster file use it: the selected month is loaded, or
// "データがありません！" is said. False when no month was loaded (none
// stored, or the load refused it and said so).
bool LoadLatestStoredMonth(frmMain& roster);

}  // namespace views
