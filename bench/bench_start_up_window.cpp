// The start of the program until the control window shows, offscreen, each
// in a fresh program folder (so that every start makes its automatic
// backup, as a first start does):
//   - on the delivered database;
//   - on a database that has stored ten years of a 151-member roster, whose
//     check before the open walks every stored day;
//   - given a program folder as the argument, on a copy of its data (the
//     base database, the roster files, the parts): with 前回使用DB and
//     前回使用DB自動起動 set there, the start opens that roster file.
//
//   bench_start_up_window [benchmark flags] [PROGRAM_FOLDER]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "app/control_form.h"
#include "app/start_up.h"
#include "common/file_routines.h"
#include "common/lock_file.h"
#include "common/program_end.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/file_peek.h"
#include "db/first_database.h"
#include "ten_years.h"

namespace {

using LayOut = std::function<void(const QString& folder)>;

// Starts in a folder laid out afresh for each start; `opens` is the file the
// start must end on.
void measureStarts(benchmark::State& state, const LayOut& layOut, const QString& opens) {
  ui::ScopedScriptedUi ui;
  common::setEndProgramHook([&state](int) { state.SkipWithError("the start ended"); });
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir folder;
    layOut(folder.path());
    auto control = std::make_unique<app::frm勤務管理>();
    state.ResumeTiming();
    app::Form_Initialize(*control, folder.path(), QString());
    state.PauseTiming();
    if (shell::state().DbName != opens) state.SkipWithError("another database is open");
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

// Starts on the base database `base` lays down, copied into each folder.
void measureStartsOn(benchmark::State& state, const std::function<bool(const QString&)>& base) {
  QTemporaryDir written;
  const QString file = written.path() + QStringLiteral("/shift_db.mde");
  if (!base(file)) {
    state.SkipWithError("the database could not be written");
    return;
  }
  db::lockfile::releaseAll();
  const LayOut layOut = [&file](const QString& folder) {
    QDir().mkpath(folder + QStringLiteral("/Shift/App_Data"));
    QFile::copy(file, folder + QStringLiteral("/Shift/App_Data/shift_db.mde"));
  };
  measureStarts(state, layOut, QStringLiteral("shift_db.mde"));
}

void BM_StartOnTheDeliveredDatabase(benchmark::State& state) {
  measureStartsOn(state,
                  [](const QString& file) { return db::createFirstDatabase(file).isEmpty(); });
}
BENCHMARK(BM_StartOnTheDeliveredDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartOnTenStoredYears(benchmark::State& state) {
  measureStartsOn(state, [](const QString& file) { return bench::storeTenYears(file); });
}
BENCHMARK(BM_StartOnTenStoredYears)->Unit(benchmark::kMillisecond)->Iterations(5);

// The data of `program` that a start reads; its logs and backups stay.
void copyProgramData(const QString& program, const QString& folder) {
  for (const char* sub : {"Shift/App_Data", "拡張シフト表", "parts"})
    if (QDir(program + u'/' + QString::fromUtf8(sub)).exists())
      common::CopyFolder(program + u'/' + QString::fromUtf8(sub),
                         folder + u'/' + QString::fromUtf8(sub));
  QFile::copy(program + QStringLiteral("/Conf.txt"), folder + QStringLiteral("/Conf.txt"));
}

// 前回使用DB of the folder's base database, "" when none is named.
QString lastUsedName(const QString& program) {
  for (const char* base : {"shift_db.mde", "shift_db.mdb"}) {
    const QString file = program + QStringLiteral("/Shift/App_Data/") + QString::fromUtf8(base);
    if (QFile::exists(file))
      return db::PeekText(file, QStringLiteral("SELECT 前回使用DB FROM T_設定値 "
                                               "WHERE 前回使用DB自動起動<>0"))
          .value_or(QString());
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (argc > 2) {
    std::fputs("usage: bench_start_up_window [benchmark flags] [PROGRAM_FOLDER]\n", stderr);
    return 1;
  }
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  if (argc == 2) {
    const QString program = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString name = lastUsedName(program);
    if (name.isEmpty()) {
      std::fputs(
          "bench_start_up_window: the base database of that folder opens no roster file "
          "at start (前回使用DB with 前回使用DB自動起動)\n",
          stderr);
      return 1;
    }
    const LayOut layOut = [program](const QString& folder) { copyProgramData(program, folder); };
    benchmark::RegisterBenchmark(
        "BM_StartOnTheRosterFileUsedLast",
        [layOut, name](benchmark::State& state) { measureStarts(state, layOut, name); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
