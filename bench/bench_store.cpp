// Storing a 151-member, 31-day period: the period's rows replaced from the
// roster grid and the month's condition tables copied into its snapshot;
// and the snapshot alone, as the shut-down makes it every time. A store
// over the stored period on a file of one month, beside one that has stored
// ten years before it, with or without their 120 months' conditions; one
// over the stored period after every day of it changed; and the first store
// of a month.

#include <benchmark/benchmark.h>

#include "db/db_connections.h"
#include "db/month_snapshots.h"
#include "generator/creation_load.h"
#include "large_period.h"
#include "model/grid_bridge.h"
#include "model/period_store.h"
#include "ten_years.h"

namespace {

void BM_StorePeriod(benchmark::State& state) {
  bench::LargePeriod period;
  bench::LoadWithRoster();
  for (auto _ : state) benchmark::DoNotOptimize(model::SaveShiftData(true, true));
  state.counters["rows"] = model::period().Member_Cnt * model::period().Day_Cnt;
}
BENCHMARK(BM_StorePeriod)->Unit(benchmark::kMillisecond);

// A function of its own, so that a profiler counts the stores measured
// apart from the one before the loop.
[[gnu::noinline]] int storeAgain() { return model::SaveShiftData(true, true); }

// The first store of the month: its rows and its snapshot gone before each
// (not timed), every row inserted and the month's conditions copied.
[[gnu::noinline]] int storeFirst() { return model::SaveShiftData(true, true); }
void BM_StoreFirstOfAMonth(benchmark::State& state) {
  bench::LargePeriod period;
  bench::LoadWithRoster();
  for (auto _ : state) {
    state.PauseTiming();
    if (!db::Cn().Execute(QStringLiteral("DELETE FROM T_勤務表")) ||
        db::DropCondTables(db::GetCondTableList(), db::MonthPrefix(2024, 3)) != 0)
      state.SkipWithError("the month's store could not be taken away");
    state.ResumeTiming();
    benchmark::DoNotOptimize(storeFirst());
  }
}
BENCHMARK(BM_StoreFirstOfAMonth)->Unit(benchmark::kMillisecond);

// Every store replaces the period stored before the loop.
void BM_StoreOverStoredPeriod(benchmark::State& state, bench::Past past) {
  bench::LargePeriod period;
  if (!bench::storePast(past)) {
    state.SkipWithError("the past could not be stored");
    return;
  }
  bench::LoadWithRoster();
  if (model::SaveShiftData(true, true) != 0) {
    state.SkipWithError("the period could not be stored");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(storeAgain());
}
BENCHMARK_CAPTURE(BM_StoreOverStoredPeriod, one_month, bench::Past::None)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoreOverStoredPeriod, ten_years, bench::Past::TenYears)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoreOverStoredPeriod, ten_years_120_kept_months, bench::Past::TenYearsKept)
    ->Unit(benchmark::kMillisecond);

// Every store replaces the period stored before it after every day of the
// roster was typed over (not timed): no stored row stays as it was.
void BM_StoreEveryDayChanged(benchmark::State& state) {
  bench::LargePeriod period;
  bench::LoadWithRoster();
  if (model::SaveShiftData(true, true) != 0) {
    state.SkipWithError("the period could not be stored");
    return;
  }
  const model::PeriodState& p = model::period();
  for (int turn = 1; auto _ : state) {
    state.PauseTiming();
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        model::SetSheetText(m, d, QStringLiteral("S%1").arg((m + d + turn) % bench::kShifts + 1),
                            false);
    ++turn;
    state.ResumeTiming();
    benchmark::DoNotOptimize(storeAgain());
  }
}
BENCHMARK(BM_StoreEveryDayChanged)->Unit(benchmark::kMillisecond);

void BM_SnapshotOnly(benchmark::State& state) {
  bench::LargePeriod period;
  bench::LoadWithRoster();
  for (auto _ : state) benchmark::DoNotOptimize(model::SaveShiftData(true, false));
}
BENCHMARK(BM_SnapshotOnly)->Unit(benchmark::kMillisecond);

}  // namespace
