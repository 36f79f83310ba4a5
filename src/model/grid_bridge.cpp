/*
 * Carries shifts between the roster grid and the period's Time_Table, and paints or clears the
 * grids. SetShift pushes one shift through the sums, the cell text, the installed recount and the
 * array, in that order; ReadTimeTable goes the other way and rebuilds the array from the cells.
 * Both set SumsStale in the shared period state when the running sums may no longer match what a
 * rebuild would give.
 */
#include "model/grid_bridge.h"

#include <algorithm>

#include "common/color_no.h"
#include "common/data_stamp.h"
#include "common/grid_routines.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "model/grid_cells.h"
#include "model/master_loaders.h"
#include "model/period_loader.h"
#include "model/sheet_grids.h"
#include "model/work_arrays.h"

namespace model {

namespace {

// Built on the first call, so a hook can be installed whatever the order in which static objects
// are initialised.
SheetRecount& recountHook() {
  static SheetRecount hook;
  return hook;
}

grid::Grid& roster() { return sheets().flxSheet; }

}  // namespace

void SetSheetRecount(SheetRecount recount) { recountHook() = std::move(recount); }

void SetSheetText(int member, int day, const QString& text, bool recount, int32_t shiftNo) {
  grid::Grid& g = roster();
  const int r = memberRow(g, member), c = dayCol(g, day);
  // Raises before anything is written, so a position outside the grid changes no text and starts
  // no recount.
  checkCell(g, r, c);
  common::SetCellShiftText(g, r, c, text, shiftNo);
  if (recount && recountHook()) recountHook()(day);
}

vb::Variant GetSheetText(int member, int day) {
  const grid::Grid& g = roster();
  const int r = memberRow(g, member), c = dayCol(g, day);
  // Only a row past the end is answered quietly; a column outside the grid still raises in
  // checkCell.
  if (r > g.rows() - 1) return {};
  checkCell(g, r, c);
  return g.text(r, c);
}

int32_t GetSheetShift(int member, int day) {
  grid::Grid& g = roster();
  const int r = memberRow(g, member), c = dayCol(g, day);
  if (r > g.rows() - 1) return common::kRestShift;
  checkCell(g, r, c);
  int32_t n = g.shiftNo(r, c);
  // The text is looked up once and the number kept in the cell, so later reads skip the lookup.
  // This is why a read needs a writable grid.
  if (n == grid::kNoShift) {
    n = common::GetShiftNoFromAbbr(g.text(r, c));
    g.setShiftNo(r, c, n);
  }
  return n;
}

void SetShift(int member, int day, int32_t shiftNo, bool paint) {
  PeriodState& p = period();
  const QString abbr = common::GetShiftAbbr(shiftNo);
  // Adds the new shift only. Time_Table keeps the old value until the end, and the stale test
  // below relies on that: a day that held 3 and is given 5 is now counted under both.
  generator::UpdateMemberSum(member, shiftNo, day, 1);
  // The old value stays counted, and a day off counted here is one that a
  // rebuild skips.
  if (p.Time_Table[member][day] != 0 || shiftNo == 0) p.SumsStale = true;
  SetSheetText(member, day, abbr, true, shiftNo);
  // After the recount, which reads the grid and not the array.
  p.Time_Table[member][day] = shiftNo;
  if (paint) {
    grid::Grid& g = roster();
    common::PaintCellByText(abbr, memberRow(g, member), dayCol(g, day), g);
  }
}

void 勤務色設定() {
  const PeriodState& p = period();
  grid::Grid& g = roster();
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    g.setRedraw(false);
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      const int r = memberRow(g, m), c = dayCol(g, d);
      checkCell(g, r, c);
      common::PaintCellByText(g.text(r, c), r, c, g);
    }
    g.setRedraw(true);
  }
}

void 休み色設定() {
  const PeriodState& p = period();
  grid::Grid& g = roster();
  const int32_t back = common::ColorNoToRGB(p.RestColor);
  const int32_t fore = common::ColorNoToRGB(common::GetComplementColorNo(p.RestColor));
  g.setRedraw(false);
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      // Goes by the array and not the cell text, so Time_Table must be up to date before the call.
      if (p.Time_Table[m][d] != 0) continue;
      const int r = memberRow(g, m), c = dayCol(g, d);
      checkCell(g, r, c);
      // Storing the number with the mark lets the cell read back as rest without a lookup of the
      // mark's text.
      common::SetCellShiftText(g, r, c, p.RestMark, common::kRestShift);
      g.setBackColor(r, c, back);
      g.setForeColor(r, c, fore);
    }
  }
  g.setRedraw(true);
}

