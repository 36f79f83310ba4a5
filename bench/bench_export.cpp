// The grid export of a 151-member, 31-day roster with its tally grids
// beside it, as the copy commands and the browser view read them.

#include <benchmark/benchmark.h>

#include "export/grid_export.h"
#include "generator/creation_load.h"
#include "large_period.h"
#include "model/grid_bridge.h"
#include "model/tally_grids.h"

namespace {

// The period loaded, every roster cell holding a shift and the period's
// tallies counted.
exporting::GridList rosterWithTallies() {
  generator::InitWorkArrays();
  model::作成条件読込(false);
  const model::PeriodState& p = model::period();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d)
      model::SetSheetText(m, d, QStringLiteral("S%1").arg((m + d) % bench::kShifts + 1), true);
  model::TallyPeriod();
  model::SheetGrids& s = model::sheets();
  // The page ends at the first row whose first cell is empty in any grid:
  // the tallies get a label in each row so that the whole roster is read.
  for (int r = 0; r < s.flxSummary.rows(); ++r)
    if (s.flxSummary.text(r, 0).isEmpty()) s.flxSummary.setText(r, 0, QString::number(r));
  return {&s.flxSheet, &s.flxSummary};
}

void BM_GridsToText(benchmark::State& state) {
  bench::LargePeriod period;
  const exporting::GridList grids = rosterWithTallies();
  qsizetype size = 0;
  for (auto _ : state) size = exporting::GridsToText(grids).size();
  state.counters["rows"] = grids.front()->rows();
  state.counters["chars"] = static_cast<double>(size);
}
BENCHMARK(BM_GridsToText)->Unit(benchmark::kMillisecond);

void BM_GridsToHtmlPage(benchmark::State& state) {
  bench::LargePeriod period;
  const exporting::GridList grids = rosterWithTallies();
  qsizetype size = 0;
  for (auto _ : state)
    size = exporting::GridsToHtmlPage(grids, exporting::kBrowserPartsPrefix).size();
  state.counters["rows"] = grids.front()->rows();
  state.counters["chars"] = static_cast<double>(size);
}
BENCHMARK(BM_GridsToHtmlPage)->Unit(benchmark::kMillisecond);

}  // namespace
