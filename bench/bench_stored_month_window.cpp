// The load of a stored month (最新シフト自動読込: its conditions, the
// roster and the roster window) for 151 members over 31 days, offscreen;
// and the list of the stored months and the load of one of them (the
// window's 読み込み), on a file of one month beside one that has stored ten
// years before it, with or without their 120 months' conditions.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "large_period.h"
#include "model/period_store.h"
#include "ten_years.h"
#include "views/frm_main.h"
#include "views/stored_months.h"

namespace {

void startApplication() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_stored_month_window";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

void BM_LatestStoredMonthLoad(benchmark::State& state) {
  startApplication();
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

// The period stored after the past: the newest month of the file.
bool storeAfter(benchmark::State& state, bench::Past past) {
  if (!bench::storePast(past)) {
    state.SkipWithError("the past could not be stored");
    return false;
  }
  bench::LoadWithRoster();
  if (model::SaveShiftData(true, true) != 0) {
    state.SkipWithError("the period could not be stored");
    return false;
  }
  return true;
}

// The window's list of the twelve newest months.
void BM_StoredMonthList(benchmark::State& state, bench::Past past) {
  startApplication();
  bench::LargePeriod period;
  if (!storeAfter(state, past)) return;
  for (auto _ : state)
    if (views::ListStoredMonths(12).months.empty()) state.SkipWithError("no month was listed");
}
BENCHMARK_CAPTURE(BM_StoredMonthList, one_month, bench::Past::None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoredMonthList, ten_years, bench::Past::TenYears)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoredMonthList, ten_years_120_kept_months, bench::Past::TenYearsKept)
    ->Unit(benchmark::kMillisecond);

// The window's 読み込み of the newest month.
void BM_StoredMonthLoad(benchmark::State& state, bench::Past past) {
  startApplication();
  bench::LargePeriod period;
  if (!storeAfter(state, past)) return;
  const views::StoredMonthListing listing = views::ListStoredMonths(1);
  if (listing.months.empty()) {
    state.SkipWithError("no month was listed");
    return;
  }
  views::frmMain roster;
  roster.resize(1600, 1000);
  // Loaded once before: the live conditions are as a load leaves them, as
  // in a file that has loaded a month before.
  if (!views::LoadStoredMonth(roster, listing.months.front())) {
    state.SkipWithError("the month was not loaded");
    return;
  }
  for (auto _ : state)
    if (!views::LoadStoredMonth(roster, listing.months.front()))
      state.SkipWithError("the month was not loaded");
}
BENCHMARK_CAPTURE(BM_StoredMonthLoad, one_month, bench::Past::None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoredMonthLoad, ten_years, bench::Past::TenYears)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoredMonthLoad, ten_years_120_kept_months, bench::Past::TenYearsKept)
    ->Unit(benchmark::kMillisecond);

}  // namespace
