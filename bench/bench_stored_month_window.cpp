// The load of a stored month (最新シフト自動読込: its conditions, the
// roster and the roster window) for 151 members over 31 days, offscreen;
// and the list of the stored months and the load of one of them (the
// window's 読み込み), on a file of one month beside one that has stored ten
// years before it, with or without their 120 months' conditions (the list
// also beside a file of the twelve months it shows, the ward's first year,
// without or with each month's conditions kept); and the window's 削除 of
// the newest month beside the ten years.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <optional>
#include <utility>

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
BENCHMARK_CAPTURE(BM_StoredMonthList, eleven_months, bench::Past::ElevenMonths)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoredMonthList, eleven_months_kept, bench::Past::ElevenMonthsKept)
    ->Unit(benchmark::kMillisecond);

// The list on a file of months stored with gaps of days between them
// before the period (some from the 16th or the 10th, some of a few weeks),
// every member's days.
void BM_StoredMonthListWithGaps(benchmark::State& state) {
  startApplication();
  bench::LargePeriod period;
  for (const auto& [first, last] : {std::pair{"2023-08-01", "2023-08-31"},
                                    {"2023-09-10", "2023-10-09"},
                                    {"2023-10-20", "2023-11-05"},
                                    {"2023-12-01", "2023-12-31"},
                                    {"2024-01-16", "2024-02-15"},
                                    {"2024-02-20", "2024-02-29"}})
    if (!db::Cn().runNative(
            QStringLiteral("WITH RECURSIVE d(x) AS (SELECT ? UNION ALL SELECT date(x, '+1 day') "
                           "FROM d WHERE x < ?) INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) "
                           "SELECT ID, x, ID % 9, 0 FROM T_名簿, d"),
            {QString::fromLatin1(first), QString::fromLatin1(last)})) {
      state.SkipWithError("the months could not be stored");
      return;
    }
  if (!storeAfter(state, bench::Past::None)) return;
  for (auto _ : state)
    if (views::ListStoredMonths(12).months.size() < 2) state.SkipWithError("no month before");
}
BENCHMARK(BM_StoredMonthListWithGaps)->Unit(benchmark::kMillisecond);

// The newest month the window lists once the period is stored after the
// past; nullopt (the benchmark skipped) when none is.
std::optional<model::StoredMonth> newestMonthStoredAfter(benchmark::State& state,
                                                         bench::Past past) {
  if (!storeAfter(state, past)) return std::nullopt;
  const views::StoredMonthListing listing = views::ListStoredMonths(1);
  if (listing.months.empty()) {
    state.SkipWithError("no month was listed");
    return std::nullopt;
  }
  return listing.months.front();
}

// The window's 読み込み of the newest month.
void BM_StoredMonthLoad(benchmark::State& state, bench::Past past) {
  startApplication();
  bench::LargePeriod period;
  const std::optional<model::StoredMonth> month = newestMonthStoredAfter(state, past);
  if (!month) return;
  views::frmMain roster;
  roster.resize(1600, 1000);
  // Loaded once before: the live conditions are as a load leaves them, as
  // in a file that has loaded a month before.
  if (!views::LoadStoredMonth(roster, *month)) {
    state.SkipWithError("the month was not loaded");
    return;
  }
  for (auto _ : state)
    if (!views::LoadStoredMonth(roster, *month)) state.SkipWithError("the month was not loaded");
}
BENCHMARK_CAPTURE(BM_StoredMonthLoad, one_month, bench::Past::None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoredMonthLoad, ten_years, bench::Past::TenYears)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoredMonthLoad, ten_years_120_kept_months, bench::Past::TenYearsKept)
    ->Unit(benchmark::kMillisecond);

// A function of its own, so that a profiler counts the deletions measured.
[[gnu::noinline]] bool deleteMonth(const model::StoredMonth& month) {
  return views::DeleteStoredMonth(month);
}

// The window's 削除 of the newest month, stored again before each (not
// timed).
void BM_StoredMonthDeletion(benchmark::State& state, bench::Past past) {
  startApplication();
  bench::LargePeriod period;
  const std::optional<model::StoredMonth> month = newestMonthStoredAfter(state, past);
  if (!month) return;
  for (auto _ : state) {
    state.PauseTiming();
    if (model::SaveShiftData(true, true) != 0) state.SkipWithError("the month was not stored");
    state.ResumeTiming();
    if (!deleteMonth(*month)) state.SkipWithError("the month was not deleted");
  }
}
BENCHMARK_CAPTURE(BM_StoredMonthDeletion, ten_years, bench::Past::TenYears)
    ->Unit(benchmark::kMillisecond);

}  // namespace
