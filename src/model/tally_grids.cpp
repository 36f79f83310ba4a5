/*
 * Counts the shift numbers of the roster sheet into the allocation grid by day and into the tally
 * grids by member. TypeRows first maps shift numbers to display rows, and each count goes through
 * it. The grids also serve as input: recountDay compares with the requirement cells that 要員数設定
 * wrote below it, and TallyTotal adds past values from the period state to the cells of
 * flxSummary. So TallyPeriod, and the reload at the start of TallyPast, have to come before
 * TallyTotal, which is the order 集計総更新 keeps.
 */
#include "model/tally_grids.h"

#include <algorithm>
#include <array>

#include "common/grid_routines.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "model/grid_bridge.h"
#include "model/grid_cells.h"
#include "model/period_reloads.h"
#include "model/sheet_grids.h"
#include "model/sheet_headers.h"

namespace model {

namespace {

constexpr long kShort = 0xFF00FF;
constexpr long kOver = 0x00FFFF;
constexpr long kAhead = 0x80FF80;
constexpr long kEven = 0xFFFFFF;
constexpr long kBehind = 0x8080FF;
constexpr long kRequirementBand = 0xE0E0E0;
constexpr long kShrinkBack = 0xC0FFFF;
constexpr long kRequirementLabel = 0xFF0000;

// The shift types in display order, looked up once per count instead of
// once per cell.
struct TypeRows {
  // Capped at kMaxShift so that row indexes stay inside the arrays. Index 0 is left for numbers
  // without a type, and its weight stays 0.
  int count = 0;
  std::array<int, kMaxShift + 1> rowOfNo{};  // shift number -> type row, 0 for none
  std::array<int, kMaxShift + 2> noOfRow{};  // type row -> shift number
  std::array<double, kMaxShift + 2> unit{};  // 区分 weight of the row
  std::array<bool, kMaxShift + 2> isRest{};  // a rest type

  TypeRows() {
    count = std::min(period().Shift_Cnt, kMaxShift);
    for (int i = 1; i <= count; ++i) {
      const int no = common::GetShiftNoFromRow(i);
      noOfRow[i] = no;
      unit[i] = common::GetShiftWorkUnit(no);
      isRest[i] = common::IsRestShift(no);
      // If two rows carry the same number, the first one takes its cells, so a cell is not counted
      // twice.
      if (no >= 1 && no <= kMaxShift && rowOfNo[no] == 0) rowOfNo[no] = i;
    }
  }
  // 0 for a number of no shift type (day off, "??", "*", "-", "Err").
  int rowOf(int32_t no) const { return no >= 1 && no <= kMaxShift ? rowOfNo[no] : 0; }
  // Work of a type that is no rest type; every other number is rest.
  bool isWork(int32_t no) const {
    // The row test has to come first: isRest[0] is false, so a number without a type would
    // otherwise pass as work.
    const int row = rowOf(no);
    return row > 0 && !isRest[row];
  }
};

// Tally numbers in their shortest form, empty for 0.
QString numberOrEmpty(double v) { return v == 0 ? QString() : vb::numberText(v); }

// The past weighted days of a member's working types.
double pastWorkTotal(const TypeRows& types, int member) {
  // Goes from display row to shift number, because Member_Sum_Past is indexed by number.
  double total = 0;
  for (int i = 1; i <= types.count; ++i)
    if (!types.isRest[i]) total += period().Member_Sum_Past[member][types.noOfRow[i]];
  return total;
}

// Row 1 of a tally grid: the sum of the member rows of each column in
// [firstCol, lastCol], empty unless above 0.
void writeColumnSums(grid::Grid& g, int firstCol, int lastCol) {
  const int members = period().Member_Cnt;
  for (int c = firstCol; c <= lastCol; ++c) {
    // Adds up what the cells hold, so the member rows must be written before this is called.
    double sum = 0;
    for (int m = 1; m <= members; ++m) sum += cellNumber(g, memberRow(g, m), c);
    setCellText(g, 1, c, sum > 0 ? vb::numberText(sum) : QString());
  }
}

}  // namespace

void TallyPeriod() {
  const PeriodState& p = period();
  const TypeRows types;
  grid::Grid& g = sheets().flxSummary;
  RedrawOff frozen(g);
  // The type columns start at first; base is the column after them, with 計, 休, the difference, 出
  // and 予 at base to base + 4.
  const int first = g.fixedCols(), base = first + types.count;
  std::array<double, kMaxShift + 3> columnSums{};  // types, 計, 休
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    const int r = memberRow(g, m);
    std::array<double, kMaxShift + 2> v{};
    int holidayWork = 0;
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      const int32_t no = GetSheetShift(m, d);
      const int row = types.rowOf(no);
      // Numbers without a type fall into v[0] with weight 0. They add nothing to the total, so
      // such a day comes out as rest below.
      v[row] += types.unit[row];
      // Counts days, not weights: a half-day shift on a holiday-class day still adds 1.
      if (p.DayClass[d] > 0 && types.isWork(no)) ++holidayWork;
    }
    double total = 0;
    for (int i = 1; i <= types.count; ++i) {
      setCellText(g, r, first + i - 1, numberOrEmpty(v[i]));
      total += v[i];
      columnSums[i - 1] += v[i];
    }
    // With 30 days, 20 cells of weight 1 and one of 0.5, total is 20.5 and rest 9.5. PlanWorkDays
    // of 21 gives planned 9, so diff is 0.5 and the cell turns kAhead.
    const double rest = p.Day_Cnt - total;
    const double planned = p.Day_Cnt - p.PlanWorkDays[m].toDouble();
    const double diff = rest - planned;
    setCellText(g, r, base, numberOrEmpty(total));
    setCellText(g, r, base + 1, numberOrEmpty(rest));
    setCellText(g, r, base + 2, numberOrEmpty(diff));
    // The colour is set for a difference of 0 too, which replaces the one left by an earlier
    // count.
    g.setBackColor(r, base + 2, diff > 0 ? kAhead : (diff < 0 ? kBehind : kEven));
    setCellText(g, r, base + 3, numberOrEmpty(holidayWork));
    setCellText(g, r, base + 4, numberOrEmpty(planned));
    columnSums[types.count] += total;
    columnSums[types.count + 1] += rest;
  }
  // Stops at 休: the difference, 出 and 予 get no column sum.
  for (int c = first; c <= base + 1; ++c)
    setCellText(g, 1, c, numberOrEmpty(columnSums[c - first]));
}

