/*
 * Keeps the six grids of the roster window in one shared object and lays them out from the period
 * state and the stored column widths. LayoutSheetGrids is the entry: it sets the font size, then
 * lays out the roster before the others, because the allocation grid copies the roster's column 2
 * width and the tally grids take its row count. Each layout first sizes its grid, then blanks the
 * header cells, then writes texts and colours, and that order must stay since the blanking covers
 * the current size and erases texts. The previous-period grid gets just its font size here.
 */
#include "model/sheet_grids.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/color_no.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "db/settings_store.h"
#include "model/tally_grids.h"

namespace model {

namespace {

constexpr int kDayCols = 31;
constexpr int kAllocDateRowTwips = 220;

std::unique_ptr<SheetGrids>& instance() {
  static std::unique_ptr<SheetGrids> s = std::make_unique<SheetGrids>();
  return s;
}

// A width setting; one that cannot be read counts as 0.
int widthSetting(const db::SettingName& key) { return db::GetDt(key, 1).toLong(); }

// Takes a row of ShiftTable, not a shift number; shiftColorNo turns the same row into the number
// before it asks for the colour.
QString shiftField(int s, int col) { return common::NullToSpc(period().ShiftTable.get(s, col)); }
int shiftColorNo(int s) { return common::GetShiftColorNo(common::GetShiftNoFromRow(s)); }

// The lunar rows are hidden by height 0 rather than removed, so row indexes stay the same whether
// they show or not.
void setLunarRows(grid::Grid& g, bool lunarRows) {
  for (int r : {2, 3}) g.setRowHeight(r, lunarRows ? g.rowHeight(0) : 0);
}

void setAllColWidths(grid::Grid& g, long width) {
  for (int c = 0; c < g.cols(); ++c) g.setColWidth(c, width);
}

void setTextAligned(grid::Grid& g, int r, int c, const QString& text, int align) {
  g.setText(r, c, text);
  g.setAlign(r, c, align);
}

// The roster keeps at least one body row when there are no members: with 4 fixed rows and
// Member_Cnt 0 it has 5 rows. It always has 31 day columns, whatever the length of the period.
void layoutRoster(grid::Grid& g, bool lunarRows) {
  namespace k = db::keys::T_設定値;
  const PeriodState& p = period();
  g.setRows(g.fixedRows() + std::max(1, p.Member_Cnt));
  g.setCols(g.fixedCols() + kDayCols);
  setAllColWidths(g, p.DayColWidth);
  g.setColWidth(0, widthSetting(k::列幅_ID));
  g.setColWidth(1, widthSetting(k::列幅_氏名));
  g.setColWidth(2, widthSetting(k::列幅_前勤務));
  // Must follow the sizing and precede the header texts below, which it would otherwise erase.
  ResetFixedCells(g);
  // Hand edits of the current cell (text, colours) go to the whole block.
  g.setFillSelection(true);
  setLunarRows(g, lunarRows);
  g.setText(0, 0, QString::number(p.Member_Cnt) + QStringLiteral("名"));
  setTextAligned(g, 1, 2, QStringLiteral("前勤務"), grid::LeftTop);
  setTextAligned(g, 1, 0, QStringLiteral("ID"), grid::RightTop);
  g.setText(1, 1, QStringLiteral("氏名"));
  // Left empty here; ShowPeriodCaption writes the lunar month label into this cell.
  setTextAligned(g, 2, 1, QString(), grid::RightTop);
  setTextAligned(g, 3, 1, QStringLiteral("六曜"), grid::RightTop);
  g.setColAlignment(2, grid::CenterTop);
  // Member m stands in grid row fixedRows + m - 1, so member 1 is in row 4 below four header rows.
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    const int r = g.fixedRows() + m - 1;
    const int color = common::GetGrpColorNo(common::GetGrpNoFromRow(m));
    SetFlxCell(g, common::NullToSpc(p.MemberList.get(m, membercol::Id)), color, r, 0);
    SetFlxCell(g, common::NullToSpc(p.MemberList.get(m, membercol::氏名)), color, r, 1);
  }
}

// With n shift types the body holds n count rows, a total row, and a second block of n rows that
// starts two rows below the total. For n = 5 and one fixed row these are rows 1 to 5, row 6 and
// rows 8 to 12 of 14; rows 7 and 13 get no text here.
void layoutAllocation(grid::Grid& g, const grid::Grid& roster) {
  const PeriodState& p = period();
  const int n = p.Shift_Cnt;
  g.setCols(g.fixedCols() + kDayCols);
  g.setRows(g.fixedRows() + 2 * n + 3);
  setAllColWidths(g, p.DayColWidth);
  g.setColWidth(0, 0);
  // Column 0 has width 0, so this sum and the width copied from the roster's column 2 make the
  // header as wide as the roster's, and the day columns of both grids line up.
  g.setColWidth(
      1, widthSetting(db::keys::T_設定値::列幅_ID) + widthSetting(db::keys::T_設定値::列幅_氏名));
  g.setColWidth(2, roster.colWidth(2));
  g.setRowHeight(0, kAllocDateRowTwips);
  ResetFixedCells(g);
  setTextAligned(g, 0, 1, QStringLiteral("No:勤務名"), grid::RightTop);
  g.setText(0, 2, QStringLiteral("略称"));
  for (int s = 1; s <= n; ++s) {
    const QString name = shiftField(s, shiftcol::勤務名);
    const QString abbr = shiftField(s, shiftcol::略称);
    const int color = shiftColorNo(s);
    for (int r : {g.fixedRows() + s - 1, g.fixedRows() + n + 1 + s}) {
      // True in the upper block, where the name carries the shift's number in front; the lower
      // block shows the name alone.
      const bool counts = r < g.fixedRows() + n;
      SetFlxCell(g, counts ? shiftField(s, shiftcol::No) + u':' + name : name, color, r, 1);
      g.setAlign(r, 1, grid::RightTop);
      SetFlxCell(g, abbr, color, r, 2);
    }
  }
  g.setText(g.fixedRows() + n, 1, QString());
  g.setText(g.fixedRows() + n, 2, QStringLiteral("計"));
  BuildRequirementHeader();
}

// A tally grid: the shift types' abbreviations, then the headings, the
// row-1 totals set in the grids' font size.
void layoutTally(grid::Grid& g, const SheetLayout& layout,
                 std::initializer_list<const char16_t*> heads, int sizedExtraCols) {
  const PeriodState& p = period();
  // Shift columns start at f and headings at f + n: with 2 fixed columns, 5 shift types and 5
  // headings, the shifts take columns 2 to 6 and the headings 7 to 11.
  const int n = p.Shift_Cnt, f = g.fixedCols();
  g.setRows(sheets().flxSheet.rows());
  g.setCols(f + std::max(1, n) + static_cast<int>(heads.size()));
  setAllColWidths(g, p.DayColWidth);
  for (int c = 0; c < g.cols(); ++c) g.setColAlignment(c, grid::LeftTop);
  ResetFixedCells(g);
  setLunarRows(g, layout.lunarRows);
  g.setText(0, 0, QStringLiteral("略称"));
  // Has to come after the general widths and alignments above, because it overrides both for
  // columns 0 and 1.
  SetIdToFlx(g);
  const float size = SheetFontSize(layout.fontSize);
  for (int s = 1; s <= n; ++s) {
    SetFlxCell(g, shiftField(s, shiftcol::略称), shiftColorNo(s), 0, f + s - 1);
    g.setFontSize(1, f + s - 1, size);
  }
  for (int k = 0; k < sizedExtraCols && f + n + k < g.cols(); ++k)
    g.setFontSize(1, f + n + k, size);
  int c = f + n;
  for (const char16_t* h : heads) g.setText(0, c++, QString::fromUtf16(h));
  Flx列幅設定(g, f + n, f + n + static_cast<int>(heads.size()) - 1);
}

}  // namespace

