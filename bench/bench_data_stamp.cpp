// What the stamp of the roster's data adds, on a 151-member period of 31
// days, beside the work it rides on: a store (one tell), a load of the
// conditions (the comparison of what a reload found) and a creation (the
// comparison at every pass's reload), and what a copy's check costs. Each
// pair runs the work with the stamp and the stamp's own part alone, so that
// the share can be read off directly.

#include <benchmark/benchmark.h>

#include "common/data_stamp.h"
#include "generator/creation_load.h"
#include "large_period.h"
#include "model/grid_bridge.h"
#include "model/period_store.h"

namespace {

// The store, stamp included, and the stamp's part of it: the tell of the
// stored days.
void BM_StoreWithStamp(benchmark::State& state) {
  bench::LargePeriod period;
  bench::LoadWithRoster();
  for (auto _ : state) benchmark::DoNotOptimize(model::SaveShiftData(true, true));
}
BENCHMARK(BM_StoreWithStamp)->Unit(benchmark::kMillisecond);

void BM_StampOfAStore(benchmark::State& state) {
  bench::LargePeriod period;
  for (auto _ : state) common::TellDataChanged(common::kStoredRowsChanged);
}
BENCHMARK(BM_StampOfAStore)->Unit(benchmark::kMicrosecond);

// The load of the conditions, stamp included, and the stamp's part of it:
// the loaded period, members, shift types and groups compared with those
// of the load before (twice a load: after the members and at the end).
void BM_LoadWithStamp(benchmark::State& state) {
  bench::LargePeriod period;
  for (auto _ : state) {
    generator::InitWorkArrays();
    benchmark::DoNotOptimize(model::作成条件読込(false));
  }
}
BENCHMARK(BM_LoadWithStamp)->Unit(benchmark::kMillisecond);

void BM_StampOfALoad(benchmark::State& state) {
  bench::LargePeriod period;
  generator::InitWorkArrays();
  model::作成条件読込(false);
  for (auto _ : state) {
    common::NoteLoadedData();
    common::NoteLoadedData();
  }
}
BENCHMARK(BM_StampOfALoad)->Unit(benchmark::kMicrosecond);

// A reload that finds the members reordered: the comparison and the tell.
void BM_StampOfAReloadThatFindsAChange(benchmark::State& state) {
  bench::LargePeriod period;
  generator::InitWorkArrays();
  model::作成条件読込(false);
  model::PeriodState& p = model::period();
  for (auto _ : state) {
    std::swap(p.MemberList(1, model::membercol::Id), p.MemberList(2, model::membercol::Id));
    common::NoteLoadedData();
  }
}
BENCHMARK(BM_StampOfAReloadThatFindsAChange)->Unit(benchmark::kMicrosecond);

// What a copy does before it writes, restores or judges: the stamp read
// and the parts it depends on compared, and the journal of moved numbers
// composed after a hundred moves.
void BM_CheckOfACopy(benchmark::State& state) {
  const common::DataRead read;
  for (int i = 0; i < 100; ++i)
    common::NoteNumberMoves(common::Numbered::Shift, {{i % 31, i % 29}});
  for (auto _ : state) {
    benchmark::DoNotOptimize(read.moved());
    benchmark::DoNotOptimize(common::NumberMovesSince(read.stamp(), common::Numbered::Shift));
  }
}
BENCHMARK(BM_CheckOfACopy)->Unit(benchmark::kMicrosecond);

}  // namespace