namespace {

// With s = 5 types, rows 1 to 5 hold the assigned counts, row 6 the working total, row 7 the band,
// rows 8 to 12 the requirements and row 13 their sum.
void recountDay(const TypeRows& types, int day) {
  const PeriodState& p = period();
  const int s = types.count;
  grid::Grid& g = sheets().flxAllocate;
  RedrawOff frozen(g);
  const int col = dayCol(g, day);
  std::array<int, kMaxShift + 2> assigned{};
  // Members whose number has no type gather in assigned[0], which is not shown.
  for (int m = 1; m <= p.Member_Cnt; ++m) ++assigned[types.rowOf(GetSheetShift(m, day))];
  int total = 0;
  for (int i = 1; i <= s; ++i) {
    const int n = assigned[i];
    setCellText(g, i, col, numberOrEmpty(n));
    // The requirement is read back from its cell, so 要員数設定 must have filled the section first. Two
    // assigned against three required gives -1 and kShort.
    const double diff = n - cellNumber(g, s + 2 + i, col);
    g.setBackColor(i, col, diff < 0 ? kShort : (diff > 0 ? kOver : 0));
    if (!types.isRest[i]) total += n;
  }
  setCellText(g, s + 1, col, numberOrEmpty(total));
}

}  // namespace

void RecountDay(int day) { recountDay(TypeRows(), day); }

void TallyPast() {
  // Has to come first, since the past arrays read below are what it reloads.
  runReload(periodReloads().pastResults);
  const PeriodState& p = period();
  const TypeRows types;
  grid::Grid& g = sheets().flxSumPast;
  // The loop below skips the rest types, so their cells depend on this clearing.
  common::ClearGrid(g, 1);
  RedrawOff frozen(g);
  const int first = g.fixedCols(), base = first + types.count;
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    const int r = memberRow(g, m);
    for (int i = 1; i <= types.count; ++i)
      if (!types.isRest[i])
        setCellText(g, r, first + i - 1, numberOrEmpty(p.Member_Sum_Past[m][types.noOfRow[i]]));
    const double worked = pastWorkTotal(types, m);
    setCellText(g, r, base, numberOrEmpty(worked));
    // Days off are counted of stored days only: a month never stored, or
    // before the member joined, is no time off. Without past totals in use
    // nothing says how many past days were not worked.
    setCellText(g, r, base + 1,
                p.UsePastTotal ? numberOrEmpty(p.Member_Days_Past[m] - worked) : QString());
    setCellText(g, r, base + 2, numberOrEmpty(p.Member_Sum_K_Past[m]));
  }
  // Runs after the loop because it sums the cells just written, 休 and 出 included.
  writeColumnSums(g, first, g.cols() - 1);
}

