#include "generator/readjust.h"

#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/vb_date.h"
#include "generator/cell_rules.h"
#include "generator/diagnostic_lists.h"
#include "generator/swap_judge.h"
#include "model/grid_bridge.h"
#include "model/period_store.h"
#include "model/tally_grids.h"
#include "model/work_arrays.h"

namespace generator {

namespace {

constexpr size_t kMaxPlan = 100;

int32_t cell(int member, int day) { return model::period().Time_Table[member][day]; }

bool refused(int32_t shiftNo, int day, int member) {
  QString reason;
  return ChkAssignableManual(shiftNo, day, member, model::period().Day_Cnt, reason) != 0;
}

}  // namespace

void PlanPush(ReadjustPlan& plan, int day, int a, int b) {
  if (day == 0) {
    plan.clear();
  } else if (day == -1) {
    if (!plan.empty()) plan.pop_back();
  } else if (plan.size() < kMaxPlan) {
    plan.push_back({day, a, b});
  }
}

int TrySwapPair(int x, int y, int day) {
  // A reserved cell is in no plan (the judge refuses it): no carry-over to
  // the next day frees it either.
  if (x == y || common::GetReservedShift(x, day, true) != 0 ||
      common::GetReservedShift(y, day, true) != 0)
    return -1;
  const int32_t toX = cell(y, day), toY = cell(x, day);
  // The manual check turns a day off into a shift: a member who receives a
  // work shift is asked while the cell is still off, one who receives the
  // day off once it is.
  const bool xWorks = !common::IsRestShift(toX), yWorks = !common::IsRestShift(toY);
  const bool xBefore = xWorks && refused(toX, day, x);
  const bool yBefore = yWorks && refused(toY, day, y);
  SwapCell(x, y, day);
  if (xWorks ? xBefore : refused(toX, day, x)) {
    SwapCell(x, y, day);
    return -1;
  }
  if (yWorks ? yBefore : refused(toY, day, y)) return 1;
  int32_t code = 0;
  if (ChkSwappable(QString(), day, x, y, code) == 0) return 0;
  SwapCell(x, y, day);
  return -1;
}

int FindDirectPartner(ReadjustPlan& plan, int day, int target) {
  const int members = model::period().Member_Cnt;
  for (int a = 1; a <= members; ++a) {
    if (cell(a, day) != 0 || a == target) continue;
    const int r = TrySwapPair(target, a, day);
    if (r == -1) continue;
    SwapCell(target, a, day);
    if (r == 0) {
      PlanPush(plan, day, target, a);
      return a;
    }
  }
  return 0;
}

int SearchPlan(ReadjustPlan& plan, int day, int target) {
  const model::PeriodState& p = model::period();
  if (day >= p.Day_Cnt) return 0;
  if (const int a = FindDirectPartner(plan, day, target)) return a;
  // Two steps on the day: someone off takes a worker's cell, and the
  // worker, now off, takes the target's.
  for (int b = 1; b <= p.Member_Cnt; ++b) {
    if (cell(b, day) != 0 || b == target) continue;
    for (int c = 1; c <= p.Member_Cnt; ++c) {
      if (cell(c, day) <= 0 || c == target) continue;
      const int r = TrySwapPair(b, c, day);
      if (r == -1) continue;
      if (r == 1) {
        SwapCell(b, c, day);
        continue;
      }
      PlanPush(plan, day, b, c);
      const int a = FindDirectPartner(plan, day, target);
      SwapCell(b, c, day);
      if (a) return a;
      PlanPush(plan, -1, 0, 0);
    }
  }
  // Carry over: someone takes the target's shift although the rules want
  // that member off the next day.
  for (int c = 1; c <= p.Member_Cnt; ++c) {
    if (c == target || cell(c, day) == cell(target, day)) continue;
    const int r = TrySwapPair(target, c, day);
    if (r == -1) continue;
    if (r == 1) {
      PlanPush(plan, day, target, c);
      const int found = SearchPlan(plan, day + 1, c);
      SwapCell(target, c, day);
      if (found) return found;
      PlanPush(plan, -1, 0, 0);
    } else {
      SwapCell(target, c, day);
    }
  }
  return 0;
}

QString PlanText(const ReadjustPlan& plan, vb::Date baseDate) {
  auto member = [](int row) {
    return u'<' + QString::number(common::GetMemberIdFromRow(row)) + u' ' +
           common::GetMemberNameFromRow(row) + u'>';
  };
  QString text = QStringLiteral("以下のように勤務を入れ替えて調整します\r\n\r\n");
  for (const PlanEntry& e : plan)
    text += vb::defaultText(vb::Date{baseDate.serial + e.day - 1}) + QStringLiteral("日　") +
            member(e.a) + QStringLiteral(" ⇔ ") + member(e.b) + QStringLiteral("\r\n\r\n");
  return text;
}

bool ApplyPlan(const ReadjustPlan& plan) {
  size_t made = 0;
  bool accepted = true;
  while (accepted && made < plan.size()) {
    const PlanEntry& e = plan[made++];
    SwapCell(e.a, e.b, e.day);
    int32_t code = 0;
    accepted = ChkSwappable(QString(), e.day, e.a, e.b, code) == 0;
  }
  if (!accepted) {
    while (made > 0) {
      const PlanEntry& e = plan[--made];
      SwapCell(e.a, e.b, e.day);
    }
    return false;
  }
  for (const PlanEntry& e : plan) model::DspPairCells(e.a, e.b, e.day);
  RecolourAndRetally();
  model::MarkRosterUnsaved();
  return true;
}

}  // namespace generator