void SetSheetRedraw(bool redraw) {
  SheetGrids& s = sheets();
  for (grid::Grid* g : {&s.flxSheet, &s.flxAllocate, &s.flxSummary}) g->setRedraw(redraw);
  // Event handlers may run inside this call, so callers must leave shared state consistent before
  // making it.
  ui::services().doEvents();
}

vb::Variant GetSheetPos(const QString& kind) {
  const grid::Grid& g = roster();
  const QString k = kind.toLower();
  // The inverse of memberRow: with 2 fixed rows, grid row 2 is member 1.
  if (k == u"row") return g.row() - g.fixedRows() + 1;
  if (k == u"col") return g.col() - g.fixedCols() + 1;
  if (k == u"dt") return g.cellText();
  return {};
}

void ClearRosterGrids(int firstDay) {
  SheetGrids& s = sheets();
  common::ClearGrid(s.flxSheet, firstDay);
  common::ClearGrid(s.flxSummary, 1);
  common::ClearGrid(s.flxAllocate, firstDay);
  common::GridClearPictures(s.flxSheet);
  // A partial clear, say from day 5, leaves earlier days on the roster, so the unsaved mark and
  // the record of what was read must stay.
  if (firstDay > 1) return;
  shell::state().ShiftUnsaved = 0;
  // Emptied, its days are the period's that is loaded; what was read of the
  // file stays known only for the same period of the same file.
  const RosterDaysFill loaded = LoadedDaysFill();
  if (s.daysRead &&
      (s.daysFill != loaded || common::MovedSince(s.daysRead->at, common::kFileChanged) != 0))
    s.daysRead.reset();
  // Replaced last, because the test above compares the previous fill with the loaded one.
  s.daysFill = loaded;
}

void ReadTimeTable(int fromDay, int& toDay, bool noSums) {
  if (fromDay == -1) return;
  PeriodState& p = period();
  if (toDay == 0) toDay = p.Day_Cnt;
  generator::InitSumArrays();
  for (auto& row : p.Time_Table) row.fill(0);
  // Only the loop bounds are clamped; fromDay and toDay keep the caller's values for the stale
  // test below.
  const int first = std::max(fromDay, 0), last = std::min(toDay, kMaxDay);
  for (int m = 1; m <= p.Member_Cnt && m <= kMaxMember; ++m) {
    for (int d = first; d <= last; ++d) {
      const int32_t s = GetSheetShift(m, d);
      // Zero and negative numbers leave the 0 just filled in and add nothing to the sums.
      if (s <= 0) continue;
      p.Time_Table[m][d] = s;
      if (!noSums) generator::UpdateMemberSum(m, s, d, 1);
    }
  }
  // The sums stand for the whole roster only when every counted cell is
  // one that a rebuild counts too.
  p.SumsStale = noSums || fromDay < 1 || toDay > p.Day_Cnt;
  // Comes after the fill, which zeroes element 0 of every row as well.
  SetPrevShiftToDay0();
  ReadHolidayList();
}

void ApplyReservedToSheet(int fromDay, bool keepEntries) {
  PeriodState& p = period();
  grid::Grid& g = sheets().flxSheet;
  if (!keepEntries) common::ClearGrid(g, fromDay);
  g.setRedraw(false);
  for (int m = 1; m <= p.Member_Cnt && m <= kMaxMember; ++m) {
    for (int d = std::max(fromDay, 1); d <= p.Day_Cnt && d <= kMaxDay; ++d) {
      const int32_t k = std::max(0, p.ReserveTable.get(m, d));
      // A skipped cell keeps its Time_Table value too, not just its text.
      if (keepEntries && (k == 0 || !GetSheetText(m, d).toString().isEmpty())) continue;
      int32_t& cell = p.Time_Table[m][d];
      // The sums still count what the cell held.
      if (cell != k) p.SumsStale = true;
      cell = k;
      // No recount runs here, so the tallies do not follow these writes. An empty cell still gets
      // the number 0 beside its text.
      SetSheetText(m, d, k > 0 ? common::GetShiftAbbr(k) : QString(), false, k);
    }
  }
  g.setRedraw(true);
}

void DspPairCells(int memberA, int memberB, int day) {
  const PeriodState& p = period();
  for (int m : {memberA, memberB}) {
    // The array is the source, so both members' shifts must already be stored there.
    const int32_t s = p.Time_Table[m][day];
    SetSheetText(m, day, common::GetShiftAbbr(s), false, s);
  }
}

}  // namespace model
