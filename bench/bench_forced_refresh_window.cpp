// The full forced refresh (reload from the database and redraw of the
// roster window) for 151 members over 31 days, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/control_form.h"
#include "large_period.h"
#include "views/frm_main.h"

namespace {

void BM_ForcedRefresh(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_forced_refresh_window";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  bench::LargePeriod period;
  app::frm勤務管理 control;
  views::frmMain roster;
  roster.resize(1600, 1000);
  for (auto _ : state) control.強制情報更新(false);
  state.counters["members"] = model::period().Member_Cnt;
}
BENCHMARK(BM_ForcedRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
