// The roster checks over a 151-member, 31-day period with every kind of
// condition loaded: the creation attempt judges the last days again after
// every staffed day, and the alert check and the best-candidate list judge
// the whole period and list the over-long runs.

#include <benchmark/benchmark.h>

#include "generator/check_lists.h"
#include "large_period.h"
#include "model/run_counting.h"

namespace {

void BM_RuleViolationWholePeriod(benchmark::State& state) {
  bench::LargePeriod period;
  bench::fillRoster();
  for (auto _ : state) {
    int from = 1;
    benchmark::DoNotOptimize(model::GetRuleViolationText(-1, from));
  }
  state.SetItemsProcessed(state.iterations() * bench::kMembers * (bench::kDays - 1));
}
BENCHMARK(BM_RuleViolationWholePeriod)->Unit(benchmark::kMillisecond);

// The three days before each day of an attempt, one call per day.
void BM_RuleViolationAfterEachDay(benchmark::State& state) {
  bench::LargePeriod period;
  bench::fillRoster();
  for (auto _ : state)
    for (int d = 1; d <= bench::kDays; ++d) {
      int from = d - 3;
      benchmark::DoNotOptimize(model::GetRuleViolationText(d, from));
    }
}
BENCHMARK(BM_RuleViolationAfterEachDay)->Unit(benchmark::kMillisecond);

void BM_RunLists(benchmark::State& state) {
  bench::LargePeriod period;
  bench::fillRoster();
  std::vector<model::WorkRunEntry> work;
  std::vector<model::RestRunEntry> rest;
  for (auto _ : state) {
    benchmark::DoNotOptimize(model::GetDayOnOverList(work));
    benchmark::DoNotOptimize(model::GetDayOffOverList(rest));
  }
}
BENCHMARK(BM_RunLists)->Unit(benchmark::kMicrosecond);

}  // namespace
