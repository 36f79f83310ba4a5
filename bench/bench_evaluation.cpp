// One full evaluation against the incremental value after one exchange, on
// the largest period (151 members, 31 days, 20 shift types) and on a ward
// of 30 members. The optimiser evaluates about half a million candidates in
// a run that should take under a second.

#include <benchmark/benchmark.h>

#include <random>

#include "common/period_state.h"
#include "generator/evaluation.h"
#include "generator/incremental_evaluation.h"
#include "model/run_counting.h"
#include "model/work_arrays.h"

namespace {

// Twenty shift types (three rest types, two half days), weekends and a
// holiday, past totals, a priority shift and a random full roster.
void period(int members) {
  model::resetPeriod();
  model::PeriodState& p = model::period();
  constexpr int kShifts = 20;
  p.ShiftTable.redim(kShifts, 25);
  p.ShiftTable(0, 0) = kShifts;
  for (int r = 1; r <= kShifts; ++r) {
    p.ShiftTable(r, model::shiftcol::No) = kShifts + 1 - r;
    p.ShiftTable(r, model::shiftcol::区分) = r % 7 == 0 ? 0.0 : (r % 9 == 0 ? 0.5 : 1.0);
    p.ShiftTable(r, model::shiftcol::勤務時間) = 8;
    p.ShiftWeight[r] = r % 4 == 0 ? 2.5f : 1.0f;
  }
  p.Shift_Cnt = kShifts;
  p.Member_Cnt = p.Member_Cnt2 = members;
  p.Day_Cnt = 31;
  p.UseInitValue = p.UsePastTotal = -1;
  p.WeightEachDaysNow = p.WeightEachDays = p.WeightHolidayWorkNow = p.WeightHolidayWork = 10;
  p.WeightSingleWorkTotalNow = p.WeightSingleRestTotalNow = 1;
  p.WeightSingleWorkSpreadNow = p.WeightSingleRestSpreadNow = 1;
  p.PriorityShift = 3;
  p.PriorityRateNow = p.PriorityRate = 10;
  std::mt19937 rng(1);
  for (int d = 1; d <= p.Day_Cnt; ++d) p.DayClass[d] = static_cast<int16_t>(d % 7 < 2 ? 2 : 0);
  p.DayClass[15] = 1;
  for (int m = 1; m <= members; ++m) {
    for (int d = 0; d <= p.Day_Cnt; ++d) {
      const int v = static_cast<int>(rng() % 26);
      p.Time_Table[m][d] = v <= kShifts ? v : 0;
    }
    for (int s = 1; s <= kShifts; ++s) p.Member_Sum_Past[m][s] = static_cast<float>(rng() % 30);
    p.Member_Sum_K_Shift[m][0] = static_cast<float>(rng() % 10);
  }
  model::CalcMemberSum();
}

void BM_CalcEvaluation(benchmark::State& state) {
  period(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(generator::CalcEvaluation());
}
BENCHMARK(BM_CalcEvaluation)->Arg(151)->Arg(30)->Unit(benchmark::kMicrosecond);

// One exchange and its value, as the optimiser makes them.
void BM_IncrementalEvaluation(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  period(members);
  generator::IncrementalEvaluation eval;
  eval.recount();
  std::mt19937 rng(2);
  std::uniform_int_distribution<int> member(1, members), day(1, 31);
  for (auto _ : state) {
    const int a = member(rng), b = member(rng), d = day(rng);
    generator::SwapCell(a, b, d);
    benchmark::DoNotOptimize(eval.swapped(a, b, d));
  }
  if (eval.value() != generator::CalcEvaluation())
    state.SkipWithError("the incremental value left the full one");
}
BENCHMARK(BM_IncrementalEvaluation)->Arg(151)->Arg(30);

}  // namespace
