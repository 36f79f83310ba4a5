// The start of the program until the control window shows, offscreen, each
// in a fresh program folder (so that every start makes its automatic
// backup, as a first start does):
//   - on the delivered database;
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

void BM_StartOnTheDeliveredDatabase(benchmark::State& state) {
  QTemporaryDir delivered;
  const QString first = delivered.path() + QStringLiteral("/shift_db.mde");
  db::createFirstDatabase(first);
  db::lockfile::releaseAll();
  const LayOut layOut = [&first](const QString& folder) {
    QDir().mkpath(folder + QStringLiteral("/Shift/App_Data"));
    QFile::copy(first, folder + QStringLiteral("/Shift/App_Data/shift_db.mde"));
  };
  measureStarts(state, layOut, QStringLiteral("shift_db.mde"));
}
BENCHMARK(BM_StartOnTheDeliveredDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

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
