/*
 * Fills a grid with one day's half-hour duty states per member and two rows of head counts.
 * LayoutTimeBand has to run first, with the same member count, because BuildTimeBand finds the
 * member and total rows by position. BuildTimeBand copies the day's roster texts into a table,
 * sorts it, and asks IsWorking for each slot's state from the shift types of the previous day and
 * the day. The states are written as cell texts, and the totals are then counted from those texts.
 */
#include "views/time_band.h"

#include <array>

#include "common/color_no.h"
#include "common/grid_routines.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/text_array.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "model/grid_cells.h"
#include "model/sheet_grids.h"

namespace views {

namespace {

constexpr int kDayMinutes = 24 * 60;
constexpr int kFixedRows = 2, kFixedCols = 4;

namespace sc = model::shiftcol;

// Start, end and the five breaks of one shift type, as stored texts.
struct ShiftTimes {
  QString start, end;
  std::array<std::pair<QString, QString>, 5> breaks;
};

ShiftTimes shiftTimes(int row) {
  const std::pair<int, int> breakCols[] = {{sc::休憩開始, sc::休憩終了},
                                           {sc::休憩2開始, sc::休憩2終了},
                                           {sc::休憩3開始, sc::休憩3終了},
                                           {sc::休憩4開始, sc::休憩4終了},
                                           {sc::休憩5開始, sc::休憩5終了}};
  ShiftTimes t{GetShiftTimeText(row, sc::開始時刻), GetShiftTimeText(row, sc::終了時刻), {}};
  for (size_t i = 0; i < t.breaks.size(); ++i)
    t.breaks[i] = {GetShiftTimeText(row, breakCols[i].first),
                   GetShiftTimeText(row, breakCols[i].second)};
  return t;
}

// Called once t is known to lie inside the shift, so the answer is either break or work. Breaks
// are compared by time of day alone, which lets the same call serve the part of a shift after
// midnight.
int16_t verdict(int t, const ShiftTimes& shift) {
  for (const auto& [bs, be] : shift.breaks)
    if (IsInBreak(t, bs, be)) return kOnBreak;
  return kWorking;
}

// Callers treat a result of 0 or less as no shift.
int rowOfAbbr(const QString& abbr) {
  return common::GetShiftRowFromNo(common::GetShiftNoFromAbbr(abbr));
}

// The column of TimeBandRow that a sort text names; -1 for none.
int sortColumn(const QString& text) {
  const std::pair<const char16_t*, int> keys[] = {
      {u"Id", bandcol::Id},     {u"氏名", bandcol::氏名},         {u"前日", bandcol::前日},
      {u"勤務", bandcol::勤務}, {u"開始時刻", bandcol::開始時刻}, {u"終了時刻", bandcol::終了時刻}};
  for (const auto& [name, col] : keys)
    if (text == QStringView(name)) return col;
  return -1;
}

void paintByColorNo(grid::Grid& g, int row, int col, int colorNo) {
  g.setBackColor(row, col, common::ColorNoToRGB(colorNo));
  g.setForeColor(row, col, common::ColorNoToRGB(common::GetComplementColorNo(colorNo)));
}

}  // namespace

int ToTimeOfDay(const vb::Variant& value) {
  const vb::Date d = value.toDate();
  return vb::Hour(d) * 60 + vb::Minute(d);
}

bool IsInBreak(int t, const QString& breakStart, const QString& breakEnd) {
  // Unused break columns arrive as empty texts and end here.
  if (breakStart.isEmpty() || breakEnd.isEmpty()) return false;
  const int bs = ToTimeOfDay(breakStart);
  int be = ToTimeOfDay(breakEnd);
  int u = t % kDayMinutes;
  // A break from 23:30 to 00:30 gives bs 1410 and be 30, raised to 1470; t = 15 then becomes 1455
  // and falls inside. The end minute is excluded, and equal times make an empty break.
  if (bs > be) be += kDayMinutes;
  if (bs > u) u += kDayMinutes;
  return bs <= u && u < be;
}

QString GetShiftTimeText(int row, int col) {
  const vb::VArray2& table = model::period().ShiftTable;
  // A table too narrow for the later break columns yields empty texts, which count as no break.
  if (row <= 0 || row > table.ubound1() || col > table.ubound2()) return {};
  return common::NullToSpc(table(row, col));
}

int16_t IsWorking(const vb::Variant& slotTime, int prevRow, int dayRow) {
  if (slotTime.isEmpty()) return kOffDuty;
  const int t = ToTimeOfDay(slotTime);
  int16_t result = kOffDuty;
  if (dayRow > 0) {
    const ShiftTimes day = shiftTimes(dayRow);
    if (!day.start.isEmpty() && !day.end.isEmpty()) {
      const int s = ToTimeOfDay(day.start);
      int e = ToTimeOfDay(day.end);
      // Past midnight; a start equal to the end is a whole day.
      if (s >= e) e += kDayMinutes;
      // The state is judged at the slot's first minute only: a shift from 08:45 to 17:15 fills the
      // slots 09:00 to 17:00. For 22:00 to 07:00, e is 1860, so the slots 22:00 to 23:30 match on
      // this day.
      if (s <= t && t < e) result = verdict(t, day);
    }
  }
  if (prevRow <= 0) return result;
  const ShiftTimes prev = shiftTimes(prevRow);
  if (prev.start.isEmpty() || prev.end.isEmpty()) return result;
  const int s = ToTimeOfDay(prev.start), e = ToTimeOfDay(prev.end);
  // Equal times pass this test, so a 09:00 to 09:00 shift still covers 00:00 to 08:30 of the next
  // day.
  if (e > s) return result;  // it ended on its own day
  // The start moves back a day: 22:00 to 07:00 becomes -120 to 420, matching the slots 00:00 to
  // 06:30. This verdict replaces the day's own, even when it is a break.
  if (s - kDayMinutes <= t && t < e) return verdict(t, prev);
  return result;
}

void LayoutTimeBand(grid::Grid& g) {
  const int members = model::period().Member_Cnt;
  model::RedrawOff frozen(g);
  // The fixed counts drop to 0 for the resize and return once the rows and columns to hold them
  // exist.
  g.setFixedRows(0);
  g.setFixedCols(0);
  // Two header rows, the members, two totals: with 5 members, rows 2 to 6 hold members, 7 and 8
  // the totals.
  g.setRows(kFixedRows + members + 2);
  g.setCols(kFixedCols + kSlots);
  g.setFixedRows(kFixedRows);
  g.setFixedCols(kFixedCols);
  g.clear();
  const int total = g.rows() - 2, working = g.rows() - 1;
  g.setText(total, 1, QStringLiteral("総人数"));
  g.setText(working, 1, QStringLiteral("稼働人数"));
  for (int r : {total, working}) g.setAlign(r, 1, grid::RightTop);
  for (int c = 0; c < g.cols(); ++c) g.setColWidth(c, 250);
  g.setColWidth(0, 400);
  g.setColWidth(1, 1500);
  const char16_t* heads[] = {u"ID", u"氏名", u"前", u"勤"};
  for (int c = 0; c < kFixedCols; ++c) g.setText(1, c, QString::fromUtf16(heads[c]));
  for (int i = 0; i < kSlots; ++i) {
    const int c = kFixedCols + i;
    // The hour stands only over its first half: slot 18 reads 9 over 0, slot 19 blank over 30.
    g.setText(0, c, i % 2 == 0 ? QString::number(i / 2) : QString());
    g.setText(1, c, i % 2 == 0 ? QStringLiteral("0") : QStringLiteral("30"));
    g.setFontSize(1, c, 6);
    for (int r : {0, 1}) g.setAlign(r, c, grid::LeftTop);
  }
}

bool BuildTimeBand(grid::Grid& g, int day, const QString& sortText) {
  const model::PeriodState& p = model::period();
  const grid::Grid& roster = model::sheets().flxSheet;
  const int c = model::dayCol(roster, day);
  const int n = p.Member_Cnt;
  model::RedrawOff frozen(g);

  // The arguments are upper bounds; members occupy rows 1 to n.
  vb::VArray2 TimeBandRow(n, bandcol::count - 1);
  for (int i = 1; i <= n; ++i) {
    const int r = model::memberRow(roster, i);
    model::checkCell(roster, r, c);
    TimeBandRow(i, bandcol::Id) = roster.text(r, 0);
    TimeBandRow(i, bandcol::氏名) = roster.text(r, 1);
    TimeBandRow(i, bandcol::前日) = roster.text(r, c - 1);
    TimeBandRow(i, bandcol::勤務) = roster.text(r, c);
    const int row = rowOfAbbr(roster.text(r, c));
    // A blank or unknown shift leaves both times unset in the table.
    if (row <= 0) continue;
    // The two times serve only as sort keys; the slots read theirs through IsWorking.
    TimeBandRow(i, bandcol::開始時刻) = p.ShiftTable(row, sc::開始時刻);
    TimeBandRow(i, bandcol::終了時刻) = p.ShiftTable(row, sc::終了時刻);
  }
  // Returns before the first write to a cell of g.
  if (sortText.isEmpty()) return false;
  if (const int key = sortColumn(sortText); key >= 0) common::SortVarRows(TimeBandRow, key);

  for (int i = 1; i <= n; ++i) {
    const int r = kFixedRows + i - 1;
    for (int col : {2, 3}) {
      const QString abbr = TimeBandRow(i, col == 2 ? bandcol::前日 : bandcol::勤務).toString();
      g.setText(r, col, abbr);
      common::PaintCellByText(abbr, r, col, g);
    }
    const QString id = TimeBandRow(i, bandcol::Id).toString();
    const int grpColor = common::GetGrpColorNo(common::GetGrpNoFromId(id.toInt()));
    g.setText(r, 0, id);
    g.setText(r, 1, TimeBandRow(i, bandcol::氏名).toString());
    for (int col : {0, 1}) paintByColorNo(g, r, col, grpColor);
    // Reads the abbreviations back from the cells written above, so those writes must come first.
    const int prevRow = rowOfAbbr(g.text(r, 2)), dayRow = rowOfAbbr(g.text(r, 3));
    for (int s = 0; s < kSlots; ++s) {
      // Minutes beyond 59 carry into hours: slot 19 passes 570 minutes, which is 09:30.
      const int16_t state = IsWorking(vb::TimeSerial(0, s * kSlotMinutes, 0), prevRow, dayRow);
      const long color = common::ColorNoToRGB(kSlotColorNo[state]);
      g.setText(r, kFixedCols + s, QString::number(state));
      g.setBackColor(r, kFixedCols + s, color);
      g.setForeColor(r, kFixedCols + s, color);
    }
  }

  const int totalRow = g.rows() - 2;
  for (int s = 0; s < kSlots; ++s) {
    const int col = kFixedCols + s;
    int onDuty = 0, working = 0;
    for (int r = kFixedRows; r < totalRow; ++r) {
      const int state = g.text(r, col).toInt();
      // A break counts as on duty but not as working: states 1, 1, 2 and 0 give 3 and 2.
      onDuty += state > 0;
      working += state == kWorking;
    }
    // Zero is written as an empty text, which also wipes a count left from an earlier build.
    g.setText(totalRow, col, onDuty ? QString::number(onDuty) : QString());
    g.setText(totalRow + 1, col, working ? QString::number(working) : QString());
  }
  return true;
}

}  // namespace views
