// The roster window's rebuild with its layout, for 151 members over 31 days
// and 20 shift types, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "generator/creation_load.h"
#include "large_period.h"
#include "views/frm_main.h"

namespace {

void BM_RebuildAndLayout(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_roster_window";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  bench::LargePeriod period(20);
  model::作成条件読込(false);
  views::frmMain form;
  form.resize(1600, 1000);
  for (auto _ : state) {
    form.シフト表表示(false);
    form.Form_Resize();
  }
  state.counters["members"] = model::period().Member_Cnt;
  state.counters["shifts"] = model::period().Shift_Cnt;
}
BENCHMARK(BM_RebuildAndLayout)->Unit(benchmark::kMillisecond);

}  // namespace
