/*
 * Gives shifts that have a priority group to that group's members by exchanging cells within a
 * day. Each try sweeps the roster, then lets random exchanges and the equalisation change it, so
 * the next try may start from a different arrangement. The tallies are recounted after each kept
 * exchange, and a refused one is put back.
 */
#include "generator/priority_groups.h"

#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "generator/random_exchange.h"
#include "generator/rule_tables.h"
#include "generator/swap_judge.h"
#include "generator/work_day_equalisation.h"
#include "model/grid_bridge.h"
#include "model/tally_grids.h"
#include "model/work_arrays.h"

namespace generator {

namespace {

void showCell(int member, int day) {
  const int32_t s = model::period().Time_Table[member][day];
  model::SetSheetText(member, day, common::GetDspAbbr(s), false, s);
}

// Hands shift c of day d from non-members of the group to its members.
void assignDay(const RuleTables& t, int32_t c, int group, int d) {
  model::PeriodState& p = model::period();
  for (int a = 1; a <= p.Member_Cnt; ++a) {
    if (inGroup(t, group, a) || p.Time_Table[a][d] != c) continue;
    // A kept exchange does not end the scan: a holds b's former shift and
    // is offered to the later members as well.
    for (int b = 1; b <= p.Member_Cnt; ++b) {
      // If c is 4, a outside the group holds 4 and b inside it holds 2, the exchange leaves b with
      // 4 and a with 2.
      if (b == a || !inGroup(t, group, b) || p.Time_Table[b][d] == c) continue;
      // Made before the judge is asked; an answer of -1 is met with the same exchange again, which
      // restores both cells.
      SwapCell(a, b, d);
      int32_t code = 0;
      if (ChkSwappable(kModeWorkDays, d, a, b, code) == -1) {
        SwapCell(a, b, d);
        continue;
      }
      showCell(a, d);
      showCell(b, d);
      model::TallyPeriod();
      model::RecountDay(d);
      model::TallyPast();
      model::TallyTotal();
    }
  }
}

}  // namespace

bool HasPriorityGrp() {
  const model::PeriodState& p = model::period();
  for (int r = 1; r <= p.Shift_Cnt; ++r)
    if (!p.ShiftTable.get(r, model::shiftcol::優先GRP).toString().isEmpty()) return true;
  return false;
}

void AssignPriorityGrp() {
  const model::PeriodState& p = model::period();
  const RuleTables& t = ruleTables();
  for (int r = 1; r <= p.Shift_Cnt; ++r) {
    // A row of ShiftTable is not itself the shift number, so it is translated before the rules are
    // looked up.
    const int32_t c = common::GetShiftNoFromRow(r);
    const ShiftFacts& f = shiftFacts(t, c);
    if (!f.hasPriorityGroup) continue;
    for (int d = 1; d <= p.Day_Cnt; ++d) assignDay(t, c, f.priorityGroup, d);
  }
}

void AdjPriorityGrp() {
  if (!HasPriorityGrp()) return;
  // A count of 0 runs no try at all.
  const int tries = db::GetDt(db::keys::T_基本設定::優先割当試行回数).toLong();
  for (int i = 1; i <= tries; ++i) {
    common::DspSplash(QStringLiteral("優先割当処理中・・・・ ") + QString::number(i) + u'/' +
                      QString::number(tries));
    AssignPriorityGrp();
    RandomExchange(model::period().Day_Cnt, 1);
    AdjOveroff(0);
  }
  common::DspSplash(QString());
}

}  // namespace generator
