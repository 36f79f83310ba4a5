// The start of the program until the control window shows, offscreen, on
// the delivered database in a fresh program folder (so that every start
// makes its automatic backup, as a first start does).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/control_form.h"
#include "app/start_up.h"
#include "common/program_end.h"
#include "common/scripted_ui.h"
#include "db/db_connections.h"
#include "db/first_database.h"
#include "db/lock_file.h"

namespace {

void BM_StartUntilTheControlWindowShows(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_start_up_window";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  QTemporaryDir delivered;
  const QString first = delivered.path() + QStringLiteral("/shift_db.mde");
  db::createFirstDatabase(first);
  db::lockfile::releaseAll();
  ui::ScopedScriptedUi ui;
  common::setEndProgramHook([&state](int) { state.SkipWithError("the start ended"); });
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir folder;
    QDir().mkpath(folder.path() + QStringLiteral("/Shift/App_Data"));
    QFile::copy(first, folder.path() + QStringLiteral("/Shift/App_Data/shift_db.mde"));
    auto control = std::make_unique<app::frm勤務管理>();
    state.ResumeTiming();
    app::Form_Initialize(*control, folder.path(), QString());
    state.PauseTiming();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != control.get()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    control.reset();
    db::CnCloseAll();
    db::lockfile::releaseAll();
    state.ResumeTiming();
  }
  common::setEndProgramHook({});
}
BENCHMARK(BM_StartUntilTheControlWindowShows)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
