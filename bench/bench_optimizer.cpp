// One optimiser round (OptimizeRounds with one pass) with every kind of
// condition loaded: a creation run spends most of its time in such rounds.
// Arguments: shift types, members (31 days). The large period (151 members,
// 20 types) should take about a quarter second a round, for a whole run
// under one second; the ward (30 members, 8 types) is the common case. Each
// iteration starts from the same roster and random series.

#include <benchmark/benchmark.h>

#include "common/random_series.h"
#include "generator/generator_state.h"
#include "generator/optimizer_rounds.h"
#include "large_period.h"
#include "model/run_counting.h"

namespace {

void BM_OptimizeRound(benchmark::State& state) {
  const int shifts = static_cast<int>(state.range(0));
  bench::LargePeriod period(shifts, static_cast<int>(state.range(1)));
  bench::fillRoster(shifts);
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
BENCHMARK(BM_OptimizeRound)
    ->ArgNames({"shifts", "members"})
    ->Args({8, bench::kMembers})
    ->Args({20, bench::kMembers})
    ->Args({8, 30})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
