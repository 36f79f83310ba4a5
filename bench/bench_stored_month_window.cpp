// The load of a stored month (最新シフト自動読込: its conditions, the
// roster and the roster window) for 151 members over 31 days, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "large_period.h"
#include "model/period_store.h"
#include "views/frm_main.h"
#include "views/stored_months.h"

namespace {

void BM_LatestStoredMonthLoad(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_stored_month_window";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  bench::LargePeriod period;
  bench::LoadWithRoster();
  model::SaveShiftData(true, true);
  views::frmMain roster;
  roster.resize(1600, 1000);
  for (auto _ : state)
    if (!views::LoadLatestStoredMonth(roster)) state.SkipWithError("the month was not loaded");
  state.counters["members"] = model::period().Member_Cnt;
}
BENCHMARK(BM_LatestStoredMonthLoad)->Unit(benchmark::kMillisecond);

}  // namespace
