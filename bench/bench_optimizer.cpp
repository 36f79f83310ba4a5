// One optimiser round (OptimizeRounds with one pass) on a 151-member,
// 31-day period with every kind of condition loaded: a creation run spends
// most of its time in such rounds. Each iteration starts from the same
// roster and random series.

#include <benchmark/benchmark.h>

#include <random>

#include "common/random_series.h"
#include "generator/generator_state.h"
#include "generator/optimizer_rounds.h"
#include "large_period.h"
#include "model/run_counting.h"

namespace {

void BM_OptimizeRound(benchmark::State& state) {
  bench::LargePeriod period;
  bench::fillRoster();
  model::PeriodState& p = model::period();
  p.Background = -1;
  p.RND_SEED = -7;
  const auto start = p.Time_Table;
  for (auto _ : state) {
    state.PauseTiming();
    p.Time_Table = start;
    model::CalcMemberSum();
    common::MyRandomize();
    state.ResumeTiming();
    benchmark::DoNotOptimize(generator::OptimizeRounds(1, p.Day_Cnt, 1, true, 0));
  }
}
BENCHMARK(BM_OptimizeRound)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
