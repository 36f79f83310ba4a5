// The import from Quorvane of a large ward: 150 members and three years of
// stored roster, all fifteen steps on the converted source.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "../tests/support/quorvane_source.h"
#include "common/lock_file.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/first_database.h"
#include "model/quorvane_import.h"

// Prepares a database and a source file in a temporary folder outside the timed loop, then times
// only the import steps, with scripted services standing in for the user interface.
static void BM_ImportQuorvaneWard(benchmark::State& state) {
  ui::ScopedScriptedUi scripted;
  QTemporaryDir dir;
  shell::setProgramFolder(dir.path());
  QDir().mkpath(dir.path() + QStringLiteral("/log"));
  const QString file = dir.path() + QStringLiteral("/Shift/App_Data/shift_db.mde");
  const QString source = dir.path() + QStringLiteral("/source.db");
  // Both calls return an empty text on success; if the first fails, the source isn't written.
  if (!db::createFirstDatabase(file).isEmpty() ||
      !testsupport::QuorvaneSource::complete(150, 3 * 365 + 1).write(source).isEmpty()) {
    state.SkipWithError("the databases could not be written");
    return;
  }
  // Each iteration imports the same source into the same database, so the second runs over what
  // the first left.
  for (auto _ : state)
    if (model::RunImportSteps(source) != 0) state.SkipWithError("the import failed");
  // Runs before the temporary folder is deleted at the function's end.
  db::resetConnections();
  db::lockfile::releaseAll();
}
BENCHMARK(BM_ImportQuorvaneWard)->Unit(benchmark::kSecond)->Iterations(2);
