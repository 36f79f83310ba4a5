/*
 * Evens out work days by repeatedly pairing the member furthest below plan with one further down
 * the deviation list and offering the judge a one-day exchange. BuildDevList ranks the members
 * afresh for each day, because an exchange that was kept can change who stands first and last.
 * AdjOveroff makes the exchange in the roster first, then has it judged, and reverses it on
 * refusal.
 */
#include "generator/work_day_equalisation.h"

#include <cstdlib>

#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/text_array.h"
#include "common/vb_math.h"
#include "generator/swap_judge.h"
#include "model/grid_bridge.h"
#include "model/work_arrays.h"

namespace generator {

void BuildDevList(DevList& list) {
  const model::PeriodState& p = model::period();
  list.assign(p.Member_Cnt + 1, {0, 0, 0});
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    list[m][1] = m;
    // A plan of 20.5 days with 18 worked gives 2.5, stored as 2; 3.5 would be stored as 4.
    list[m][2] =
        static_cast<int32_t>(vb::roundHalfEven(common::GetPlanWorkDays(m) - p.WorkDays[m]));
  }
  common::SortLngRows(list, 2, 2, 1, p.Member_Cnt, 0);
}

bool AdjOveroff(int interactive) {
  const model::PeriodState& p = model::period();
  if (interactive == 0) model::SetSheetRedraw(false);
  bool changed = false;
  const int n = p.Member_Cnt;
  DevList list;
  for (int i = 1; i <= n - 1; ++i) {
    for (int d = p.StartDayIdx; d <= p.Day_Cnt && shell::state().StopFlag == 0; ++d) {
      BuildDevList(list);
      // Deviations of 1 and 0 would only trade places, so a spread below 2 has nothing left to
      // even out.
      if (std::abs(list[1][2] - list[n][2]) < 2) break;
      const int u = list[1][1];
      const int32_t deviationU = list[1][2];
      const int o = list[n - i + 1][1];
      // Later values of i reach members ranked nearer to u, whose gap is no larger, so no further
      // pair is tried.
      if (deviationU - list[n - i + 1][2] < 1) {
        i = n;  // the whole pass ends
        break;
      }
      if (p.Time_Table[u][d] != 0 || p.Time_Table[o][d] == 0) continue;
      SwapCell(u, o, d);
      int32_t code = 0;
      if (ChkSwappable(kModeWorkDays, d, u, o, code) == -1) {
        SwapCell(o, u, d);
      } else {
        model::DspPairCells(u, o, d);
        changed = true;
      }
    }
  }
  if (interactive != 0) model::SetSheetRedraw(true);
  return changed;
}

}  // namespace generator
