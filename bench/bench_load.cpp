// The whole creation load (settings, master tables, every condition, the
// reserved shifts into the roster and its grid) of a 151-member period: 8
// shift types, 12 groups, requirements on every day, unavailable and
// reserved shifts, member and group combination conditions.

#include <benchmark/benchmark.h>

#include "common/period_state.h"
#include "generator/creation_load.h"
#include "large_period.h"
#include "model/period_load.h"
#include "model/work_arrays.h"

namespace {

void BM_CreationLoad(benchmark::State& state) {
  bench::LargePeriod period;
  for (auto _ : state) {
    // As before every creation attempt.
    generator::InitWorkArrays();
    benchmark::DoNotOptimize(model::作成条件読込(false));
  }
  state.counters["members"] = model::period().Member_Cnt;
  state.counters["comb"] =
      static_cast<double>(model::period().CombNgList.size() + model::period().CombMustList.size());
}
BENCHMARK(BM_CreationLoad)->Unit(benchmark::kMillisecond);

// What the load adds to keep the period and the roster grids it may have to
// put back: their copy at its start, dropped at its end.
void BM_KeepOfALoad(benchmark::State& state) {
  bench::LargePeriod period;
  generator::InitWorkArrays();
  model::作成条件読込(false);
  for (auto _ : state) {
    const model::PeriodLoad load(QStringLiteral("計測"));
    benchmark::DoNotOptimize(load.failed());
  }
}
BENCHMARK(BM_KeepOfALoad)->Unit(benchmark::kMicrosecond);

}  // namespace
