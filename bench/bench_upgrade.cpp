// The upgrade at open on the first database, and on one that has stored ten
// years of a roster: it runs at every open and must stay quick. The rewrite
// of the days that runs once per file is measured apart, on the first open
// of a file whose days are all held at midnight (of an earlier build, or
// marked again by the check after another program wrote them so): it
// stores every day alone and keeps one row a member and day. Each reports
// its processor time and peak memory beside its time (resources.h).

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
#include "resources.h"
#include "ten_years.h"

namespace {

enum class Open { Later, FirstOfAnEarlierBuild, FirstOfDaysAtMidnight };

void upgradeAtOpen(benchmark::State& state, bool tenYears, Open open) {
  ui::ScopedScriptedUi scripted;
  QTemporaryDir dir;
  shell::setProgramFolder(dir.path());
  const QString file = dir.path() + QStringLiteral("/Shift/App_Data/shift_db.mde");
  const QString asWritten = dir.path() + QStringLiteral("/as_written.mde");
  const bench::Days days =
      open == Open::FirstOfDaysAtMidnight ? bench::Days::AtMidnight : bench::Days::Alone;
  if (tenYears ? !bench::storeTenYears(file, days) : !db::createFirstDatabase(file).isEmpty()) {
    state.SkipWithError("the database could not be written");
    return;
  }
  // The file as its first open left it, or as it was written.
  if (open == Open::FirstOfDaysAtMidnight ? !QFile::copy(file, asWritten)
                                          : db::AddTableField() != 0)
    state.SkipWithError("the file could not be prepared");
  bench::ResourceMeter meter;
  for (auto _ : state) {
    meter.measure([] { db::CnCloseAll(); });
    if (open != Open::Later) {
      state.PauseTiming();
      if (open == Open::FirstOfDaysAtMidnight) {
        // Every open stores the days alone: each measures the file as written.
        db::lockfile::releaseAll();
        if (!QFile::remove(file) || !QFile::copy(asWritten, file))
          state.SkipWithError("the file could not be laid down again");
      } else if (db::CnOpen() != 0 ||
                 !db::Cn().runNative(QStringLiteral("PRAGMA user_version = 0"))) {
        // A file of an earlier build holds no mark of the steps run once.
        state.SkipWithError("the mark could not be cleared");
      }
      db::CnCloseAll();
      state.ResumeTiming();
    }
    meter.measure([&] {
      if (db::AddTableField() != 0) state.SkipWithError("upgrade failed");
    });
  }
  meter.report(state);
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
static void BM_UpgradeAtFirstOpenOfTenYearsHeldAtMidnight(benchmark::State& state) {
  upgradeAtOpen(state, true, Open::FirstOfDaysAtMidnight);
}
BENCHMARK(BM_UpgradeAtFirstOpenOfTenYearsHeldAtMidnight)->Unit(benchmark::kMillisecond);
