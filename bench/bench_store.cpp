// Storing a 151-member, 31-day period: the period's rows replaced from the
// roster grid and the month's condition tables copied into its snapshot;
// and the snapshot alone, as the shut-down makes it every time.

#include <benchmark/benchmark.h>

#include "generator/creation_load.h"
#include "large_period.h"
#include "model/grid_bridge.h"
#include "model/period_store.h"

namespace {

void BM_StorePeriod(benchmark::State& state) {
  bench::LargePeriod period;
  bench::LoadWithRoster();
  for (auto _ : state) benchmark::DoNotOptimize(model::SaveShiftData(true, true));
  state.counters["rows"] = model::period().Member_Cnt * model::period().Day_Cnt;
}
BENCHMARK(BM_StorePeriod)->Unit(benchmark::kMillisecond);

void BM_SnapshotOnly(benchmark::State& state) {
  bench::LargePeriod period;
  bench::LoadWithRoster();
  for (auto _ : state) benchmark::DoNotOptimize(model::SaveShiftData(true, false));
}
BENCHMARK(BM_SnapshotOnly)->Unit(benchmark::kMillisecond);

}  // namespace