SheetGrids& sheets() { return *instance(); }

// Assigned in place so that references to the grids stay valid.
void resetSheets() { *instance() = SheetGrids(); }

RosterDaysFill LoadedDaysFill() {
  const PeriodState& p = period();
  return {vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay).serial, p.Day_Cnt};
}

// The hint row counts from 1 while the result is an index from 0. For ids 10, 20, 30, row 2 with
// id 20 gives 1 at once; row 2 with id 30 misses the hint and the search gives 2.
int StoredDaysRow(const StoredDays& days, int row, long id) {
  const auto size = static_cast<int>(days.ids.size());
  if (row >= 1 && row <= size && days.ids[row - 1] == id) return row - 1;
  const auto found = std::find(days.ids.begin(), days.ids.end(), id);
  return found == days.ids.end() ? -1 : static_cast<int>(found - days.ids.begin());
}

// Halves round up: a DayColWidth of 375 gives 562.5 and so 563.
long TallyColWidth() { return std::lround(period().DayColWidth * 1.5); }

float SheetFontSize(float boxValue) { return std::max(6.0f, boxValue); }

// Moves the grid's current cell to the written cell and does not put it back. The text colour is
// the complement of the back colour, so both change together or not at all.
void SetFlxCell(grid::Grid& g, const QString& text, int colorNo, int row, int col) {
  if (row != -1) g.setRow(row);
  if (col != -1) g.setCol(col);
  g.setText(g.row(), g.col(), text);
  if (colorNo == -1) return;
  g.setBackColor(g.row(), g.col(), common::ColorNoToRGB(colorNo));
  g.setForeColor(g.row(), g.col(), common::ColorNoToRGB(common::GetComplementColorNo(colorNo)));
}

