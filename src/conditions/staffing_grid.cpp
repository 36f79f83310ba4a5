/*
 * Builds, loads, checks, stores and sums a grid of required head counts, reading the shift types
 * and days from the shared period state. SetUpStaffingGrid comes first: it sizes the grid and
 * writes the header rows, and the other functions rely on that layout. Until WriteStaffingGrid
 * runs, the cell texts are the only copy of what the user typed. UpdateStaffingSummary reads them
 * back as numbers, including the available staff in row 3. Grid rows map to shift numbers through
 * the order of the shift table.
 */
#include "conditions/staffing_grid.h"

#include <QScopeGuard>
#include <Qt>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/color_no.h"
#include "common/entered_text.h"
#include "common/period_state.h"
#include "common/setup_checks.h"
#include "common/shift_lookup.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "conditions/editor_commands.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/recordset.h"
#include "db/settings_store.h"
#include "db/stored_rosters.h"
#include "model/fixed_rest.h"
#include "model/lunar_calendar.h"

namespace conditions {

namespace {

namespace k = db::keys::T_設定値;
using model::period;

// One below pure white; also the upper limit for the label colours in SetUpStaffingGrid.
constexpr long kDateBack = 0xFFFFFE;
constexpr int kLabelColTwips = 1500;
constexpr int kTwipsPerPixel = 15;

// The counting services reload members, unavailable and reserved shifts
// into the period state and put reserved shifts into the roster: they
// count on a copy that is put back afterwards, also when a read there
// failed and raised halfway.
double countOnCopy(double (*count)(std::vector<vb::Variant>&), std::vector<vb::Variant>& counts) {
  // The whole state is copied back into the same object, so a reference to period() held by a
  // caller stays valid. The sum and `counts` lie outside it and survive.
  const model::PeriodState kept = period();
  const auto putBack = qScopeGuard([&kept] { period() = kept; });
  return count(counts);
}

// A cell's leading number.
double cellNumber(const grid::Grid& g, int r, int c) { return common::typedNumber(g.text(r, c)); }

// Day 1 is the start date itself, hence the -1: day 31 is the start plus 30.
vb::Date dayDate(int d) { return vb::Date{period().PeriodStartDate.serial + d - 1}; }

QString lunarText(vb::Date date, int kind) { return model::GetLunarInfo(date, kind, 0).toString(); }

void headerRows(grid::Grid& g) {
  const model::PeriodState& p = period();
  // The lunar rows are hidden by zero height but still filled, so the row numbers below them never
  // shift.
  const bool lunar = common::NullToZero(db::GetDt(k::旧暦表示)) != 0;
  g.setRowHeight(1, lunar ? 220 : 0);
  g.setRowHeight(2, lunar ? 270 : 0);
  g.setText(0, 0, QStringLiteral("%1年%2月").arg(p.RosterYear).arg(p.RosterMonth));
  // Characters 5 and 6 of the lunar date text are the month; the last two, used further down, are
  // the day. The heading names the month of the period's first day only.
  g.setText(1, 0,
            QStringLiteral("旧暦") + lunarText(dayDate(1), model::kLunarDate).mid(4, 2) +
                QStringLiteral("月"));
  g.setText(2, 0, QStringLiteral("六曜"));
  g.setText(kAvailableRow, 0, QStringLiteral("稼働可能人数"));
  for (int r = 1; r <= kAvailableRow; ++r) g.setAlign(r, 0, grid::RightBottom);

  std::vector<vb::Variant> fixedRest;
  countOnCopy(model::CountFixedRestByDay, fixedRest);
  const float size = g.defaultFontSize();
  for (int d = 1; d <= p.Day_Cnt; ++d) {
    const vb::Date date = dayDate(d);
    g.setText(0, d, vb::Format(date, QStringLiteral("ddaaa")));
    g.setBackColor(0, d, kDateBack);
    int colorNo = 0;
    // Later tests win: a Sunday (1) whose DayClass is above 0 ends with colour 12, not 44. With 0
    // the default text colour stays.
    if (vb::Weekday(date) == 1) colorNo = 44;
    if (vb::Weekday(date) == 7) colorNo = 40;
    if (p.DayClass[d] > 0) colorNo = 12;
    if (colorNo != 0) g.setForeColor(0, d, common::ColorNoToRGB(colorNo));

    const QString lunarDay = lunarText(date, model::kLunarDate).right(2);
    g.setText(1, d, lunarDay);
    if (lunarDay == u"01") g.setForeColor(1, d, common::ColorNoToRGB(13));
    if (lunarText(date, model::kLeapMark) == u"閏") g.setBackColor(1, d, common::ColorNoToRGB(35));
    g.setText(2, d, lunarText(date, model::kRokuyo));
    g.setForeColor(2, d, common::ColorNoToRGB(model::GetRokuyoColor(date)));
    // With 20 members and 3 fixed rests the cell reads 17. UpdateStaffingSummary parses this text
    // again, so it must stay a plain number.
    g.setText(kAvailableRow, d, QString::number(p.Member_Cnt - fixedRest[d].toDouble()));
    for (int r = 1; r <= kAvailableRow; ++r) g.setFontSize(r, d, size);
  }
}

// Measured with ByteLen because StaffingRowLabel pads by the same measure.
long longestAbbr() {
  long longest = 0;
  for (int r = 1; r <= period().Shift_Cnt; ++r)
    longest = std::max(longest, common::ByteLen(period().ShiftTable.get(r, model::shiftcol::略称)));
  return longest;
}

}  // namespace

QString StaffingRowLabel(int shiftRow, long longest) {
  const vb::VArray2& t = period().ShiftTable;
  const QString abbr = common::NullToSpc(t.get(shiftRow, model::shiftcol::略称));
  const QString no =
      (QStringLiteral(" ") + QString::number(common::GetShiftNoFromRow(shiftRow))).right(2);
  // With a longest abbreviation of 4 bytes, one of 2 gets 3 blanks and the longest itself gets 1.
  // The lower limit 0 covers a `longest` that is too small.
  const long pad = std::max(0L, longest + 1 - common::ByteLen(abbr));
  return no + u':' + abbr + QString(pad, u' ') +
         common::NullToSpc(t.get(shiftRow, model::shiftcol::勤務名));
}

void SetUpStaffingGrid(grid::Grid& g) {
  const model::PeriodState& p = period();
  g.clear();
  g.setRows(p.Shift_Cnt + kStaffingFixedRows);
  g.setCols(p.Day_Cnt + 1);
  g.setFixedRows(kStaffingFixedRows);
  g.setFixedCols(1);
  g.setFillSelection(true);
  g.setDefaultFontSize(static_cast<float>(vb::Int(db::GetDt(k::フォントサイズ).toDouble())));
  g.setColWidth(0, kLabelColTwips);
  // The width is rounded to whole pixels before the zoom factor applies: 500 twips give 33 pixels,
  // or 495 twips, and a factor of 1.2 makes 594.
  const double px = vb::CLng(vb::Int(db::GetDt(k::列幅_シフト).toDouble()) / kTwipsPerPixel);
  const int dayWidth = vb::CLng(px * kTwipsPerPixel * db::GetDt(k::列幅拡張率).toDouble());
  for (int d = 1; d <= p.Day_Cnt; ++d) g.setColWidth(d, dayWidth);
  // Must follow the sizing and the default font size above, which it copies into the header cells.
  headerRows(g);

  const long longest = longestAbbr();
  for (int r = 1; r <= p.Shift_Cnt; ++r) {
    const int row = r + kStaffingFirstRow - 1;
    const int colorNo = common::NullToZero(p.ShiftTable.get(r, model::shiftcol::色));
    g.setText(row, 0, StaffingRowLabel(r, longest));
    g.setAlign(row, 0, grid::LeftBottom);
    // Black becomes 1 and white 0xFFFFFE, so a label never carries 0, the value
    // UpdateStaffingSummary writes to take a mark away.
    g.setBackColor(row, 0, std::clamp<long>(common::ColorNoToRGB(colorNo), 1, kDateBack));
    g.setForeColor(row, 0,
                   std::max<long>(1, common::ColorNoToRGB(common::GetComplementColorNo(colorNo))));
  }
}

void LoadStaffingGrid(grid::Grid& g) {
  const model::PeriodState& p = period();
  // When the query cannot be opened the cells stay as they are, and the current cell is still set
  // below.
  if (db::RsOpen(QStringLiteral("select * from T_Work_要員"), -1) == 0) {
    db::Recordset& rs = db::Rs();
    for (; !rs.Eof(); rs.MoveNext()) {
      const int day = vb::CLng(vb::Val(common::NullToSpc(rs["日"].value())));
      const int no = vb::CLng(vb::Val(common::NullToSpc(rs["No"].value())));
      const int r = common::GetShiftRowFromNo(no);
      // A stored day 31 in a 30-day period has no column, and a shift row of 0 would land in the
      // header rows.
      if (day < 1 || day > p.Day_Cnt || r <= 0 || no <= 0) continue;
      g.setText(r + kStaffingFirstRow - 1, day,
                QString::number(vb::CLng(vb::Val(common::NullToSpc(rs["人数"].value())))));
    }
    db::RsClose();
  }
  if (g.rows() > kStaffingFirstRow && g.cols() > 1) {
    g.setRow(kStaffingFirstRow);
    g.setCol(1);
  }
  g.touch();
}

// Stops at the first bad cell and names its shift and day. Call it before WriteStaffingGrid, whose
// CLng needs values within the Long range.
bool CheckStaffingGrid(const grid::Grid& g) {
  for (int r = kStaffingFirstRow; r < g.rows(); ++r)
    for (int c = 1; c < g.cols(); ++c)
      if (!common::inRange(vb::roundHalfEven(cellNumber(g, r, c)), common::kLongRange)) {
        common::refuseNumber(g.text(r, 0).simplified() + u' ' + QString::number(c) + u'日',
                             g.text(r, c), common::kLongRange);
        return false;
      }
  return true;
}

// Deletes everything before inserting, so a false result can leave the table partly filled and the
// caller has to roll back.
bool WriteStaffingGrid(const grid::Grid& g) {
  db::Connection& cn = db::Cn();
  if (!cn.Execute(QStringLiteral("DELETE FROM T_Work_要員"), {})) return false;
  for (int r = kStaffingFirstRow; r < g.rows(); ++r) {
    const int no = common::GetShiftNoFromRow(r - kStaffingFirstRow + 1);
    for (int c = 1; c < g.cols(); ++c) {
      const int32_t n = vb::CLng(cellNumber(g, r, c));
      // Empty cells, zeros and fractions that round to 0, such as 0.4, get no row.
      if (n == 0) continue;
      if (!cn.Execute(QStringLiteral("INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (?, ?, ?)"),
                      {no, c, n}))
        return false;
    }
  }
  db::WriteUpdateHistory(QStringLiteral("FROM T_Work_要員"));
  return true;
}

StaffingSummary UpdateStaffingSummary(grid::Grid& g) {
  const model::PeriodState& p = period();
  StaffingSummary s;
  // Built on Member_Cnt2, while the daily figures in row 3 use Member_Cnt, so the two need not add
  // up to the same.
  s.total = static_cast<double>(p.Day_Cnt) * p.Member_Cnt2;
  std::vector<vb::Variant> counts;
  s.rest = countOnCopy(model::CountFixedRestByMember, counts);
  s.available = s.total - s.rest;

  const int row = g.row(), col = g.col();
  double grand = 0;
  for (int d = 1; d <= p.Day_Cnt && d < g.cols(); ++d) {
    double day = 0;
    for (int i = kStaffingFirstRow; i < p.Shift_Cnt + kStaffingFirstRow && i < g.rows(); ++i) {
      // Counts entered for rest shifts are stored but are no demand for working staff.
      if (common::IsRestShift(common::GetShiftNoFromRow(i - kStaffingFirstRow + 1))) continue;
      const double v = cellNumber(g, i, d);
      // Rounded after each addition, half to even: cells 1.5 and 0.5 give 2, then 2.5, which
      // becomes 2.
      day = vb::roundHalfEven(day + v);
      grand = vb::roundHalfEven(grand + v);
    }
    // Only a real excess is marked: with 17 available, 18 required turns pink and 17 does not.
    // Writing 0 clears an earlier mark.
    g.setBackColor(kAvailableRow, d, cellNumber(g, kAvailableRow, d) < day ? kOverRequiredBack : 0);
  }
  g.setRow(row);
  g.setCol(col);
  g.touch();

  s.required = grand;
  s.rateBack = common::ColorNoToRGB(15);
  // Without demand or available staff the rate stays empty, which also avoids dividing by zero.
  // For example, 486 of 540 gives 90.0%; exactly 100% keeps the normal back colour.
  if (s.required > 0 && s.available > 0) {
    const double rate = s.required / s.available;
    s.rate = vb::Format(rate, QStringLiteral("0.0%"));
    if (rate > 1) s.rateBack = common::ColorNoToRGB(12);
  }
  return s;
}

StaffingKey StaffingKeyDown(grid::Grid& g, TypedCell& typed, int key) {
  if (g.rows() <= kStaffingFirstRow || g.cols() < 2) return StaffingKey::Ignored;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (g.row() < g.rows() - 1) {
      g.setRow(g.row() + 1);
    } else {
      // From the last shift type Enter goes on to the first one of the next day, and after the
      // last day back to day 1.
      g.setRow(kStaffingFirstRow);
      g.setCol(g.col() < g.cols() - 1 ? g.col() + 1 : 1);
    }
    typed.forget();
    return StaffingKey::Moved;
  }
  if (key == Qt::Key_Delete) {
    g.setCellText(QString());
  } else if (key == Qt::Key_Backspace) {
    if (!g.cellText().isEmpty()) g.setCellText(g.cellText().chopped(1));
  } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    // Qt's digit key codes are consecutive, so the distance from Key_0 is the digit.
    typed.type(g, QChar(u'0' + (key - Qt::Key_0)));
  } else {
    return StaffingKey::Ignored;
  }
  g.touch();
  return StaffingKey::Edited;
}

}  // namespace conditions
