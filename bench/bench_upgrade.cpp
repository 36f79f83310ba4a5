// The upgrade at open on the first database, and on one that has stored ten
// years of a roster: it runs at every open and must stay quick.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/lock_file.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/first_database.h"
#include "db/schema_upgrade.h"
#include "ten_years.h"

static void upgradeAtOpen(benchmark::State& state, bool tenYears) {
  ui::ScopedScriptedUi scripted;
  QTemporaryDir dir;
  shell::setProgramFolder(dir.path());
  const QString file = dir.path() + QStringLiteral("/Shift/App_Data/shift_db.mde");
  if (tenYears ? !bench::storeTenYears(file) : !db::createFirstDatabase(file).isEmpty()) {
    state.SkipWithError("the database could not be written");
    return;
  }
  for (auto _ : state) {
    db::CnCloseAll();
    if (db::AddTableField() != 0) state.SkipWithError("upgrade failed");
  }
  db::resetConnections();
  db::lockfile::releaseAll();
}
static void BM_UpgradeAtOpen(benchmark::State& state) { upgradeAtOpen(state, false); }
BENCHMARK(BM_UpgradeAtOpen)->Unit(benchmark::kMillisecond);
static void BM_UpgradeAtOpenOfTenYears(benchmark::State& state) { upgradeAtOpen(state, true); }
BENCHMARK(BM_UpgradeAtOpenOfTenYears)->Unit(benchmark::kMillisecond);
