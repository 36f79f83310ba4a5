// The check of a database file that the start, a roster file's opening, a
// restore and the automatic backup make, on a ward that has stored ten years
// of a 151-member roster (551 000 rows): it runs before every start.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/lock_file.h"
#include "db/database_copy.h"
#include "db/first_database.h"

static void BM_CheckDatabaseFileOfTenYears(benchmark::State& state) {
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/shift_db.mde");
  if (!db::createFirstDatabase(file).isEmpty()) {
    state.SkipWithError("the first database could not be written");
    return;
  }
  db::lockfile::releaseAll();
  sqlite3* h = nullptr;
  const bool filled =
      sqlite3_open(QFile::encodeName(file).constData(), &h) == SQLITE_OK &&
      sqlite3_exec(h,
                   "WITH RECURSIVE m(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM m WHERE i < 151), "
                   "d(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM d WHERE j < 3649) "
                   "INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) SELECT 100 + i, "
                   "date('2015-01-01', '+' || j || ' days'), j % 5, 0 FROM m, d",
                   nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(h);
  if (!filled) {
    state.SkipWithError("the roster could not be stored");
    return;
  }
  for (auto _ : state)
    if (!db::CheckDatabaseFile(file).isEmpty()) state.SkipWithError("the check refused the file");
}
BENCHMARK(BM_CheckDatabaseFileOfTenYears)->Unit(benchmark::kMillisecond);
