// The full recount of the counting grids (集計総更新) over a roster of 151
// members and 31 days, as it runs after every bulk change of the roster.

#include <benchmark/benchmark.h>

#include "common/grid.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "model/grid_bridge.h"
#include "model/sheet_grids.h"
#include "model/tally_grids.h"

namespace {

constexpr int kMembers = 151;
constexpr int kDays = 31;

// Eight shift types (one a rest type, one a half day), numbered out of
// display order, and a roster that cycles through them and the day off.
void setUpRoster() {
  model::resetPeriod();
  model::resetSheets();
  model::PeriodState& p = model::period();
  const struct {
    int no;
    const char* abbr;
    double kubun;
  } types[] = {{3, "日", 1}, {5, "半", 0.5}, {1, "夜", 1}, {2, "早", 1},
               {4, "遅", 1}, {6, "明", 1},   {8, "研", 1}, {7, "公", 0}};
  const int n = static_cast<int>(std::size(types));
  p.ShiftTable.redim(n, 25);
  p.ShiftTable(0, 0) = n;
  for (int r = 1; r <= n; ++r) {
    p.ShiftTable(r, model::shiftcol::No) = types[r - 1].no;
    p.ShiftTable(r, model::shiftcol::略称) = QString::fromUtf8(types[r - 1].abbr);
    p.ShiftTable(r, model::shiftcol::区分) = types[r - 1].kubun;
    p.ShiftTable(r, model::shiftcol::並び順) = r;
  }
  p.Shift_Cnt = n;
  p.RestMark = QStringLiteral("休");
  p.Member_Cnt = p.Member_Cnt2 = kMembers;
  p.Day_Cnt = kDays;
  p.RosterYear = 2024;
  p.RosterMonth = 5;
  p.PeriodStartDay = 1;
  for (int m = 1; m <= kMembers; ++m) {
    p.MemberList(m, model::membercol::Id) = static_cast<double>(m);
    p.PlanWorkDays[m] = 21;
  }
  for (int d : {3, 4, 5, 6, 11, 12, 18, 19, 25, 26}) p.DayClass[d] = d <= 6 ? 1 : 2;
  for (int d = 1; d <= kDays; ++d)
    for (int r = 1; r <= n; ++r) p.NeedTable[r][d] = 15;

  model::LayoutSheetGrids(true);
  model::SheetGrids& g = model::sheets();
  g.flxSumPast.setCols(g.flxSumPast.fixedCols() + n + 3);
  g.flxSumPast.setRows(g.flxSumPast.fixedRows() + kMembers);
  g.flxSumTotal.setCols(g.flxSumTotal.fixedCols() + n + 2);
  g.flxSumTotal.setRows(g.flxSumTotal.fixedRows() + kMembers);
  model::要員数設定();
  for (int m = 1; m <= kMembers; ++m)
    for (int d = 1; d <= kDays; ++d) {
      const int k = (m * 7 + d * 3) % (n + 1);
      const int no = k == n ? 0 : types[k].no;
      model::SetSheetText(m, d, common::GetDspAbbr(no), false, no);
    }
}

void BM_FullRecount(benchmark::State& state) {
  setUpRoster();
  for (auto _ : state) model::集計総更新(true);
  state.SetItemsProcessed(state.iterations() * kMembers * kDays);
}
BENCHMARK(BM_FullRecount)->Unit(benchmark::kMicrosecond);

// The same after the shift types were reloaded: every cell is read from its
// text once, then the grid keeps the number again.
void BM_FullRecountAfterShiftReload(benchmark::State& state) {
  setUpRoster();
  for (auto _ : state) {
    model::sheets().flxSheet.clearShiftCache();
    model::集計総更新(true);
  }
  state.SetItemsProcessed(state.iterations() * kMembers * kDays);
}
BENCHMARK(BM_FullRecountAfterShiftReload)->Unit(benchmark::kMicrosecond);

}  // namespace