void SetIdToFlx(grid::Grid& g) {
  const PeriodState& p = period();
  g.setColWidth(0, widthSetting(db::keys::T_設定値::列幅_ID));
  g.setColWidth(1, 0);
  g.setText(1, 0, QStringLiteral("ID"));
  g.setColAlignment(0, grid::RightTop);
  g.setColAlignment(1, grid::CenterTop);
  // The second condition stops at the grid's last row when it has fewer rows than there are
  // members.
  for (int m = 1; m <= p.Member_Cnt && g.fixedRows() + m - 1 < g.rows(); ++m)
    SetFlxCell(g, common::NullToSpc(p.MemberList.get(m, membercol::Id)),
               common::GetGrpColorNo(common::GetGrpNoFromRow(m)), g.fixedRows() + m - 1, 0);
}

namespace {
// Both bounds are inclusive, and a range whose end lies before its start does nothing.
void resetBlock(grid::Grid& g, int r0, int r1, int c0, int c1, long backColor) {
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      g.setText(r, c, QString());
      g.setForeColor(r, c, 0);
      g.setBackColor(r, c, backColor);
    }
}
}  // namespace

void ResetFixedCols(grid::Grid& g, int firstRow, long backColor) {
  resetBlock(g, firstRow, g.rows() - 1, 0, g.fixedCols() - 1, backColor);
}

void ResetFixedRows(grid::Grid& g, int firstCol, long backColor) {
  resetBlock(g, 0, g.fixedRows() - 1, firstCol, g.cols() - 1, backColor);
}

void ResetFixedCells(grid::Grid& g) {
  ResetFixedCols(g);
  ResetFixedRows(g);
}

void シフト表クリア(int fromDay) {
  SheetGrids& s = sheets();
  grid::Grid& roster = s.flxSheet;
  // Day d is column fixedCols + d - 1, so fromDay 2 leaves day 1 and the header columns alone.
  if (fromDay > 1) {
    const bool redraw = roster.redraw();
    roster.setRedraw(false);
    for (int r = roster.fixedRows(); r < roster.rows(); ++r)
      for (int c = roster.fixedCols() + fromDay - 1; c < roster.cols(); ++c)
        roster.setText(r, c, QString());
    // Restores the state found on entry instead of switching redraw on, so a caller that had it
    // off keeps it off.
    roster.setRedraw(redraw);
  } else {
    roster.clear();
    s.flxAllocate.clear();
  }
  for (grid::Grid* g : {&s.flxSummary, &s.flxSumTotal, &s.flxSumPast}) g->clear();
}

void Flx列幅設定(grid::Grid& g, int fromCol, int toCol) {
  for (int c = fromCol; c <= toCol; ++c) g.setColWidth(c, TallyColWidth());
}

void LayoutSheetGrids(const SheetLayout& layout) {
  SheetGrids& s = sheets();
  const float size = SheetFontSize(layout.fontSize);
  for (grid::Grid* g :
       {&s.flxSheet, &s.flxSummary, &s.flxSumTotal, &s.flxPast10, &s.flxSumPast, &s.flxAllocate})
    g->setDefaultFontSize(size);
  layoutRoster(s.flxSheet, layout.lunarRows);
  layoutAllocation(s.flxAllocate, s.flxSheet);
  layoutTally(s.flxSummary, layout, {u"計", u"休", u"+-", u"出", u"予"}, 2);
  layoutTally(s.flxSumTotal, layout, {u"計", u"出"}, 2);
  layoutTally(s.flxSumPast, layout, {u"計", u"休", u"出"}, 3);
  // Empties the row 1 cell under the second heading, 休; with 2 fixed columns and 5 shift types
  // that is column 8.
  s.flxSumPast.setText(1, s.flxSumPast.fixedCols() + period().Shift_Cnt + 1, QString());
  for (grid::Grid* g : {&s.flxSheet, &s.flxAllocate, &s.flxSummary, &s.flxSumTotal, &s.flxSumPast})
    g->touch();
}

}  // namespace model
