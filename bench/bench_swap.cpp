// An exchange of two members' cells against a full rebuild of the sums, on
// a roster of 151 members and 31 days: the optimiser makes hundreds of
// thousands of exchanges per round.

#include <benchmark/benchmark.h>

#include <random>

#include "common/period_state.h"
#include "model/run_counting.h"
#include "model/work_arrays.h"

namespace {

// Twelve shift types with half days, quarter hours and two rest types, and
// a random full roster with undecided cells.
void fullRoster() {
  model::resetPeriod();
  model::PeriodState& p = model::period();
  const double kubun[] = {1, 1, 1, 0.5, 1, 0, 1, 0.5, 1, 0, 1, 1};
  const double hours[] = {8, 7.5, 16, 4, 7.75, 0, 8, 3.5, 12, 0, 8.25, 6};
  constexpr int kShifts = 12;
  p.ShiftTable.redim(kShifts, 25);
  p.ShiftTable(0, 0) = kShifts;
  for (int r = 1; r <= kShifts; ++r) {
    p.ShiftTable(r, model::shiftcol::No) = kShifts + 1 - r;  // numbers out of display order
    p.ShiftTable(r, model::shiftcol::区分) = kubun[r - 1];
    p.ShiftTable(r, model::shiftcol::勤務時間) = hours[r - 1];
  }
  p.Shift_Cnt = kShifts;
  p.Member_Cnt = p.Member_Cnt2 = model::kMaxMember;
  p.Day_Cnt = 31;
  std::mt19937 rng(1);
  for (int d = 1; d <= p.Day_Cnt; ++d) p.DayClass[d] = static_cast<int16_t>(d % 7 == 0 ? 2 : 0);
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      const int v = static_cast<int>(rng() % 16);
      p.Time_Table[m][d] = v <= kShifts ? v : (v == 13 ? 200 : 0);
    }
  model::CalcMemberSum();
}

void BM_SwapCell(benchmark::State& state) {
  fullRoster();
  std::mt19937 rng(2);
  std::uniform_int_distribution<int> member(1, model::kMaxMember), day(1, 31);
  for (auto _ : state) {
    generator::SwapCell(member(rng), member(rng), day(rng));
    benchmark::DoNotOptimize(model::period().WorkDays.data());
  }
  if (model::period().SumsStale) state.SkipWithError("the sums went stale");
}
BENCHMARK(BM_SwapCell);

void BM_CalcMemberSum(benchmark::State& state) {
  fullRoster();
  for (auto _ : state) {
    model::CalcMemberSum();
    benchmark::DoNotOptimize(model::period().WorkDays.data());
  }
}
BENCHMARK(BM_CalcMemberSum)->Unit(benchmark::kMicrosecond);

}  // namespace
