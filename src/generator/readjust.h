#pragma once
// The re-adjust tool's search: for a member's work cell on one day, a short
// plan of exchanges with other members (on that day and, when needed, on the
// following days) after which the member has the day off and every rule
// still holds. Each trial is undone, so a search leaves the roster and the
// sums as they were; a plan is carried out only by ApplyPlan.
//
// Members are rows 1 .. Member_Cnt, days 1 .. Day_Cnt.

#include <QString>
#include <vector>

#include "common/variant.h"

namespace generator {

struct PlanEntry {
  int day = 0;
  int a = 0;
  int b = 0;
};
using ReadjustPlan = std::vector<PlanEntry>;

// Appends (day, a, b); day -1 removes the last entry, 0 clears the plan.
// The plan holds at most 100 entries.
void PlanPush(ReadjustPlan& plan, int day, int a, int b);
// Exchanges the cells of x and y on the day when both may take their new
// cells: -1 x refused or the exchange judged wrong (undone), 1 y refused
// (the exchange stays; the caller undoes it), 0 accepted (it stays).
int TrySwapPair(int x, int y, int day);
// The first member off that day who can take the target's cell, with the
// entry appended; 0 for none. The roster is left as it was.
int FindDirectPartner(ReadjustPlan& plan, int day, int target);
// A member row (> 0) when a plan for the target's day off was found (the
// plan holds it), else 0.
int SearchPlan(ReadjustPlan& plan, int day, int target);
// The plan as the confirmation lists it, from the period's base date.
QString PlanText(const ReadjustPlan& plan, vb::Date baseDate);
// Makes every exchange of the plan, each judged as it is made; when one is
// refused all are undone and false is returned. Carried out, the cells and
// tallies are redrawn and the roster counts as unsaved.
bool ApplyPlan(const ReadjustPlan& plan);

}  // namespace generator
