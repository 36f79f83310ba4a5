/*
 * Keeps two copies of the period and its grids and exchanges their contents, so code that calls
 * period() or sheets() works on whichever side is in. Scopes nest and must end in reverse order,
 * each undoing its own swap. A requested end waits until the last file scope has gone.
 */
#include "model/period_sides.h"

#include <memory>
#include <utility>

#include "common/period_state.h"
#include "model/period_load.h"
#include "model/sheet_grids.h"

namespace model {

namespace {

struct PeriodSidesState {
  bool apart = false;
  PeriodSide in = PeriodSide::Shown;
  // The side that is not in period() and sheets() now.
  std::unique_ptr<PeriodState> otherPeriod;
  std::unique_ptr<SheetGrids> otherSheets;
  // Scopes that swapped the file's side in and have not ended.
  int fileScopes = 0;
  bool endWhenOut = false;
};

PeriodSidesState& state() {
  static PeriodSidesState s;
  return s;
}

// Contents are exchanged, not pointers, so references to period() or sheets() stay valid but see
// the other side's data.
void swapSides(PeriodSidesState& s) {
  std::swap(period(), *s.otherPeriod);
  std::swap(sheets(), *s.otherSheets);
  // The views of the grids show what they hold now.
  for (SheetGrids* grids : {&sheets(), s.otherSheets.get()})
    for (grid::Grid* g : {&grids->flxSheet, &grids->flxAllocate, &grids->flxSummary,
                          &grids->flxSumPast, &grids->flxSumTotal, &grids->flxPast10})
      g->touch();
  s.in = s.in == PeriodSide::Shown ? PeriodSide::File : PeriodSide::Shown;
}

void drop(PeriodSidesState& s) {
  s.apart = false;
  s.endWhenOut = false;
  s.otherPeriod.reset();
  s.otherSheets.reset();
}

}  // namespace

bool KeepFilePeriodApart() {
  PeriodSidesState& s = state();
  if (s.apart) {
    // Cancels a pending end, as the side is wanted again.
    s.endWhenOut = false;
    return true;
  }
  if (FilePeriodNotShown().isEmpty()) return false;
  s.apart = true;
  s.in = PeriodSide::Shown;
  s.otherPeriod = std::make_unique<PeriodState>(period());
  s.otherSheets = std::make_unique<SheetGrids>(sheets());
  return true;
}

bool FilePeriodApart() { return state().apart; }

PeriodSide ActivePeriodSide() { return state().in; }

void EndFilePeriodApart() {
  PeriodSidesState& s = state();
  if (!s.apart) return;
  // With a Shown scope inside a File one, the shown side is in, yet the outer scope must still
  // swap back.
  if (s.in == PeriodSide::File || s.fileScopes > 0)
    s.endWhenOut = true;
  else
    drop(s);
}

OnPeriodSide::OnPeriodSide(PeriodSide side) {
  PeriodSidesState& s = state();
  if (!s.apart || s.in == side) return;
  swapSides(s);
  m_swapped = true;
  if (side == PeriodSide::File) ++s.fileScopes;
}

OnPeriodSide::~OnPeriodSide() {
  if (!m_swapped) return;
  PeriodSidesState& s = state();
  // Tested before the swap back: File here means this scope counted itself.
  if (s.in == PeriodSide::File) --s.fileScopes;
  swapSides(s);
  if (s.endWhenOut && s.in == PeriodSide::Shown && s.fileScopes == 0) drop(s);
}

void resetPeriodSides() { drop(state()); }

}  // namespace model
