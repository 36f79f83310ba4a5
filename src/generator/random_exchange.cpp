/*
 * Shuffles the roster day by day: pairs of members are drawn at random, their cells exchanged, and
 * put back when the judge or the test for lone days refuses. Kept exchanges are reported to the
 * running incremental evaluation, so the score shown after each day needs no full count once one
 * is open. The sheet's redraw is off meanwhile and gets its former state back at the end.
 */
#include "generator/random_exchange.h"

#include <algorithm>
#include <optional>

#include "common/period_state.h"
#include "common/random_series.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "generator/generator_state.h"
#include "generator/optimize_window.h"
#include "generator/optimizer_moves.h"
#include "generator/swap_judge.h"
#include "model/grid_bridge.h"
#include "model/sheet_grids.h"
#include "model/work_arrays.h"

namespace generator {

namespace {

bool rests(int m, int d) { return common::IsRestShift(model::period().Time_Table[m][d]); }

// A lone day off between two work days, or a lone work day between two
// days off.
bool lone(int m, int d) {
  const bool r = rests(m, d);
  return r != rests(m, d - 1) && r != rests(m, d + 1);
}

// With 8 members a draw of 0.99 gives 7.92, cut to 7, plus 1: member 8.
int drawMember(int members) { return static_cast<int>(members * common::MyRnd()) + 1; }

void writeCell(int m, int d) {
  const int32_t s = model::period().Time_Table[m][d];
  model::SetSheetText(m, d, common::GetShiftAbbr(s), false, s);
}

}  // namespace

void RandomExchange(int lastDay, int firstDay) {
  if (firstDay >= lastDay) return;
  model::PeriodState& p = model::period();
  grid::Grid& sheet = model::sheets().flxSheet;
  const bool redraw = sheet.redraw();
  model::SetSheetRedraw(false);
  const int first = std::max(firstDay, p.StartDayIdx);
  ui::UiServices& ui = ui::services();
  ui.statusBar(QStringLiteral("ランダム交換中・・・"));
  SetOptimizeMessage(QStringLiteral("ランダム交換中"));
  // The value shown after each day follows the kept exchanges instead of
  // counting the roster afresh every day, from the first time the sums hold
  // (the first exchange recounts stale ones).
  std::optional<ScopedIncrementalEvaluation> shown;
  auto showScore = [&] {
    // Opens no second evaluation when the caller has one running, since its end would clear the
    // caller's pointer.
    if (!shown && !state().ActiveEvaluation && !p.SumsStale) shown.emplace();
    SetOptimizeScore(CurrentEvaluation());
  };
  showScore();
  SetOptimizeBar(1, lastDay + 1, 1);
  ShowOptimizeWindow();
  const int members = p.Member_Cnt;
  // 0 tests both drawn members for lone days, 1 the second alone, and 2 or more neither.
  const bool testFirst = p.KakuhoPriority == 0, testSecond = p.KakuhoPriority <= 1;
  for (int d = first; d <= lastDay; ++d) {
    SetOptimizeProgress(d, -1, -1, QString());
    // Half the members, with halves going to the even number: 5 members give 2 draws, 7 give 4.
    const int k = static_cast<int>(vb::roundHalfEven(members / 2.0));
    for (int i = 1; i <= k; ++i) {
      PollEvents();
      // Ends this day's draws; while the flag stays -1, later days end at their first draw in the
      // same way.
      if (shell::state().StopFlag == -1) break;
      const int a = drawMember(members);
      const int b = drawMember(members);
      if (a != b && p.Time_Table[a][d] != p.Time_Table[b][d]) {
        SwapCell(a, b, d);
        int32_t code = 0;
        bool keep = ChkSwappable(kModeWorkDays, d, a, b, code) != -1;
        // On the last day the test is skipped, because it would read the day after the period.
        if (keep && d < p.Day_Cnt) keep = !(testFirst && lone(a, d)) && !(testSecond && lone(b, d));
        if (keep) {
          FollowExchange(a, b, d);
          writeCell(a, d);
          writeCell(b, d);
        } else {
          SwapCell(b, a, d);
        }
      }
      // Every fifth draw also tries to move a day off of the member drawn first; without evaluate
      // the 0 is compared with nothing.
      if (i % 5 == 0) RestDayExchange(a, d, false, 0);
    }
    showScore();
    SetOptimizeBar(-1, -1, d);
  }
  model::SetSheetRedraw(true);
  sheet.setRedraw(redraw);
  ui.statusBar(QString());
  UnloadOptimizeWindow();
}

}  // namespace generator
