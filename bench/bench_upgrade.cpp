// The upgrade at open on the first database, and on one that has stored ten
// years of a roster: it runs at every open and must stay quick. The rewrite
// of the days that runs once per file is measured apart, on the first open
// of a file of an earlier build.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/lock_file.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/connection.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/first_database.h"
#include "db/schema_upgrade.h"
#include "ten_years.h"

namespace {

enum class Open { Later, FirstOfAnEarlierBuild };

void upgradeAtOpen(benchmark::State& state, bool tenYears, Open open) {
  ui::ScopedScriptedUi scripted;
  QTemporaryDir dir;
  shell::setProgramFolder(dir.path());
  const QString file = dir.path() + QStringLiteral("/Shift/App_Data/shift_db.mde");
  if (tenYears ? !bench::storeTenYears(file) : !db::createFirstDatabase(file).isEmpty()) {
    state.SkipWithError("the database could not be written");
    return;
  }
  // The file as its first open left it.
  if (db::AddTableField() != 0) state.SkipWithError("upgrade failed");
  for (auto _ : state) {
    db::CnCloseAll();
    if (open == Open::FirstOfAnEarlierBuild) {
      // A file of an earlier build holds no mark of the steps run once.
      state.PauseTiming();
      if (db::CnOpen() != 0 || !db::Cn().runNative(QStringLiteral("PRAGMA user_version = 0")))
        state.SkipWithError("the mark could not be cleared");
      db::CnCloseAll();
      state.ResumeTiming();
    }
    if (db::AddTableField() != 0) state.SkipWithError("upgrade failed");
  }
  db::resetConnections();
  db::lockfile::releaseAll();
}

}  // namespace

static void BM_UpgradeAtOpen(benchmark::State& state) { upgradeAtOpen(state, false, Open::Later); }
BENCHMARK(BM_UpgradeAtOpen)->Unit(benchmark::kMillisecond);
static void BM_UpgradeAtOpenOfTenYears(benchmark::State& state) {
  upgradeAtOpen(state, true, Open::Later);
}
BENCHMARK(BM_UpgradeAtOpenOfTenYears)->Unit(benchmark::kMillisecond);
static void BM_UpgradeAtFirstOpenOfTenYearsOfAnEarlierBuild(benchmark::State& state) {
  upgradeAtOpen(state, true, Open::FirstOfAnEarlierBuild);
}
BENCHMARK(BM_UpgradeAtFirstOpenOfTenYearsOfAnEarlierBuild)->Unit(benchmark::kMillisecond);
