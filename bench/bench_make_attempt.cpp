// One creation attempt (MakeAttempt: load, analysis, day by day staffing
// with its tries, the grid written day by day) on a 30-member ward and on a
// 151-member, 31-day period of 20 shift types, both with sequences,
// combinations, a weekly limit and flex staff. Without automatic retry, so
// that an attempt ends at a day it cannot staff. Waits run on the scripted
// services' clock and cost no time.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "benchmark_wards.h"
#include "common/lock_file.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/first_database.h"
#include "generator/generator_state.h"
#include "generator/make_attempt.h"
#include "large_period.h"
#include "model/period_loader.h"
#include "model/sheet_grids.h"
#include "model/work_arrays.h"

namespace {

void settle() {
  bench::run(QStringLiteral("UPDATE T_設定値 SET 自動再挑戦=0"));
  bench::run(QStringLiteral("UPDATE T_プログラム設定値 SET 乱数系列=-3"));
  model::ReadPrimeData();
}

void attempt(benchmark::State& state) {
  int staffed = 0;
  for (auto _ : state) {
    shell::state().StopFlag = 0;
    generator::resetState();
    benchmark::DoNotOptimize(generator::MakeAttempt());
    staffed = model::period().AllSecured != 0;
  }
  state.counters["staffed"] = staffed;
}

// A fresh first database in a temporary program folder, with a ward.
struct Ward {
  QTemporaryDir dir;
  ui::ScopedScriptedUi ui;

  explicit Ward(const testsupport::Ward& w) {
    shell::resetState();
    model::resetPeriod();
    shell::setProgramFolder(dir.path());
    QDir().mkpath(dir.path() + QStringLiteral("/log"));
    QDir().mkpath(dir.path() + QStringLiteral("/Shift/App_Data"));
    db::createFirstDatabase(dir.path() + QStringLiteral("/Shift/App_Data/shift_db.mde"));
    db::CnOpen();
    testsupport::buildWard(w);
    generator::InitWorkArrays();
    settle();
    model::LayoutSheetGrids(false);
  }
  ~Ward() {
    db::resetConnections();
    db::lockfile::releaseAll();
    model::resetSheets();
  }
};

void BM_MakeAttemptWard(benchmark::State& state) {
  testsupport::Ward w = bench::smallWard();
  w.flexCount = 1;
  w.flexShifts = {3, 2};
  Ward ward(w);
  attempt(state);
}
BENCHMARK(BM_MakeAttemptWard)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MakeAttemptLargePeriod(benchmark::State& state) {
  testsupport::Ward w = bench::largeWard();
  w.flexCount = 2;
  w.flexShifts = {4, 5};
  Ward ward(w);
  attempt(state);
}
BENCHMARK(BM_MakeAttemptLargePeriod)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
