// The start of the program until the control window shows, offscreen, with
// the sample ward of the built program folder named on the command line: the
// start loads its members, conditions, April roster and past tallies.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/control_form.h"
#include "app/start_up.h"
#include "common/program_end.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/lock_file.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"

namespace {

const QString kSample = QStringLiteral("作成例_一般病棟.mde");

void BM_StartOnTheSampleWard(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_start_up_sample_window";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  const QString built = QStringLiteral(TESSALY_PROGRAM_DIR);
  if (!QFile::exists(built + QStringLiteral("/拡張シフト表/") + kSample)) {
    state.SkipWithError("the build did not make the sample ward");
    return;
  }
  // As the program does: headers and tallies reload from the database.
  model::InstallPeriodReloads();
  model::InstallSheetRecount();
  ui::ScopedScriptedUi ui;
  common::setEndProgramHook([&state](int) { state.SkipWithError("the start ended"); });
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir folder;
    for (const QString& file : {QStringLiteral("Shift/App_Data/shift_db.mde"),
                                QStringLiteral("拡張シフト表/") + kSample}) {
      QDir().mkpath(QFileInfo(folder.path() + u'/' + file).absolutePath());
      QFile::copy(built + u'/' + file, folder.path() + u'/' + file);
    }
    auto control = std::make_unique<app::frm勤務管理>();
    state.ResumeTiming();
    app::Form_Initialize(*control, folder.path(), kSample);
    state.PauseTiming();
    if (shell::state().DbName != kSample) state.SkipWithError("the start did not open the sample");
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
BENCHMARK(BM_StartOnTheSampleWard)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