void TallyTotal() {
  const PeriodState& p = period();
  const TypeRows types;
  const grid::Grid& now = sheets().flxSummary;
  grid::Grid& g = sheets().flxSumTotal;
  RedrawOff frozen(g);
  const int first = g.fixedCols(), base = first + types.count;
  const int nowFirst = now.fixedCols(), nowBase = nowFirst + types.count;
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    const int r = memberRow(g, m), nowRow = memberRow(now, m);
    // Rest types get their past values here too, unlike in flxSumPast; the 計 column below adds the
    // past of working types alone.
    for (int i = 1; i <= types.count; ++i)
      setCellText(g, r, first + i - 1,
                  numberOrEmpty(cellNumber(now, nowRow, nowFirst + i - 1) +
                                p.Member_Sum_Past[m][types.noOfRow[i]]));
    setCellText(g, r, base,
                numberOrEmpty(cellNumber(now, nowRow, nowBase) + pastWorkTotal(types, m)));
    // 出 stands at nowBase + 3 in flxSummary but at base + 1 here, as 休 and the difference are not
    // accumulated.
    setCellText(g, r, base + 1,
                numberOrEmpty(cellNumber(now, nowRow, nowBase + 3) + p.Member_Sum_K_Past[m]));
  }
  writeColumnSums(g, first, g.cols() - 1);
}

void 集計総更新(bool skipRedraw) {
  SetSheetRedraw(false);
  TallyPeriod();
  // One lookup serves all the days; RecountDay builds its own for a single day.
  const TypeRows types;
  for (int d = 1; d <= period().Day_Cnt; ++d) recountDay(types, d);
  TallyPast();
  TallyTotal();
  if (!skipRedraw) SetSheetRedraw(true);
}

void BuildRequirementHeader() {
  const int s = period().Shift_Cnt;
  grid::Grid& g = sheets().flxAllocate;
  RedrawOff frozen(g);
  for (int c = 0; c < g.cols(); ++c) cellAt(g, s + 2, c).backColor = kRequirementBand;
  setCellText(g, s + 2, 1, QStringLiteral("要求数"));
  setCellText(g, s + 2, 2, QStringLiteral("縮小↑"));
  // Set after the band, which would otherwise paint over this cell.
  g.setBackColor(s + 2, 2, kShrinkBack);
  setCellText(g, 2 * s + 3, 2, QStringLiteral("計"));
}

void 要員数設定() {
  const PeriodState& p = period();
  const int s = p.Shift_Cnt;
  grid::Grid& g = sheets().flxAllocate;
  BuildRequirementHeader();
  {
    RedrawOff frozen(g);
    // Starts at column 3 to keep the labels in columns 1 and 2. It empties the assigned counts as
    // well as the requirements.
    for (int r = 0; r < g.rows(); ++r)
      for (int c = 3; c < g.cols(); ++c) g.setText(r, c, QString());
    cellAt(g, s + 2, 1).foreColor = kRequirementLabel;
    g.setAlign(s + 2, 1, grid::LeftTop);
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      const int col = dayCol(g, d);
      long dayTotal = 0;
      for (int i = 1; i <= s; ++i) {
        const int32_t need = p.NeedTable[i][d];
        // A requirement of 0 or less leaves its cell empty and stays out of the day's sum.
        if (need <= 0) continue;
        setCellText(g, s + 2 + i, col, QString::number(need));
        dayTotal += need;
      }
      if (dayTotal > 0) setCellText(g, 2 * s + 3, col, QString::number(dayTotal));
    }
  }
  // Must follow the clearing above, which starts at row 0 and would wipe the date texts.
  BuildDateHeader(g, false, true, true);
}

void InstallSheetRecount() {
  // A single write changes one column of flxAllocate, so only that day is recounted there, while
  // the period tally is redone for the whole roster. flxSumPast and flxSumTotal are not touched.
  SetSheetRecount([](int day) {
    TallyPeriod();
    RecountDay(day);
  });
}

}  // namespace model
