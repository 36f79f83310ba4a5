#pragma once
// Reloads from the database that the roster headers and tallies run before
// they fill their grids, but that belong to the loaders and the application
// shell: the day classes from the holiday list, the previous period's
// stored roster, and the past results. Each owner installs its routine; one
// not installed leaves the arrays as they stand, so headless callers fill
// the arrays themselves.

#include <functional>

namespace model {

struct PeriodReloads {
  std::function<void()> dayClasses;      // DayClass from T_休日リスト
  std::function<void()> previousPeriod;  // PrevTimeTable from the stored rosters (already cleared)
  std::function<void()> pastResults;  // 過去結果読込: day classes, previous period, past sums
};

PeriodReloads& periodReloads();

// Runs the reload when it is installed.
void runReload(const std::function<void()>& reload);

}  // namespace model
