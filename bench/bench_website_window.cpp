// The web site of a 151-member period of 31 days with the roster and report
// groups (1 to 8), offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "common/file_routines.h"
#include "db/settings_store.h"
#include "large_period.h"
#include "reports/website.h"

namespace {

void BM_CreateWebsiteRosterGroups(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_website_window";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  bench::LargePeriod period;
  db::SetDt(db::keys::T_保守::HTML_ITEM, QStringLiteral("11111111000"));
  db::SetDt(db::keys::T_保守::HTML_PATH, period.dir.path());
  for (auto _ : state) reports::CreateWebsite();
  state.counters["members"] = model::period().Member_Cnt;
  state.counters["days"] = model::period().Day_Cnt;
  // Shows that the groups were written, not ended by an error.
  state.counters["siteBytes"] =
      static_cast<double>(common::GetFolderSize(period.dir.path() + QStringLiteral("/ShiftHtml")));
}
BENCHMARK(BM_CreateWebsiteRosterGroups)->Unit(benchmark::kMillisecond);

}  // namespace
