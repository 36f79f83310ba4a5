// The check of a database file that the start, a roster file's opening, a
// restore and the automatic backup make, on a ward that has stored ten years
// of a 151-member roster (551 000 rows): it runs before every start.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "db/database_copy.h"
#include "ten_years.h"

static void BM_CheckDatabaseFileOfTenYears(benchmark::State& state) {
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/shift_db.mde");
  if (!bench::storeTenYears(file)) {
    state.SkipWithError("the roster could not be stored");
    return;
  }
  for (auto _ : state)
    if (!db::CheckDatabaseFile(file).isEmpty()) state.SkipWithError("the check refused the file");
}
BENCHMARK(BM_CheckDatabaseFileOfTenYears)->Unit(benchmark::kMillisecond);
