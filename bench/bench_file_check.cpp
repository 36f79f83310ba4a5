// The check of a database file that the start, a roster file's opening, a
// restore and the automatic backup make, on a ward that has stored ten years
// of a 151-member roster (551 150 rows): it runs before every start, and
// finds days that another program held at midnight in the pass over the
// dates. Each reports its processor time and peak memory beside its time
// (resources.h).

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "db/database_copy.h"
#include "resources.h"
#include "ten_years.h"

namespace {

// The check as the start makes it, learning whether a day is held at
// midnight in the same pass that judges the dates.
void checkTenYears(benchmark::State& state, bench::Days days) {
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/shift_db.mde");
  if (!bench::storeTenYears(file, days)) {
    state.SkipWithError("the roster could not be stored");
    return;
  }
  bench::ResourceMeter meter;
  for (auto _ : state) {
    meter.measure([&] {
      bool atMidnight = false;
      if (!db::CheckDatabaseFile(file, {}, nullptr, &atMidnight).isEmpty() ||
          atMidnight != (days == bench::Days::AtMidnight))
        state.SkipWithError("the check judged the file otherwise");
    });
  }
  meter.report(state);
}

}  // namespace

static void BM_CheckDatabaseFileOfTenYears(benchmark::State& state) {
  checkTenYears(state, bench::Days::Alone);
}
BENCHMARK(BM_CheckDatabaseFileOfTenYears)->Unit(benchmark::kMillisecond);
static void BM_CheckDatabaseFileOfTenYearsHeldAtMidnight(benchmark::State& state) {
  checkTenYears(state, bench::Days::AtMidnight);
}
BENCHMARK(BM_CheckDatabaseFileOfTenYearsHeldAtMidnight)->Unit(benchmark::kMillisecond);
