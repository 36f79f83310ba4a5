/*
 * Fills the report grids from the shared period state and the texts of the roster grid. A layout
 * function sizes its sheet and writes the headings, and the matching build function then fills the
 * body, so the layout has to run first. Members, days and shift types are counted from 1 in
 * display order, and a shift type's display row is turned into its shift number before it is
 * compared with a cell. The by-shift and by-day builds also change the column count, because the
 * width depends on the busiest day or shift. The two debug grids are laid out and filled in one
 * call.
 */
#include "views/sheet_builders.h"

#include <algorithm>

#include "common/color_no.h"
#include "common/grid_routines.h"
#include "common/member_lookup.h"
#include "common/shift_lookup.h"
#include "common/vb_date.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "db/db_recordsets.h"
#include "db/settings_store.h"
#include "model/grid_bridge.h"
#include "model/grid_cells.h"
#include "model/group_membership.h"
#include "model/lunar_calendar.h"
#include "model/sheet_headers.h"

namespace views {

namespace {

namespace k = db::keys;
namespace sc = model::shiftcol;

constexpr int kHeaderDays = 31;
constexpr int kCalendarRowTwips = 375;
// Ends in a space because the position of the name column is appended, as in "氏名 1".
const QString kNameHead = QStringLiteral("氏名 ");

vb::Date periodStart() {
  const model::PeriodState& p = model::period();
  return vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay);
}

// Starts the grid afresh with its size and header counts.
void shape(grid::Grid& g, int rows, int cols, int fixedRows, int fixedCols) {
  // The header counts drop to 0 before the resize, so the new size is never set against the
  // headers of the previous layout.
  g.setFixedRows(0);
  g.setFixedCols(0);
  g.setRows(rows);
  g.setCols(cols);
  g.setFixedRows(fixedRows);
  g.setFixedCols(fixedCols);
  g.clear();
  // Scrolls to the first cell behind the headers. A grid with headers only has no such row: with 1
  // row and 1 fixed row the limit gives row 0.
  g.setTopRow(std::min(fixedRows, rows - 1));
  g.setLeftCol(std::min(fixedCols, cols - 1));
}

// The text takes the complement of the background's colour number, so the two are derived together
// and must be set together.
void paint(grid::Grid& g, int row, int col, int colorNo) {
  g.setBackColor(row, col, common::ColorNoToRGB(colorNo));
  g.setForeColor(row, col, common::ColorNoToRGB(common::GetComplementColorNo(colorNo)));
}

// The member's name on the colour of the member's group.
void writeMember(grid::Grid& g, int row, int col, int member) {
  model::setCellText(g, row, col, common::GetMemberNameFromRow(member));
  paint(g, row, col, common::GetGrpColorNo(common::GetGrpNoFromRow(member)));
}

// The abbreviation in the roster cell is resolved to a shift number first, so callers pass a shift
// number and not a display row.
bool holdsShift(int member, int day, int shiftNo) {
  return common::GetShiftNoFromAbbr(model::GetSheetText(member, day).toString()) == shiftNo;
}

// The abbreviation of the shift type in display row i, on its colour.
void writeAbbr(grid::Grid& g, int row, int col, int i) {
  g.setText(row, col, model::period().ShiftTable(i, sc::略称).toString());
  paint(g, row, col, common::GetShiftColorNo(common::GetShiftNoFromRow(i)));
}

// Every column gets the common width first, then the leading columns are overwritten in order.
// Columns added later are not covered, so callers repeat this after changing the column count.
void setWidths(grid::Grid& g, int all, std::initializer_list<int> first) {
  for (int c = 0; c < g.cols(); ++c) g.setColWidth(c, all);
  int c = 0;
  for (int w : first) g.setColWidth(c++, w);
}

// The name as the shift list writes it: with "姓のみ" the family name (up to
// the first space), or for a name written with "・" the part after it.
QString listedName(const QString& mark, const QString& name, bool lastNameOnly) {
  if (!lastNameOnly) return mark + name;
  static const QString dot = QStringLiteral("・");
  QString full = mark + name;
  // A full-width space is turned into a half-width one first, so either kind ends the family name.
  // The mark is already in front and survives the cut: "★A B" gives "★A".
  if (!full.contains(dot)) return full.replace(u'　', u' ').section(u' ', 0, 0);
  // The part is cut from the bare name, so the mark has to be put in front again: "A・B" with a
  // mark gives "★B".
  return mark + name.section(dot, 1, 1);
}

}  // namespace

QStringList PeriodDateEntries() {
  const model::PeriodState& p = model::period();
  const vb::Date first = periodStart();
  // Counts the days up to the same start day one month later: from 21 February to 21 March of a
  // common year that is 28. In December, month 13 is carried into January by DateSerial.
  const int n = static_cast<int>(
      vb::DateSerial(p.RosterYear, p.RosterMonth + 1, p.PeriodStartDay).serial - first.serial);
  QStringList entries;
  for (int a = 0; a < n; ++a)
    entries << vb::Format(vb::Date{first.serial + a}, QStringLiteral("yyyy/mm/dd(aaa)"));
  return entries;
}

void LayoutShiftList(grid::Grid& g) {
  const model::PeriodState& p = model::period();
  model::RedrawOff frozen(g);
  // There are always 31 day columns, whatever the length of the period. Day d sits in column 2 + d
  // - 1 and display row i in row 4 + i - 1, positions that BuildShiftList uses again.
  shape(g, 4 + p.Shift_Cnt, 2 + kHeaderDays, 4, 2);
  g.setWordWrap(true);
  setWidths(g, 1300, {500, 1500});
  const bool lunar = db::GetDt(k::T_設定値::旧暦表示).toBool();
  // The two lunar rows get height 0 when the setting is off. They stay in the grid, so the shift
  // rows begin at row 4 either way.
  for (int r = 0; r < g.rows(); ++r)
    g.setRowHeight(r, r < 2 ? 225 : r < 4 ? (lunar ? 225 : 0) : 1000);
  for (int c = 0; c < g.cols(); ++c) g.setColAlignment(c, grid::CenterTop);
  // Characters 5 and 6 of the lunar date are its month. The heading shows the lunar month of the
  // period's first day, even if a new one begins later in the period.
  const QString lunarMonth =
      model::GetLunarInfo(periodStart(), model::kLunarDate, 0).toString().mid(4, 2);
  const QString heads[] = {QStringLiteral("日付"), QStringLiteral("曜日"),
                           QStringLiteral("旧暦") + lunarMonth + QStringLiteral("月"),
                           QStringLiteral("六曜")};
  for (int r = 0; r < 4; ++r) g.setText(r, 1, heads[r]);
  model::BuildDateHeader(g, false, true, false);
  for (int i = 1; i <= p.Shift_Cnt; ++i) {
    const int r = 4 + i - 1, n = common::GetShiftNoFromRow(i);
    writeAbbr(g, r, 0, i);
    QString name = p.ShiftTable(i, sc::勤務名).toString();
    // A rest shift shows its name alone. Other types get three lines: the name, the start and end
    // times, and the hours.
    if (!common::IsRestShift(n)) {
      const QString hhmm = QStringLiteral("hh:mm");
      name += QStringLiteral("\r\n") + vb::Format(p.ShiftTable(i, sc::開始時刻), hhmm) + u'～' +
              vb::Format(p.ShiftTable(i, sc::終了時刻), hhmm) + QStringLiteral("\r\n") +
              vb::numberText(p.ShiftTable(i, sc::勤務時間).toDouble()) + QStringLiteral("時間");
    }
    g.setText(r, 1, name);
  }
}

void BuildShiftList(grid::Grid& g, const ShiftListOptions& o,
                    const model::MemberDayArray& reserved) {
  const model::PeriodState& p = model::period();
  // Only the first word of the entry counts: " 1 A班" is trimmed and cut to "1", which is later
  // read as the group number.
  const QString group = o.group.trimmed().section(u' ', 0, 0);
  const bool everyone = group == u"*";
  const QString separator = o.separator == u"改行" ? QStringLiteral("\r\n") : o.separator;
  model::RedrawOff frozen(g);
  for (int i = 1; i <= p.Shift_Cnt; ++i) {
    const int n = common::GetShiftNoFromRow(i);
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      QString text;
      for (int m = 1; m <= p.Member_Cnt; ++m) {
        if (!holdsShift(m, d, n)) continue;
        if (!everyone && !model::IsGroupMember(common::GetMemberIdFromRow(m), group.toInt()))
          continue;
        // The star belongs to the pair of member and day: it appears only when the reserved shift
        // is the very one this row lists.
        const QString mark = reserved.get(m, d) == n ? QStringLiteral("★") : QString();
        text += listedName(mark, common::GetMemberNameFromRow(m), o.lastNameOnly) + separator;
      }
      // Written even when no name was found, so names left by an earlier build disappear from the
      // cell.
      model::setCellText(g, 4 + i - 1, 2 + d - 1, text);
    }
  }
}

void LayoutByShift(grid::Grid& g) {
  model::RedrawOff frozen(g);
  // The four columns are a starting size. BuildByShift widens or narrows the grid to suit the
  // names it finds.
  shape(g, 1 + kHeaderDays, 4, 1, 2);
  model::BuildDateHeader(g, true, false, false);
}

void BuildByShift(grid::Grid& g, int shiftNo) {
  const model::PeriodState& p = model::period();
  common::ClearGrid(g, 1);
  model::RedrawOff frozen(g);
  // Holds the first column free on every day so far. It starts at 2, the first name column, so a
  // shift nobody works still leaves one empty column.
  int widest = 2;
  for (int d = 1; d <= p.Day_Cnt; ++d) {
    int col = 2;
    for (int m = 1; m <= p.Member_Cnt; ++m) {
      if (!holdsShift(m, d, shiftNo)) continue;
      // A day may hold more names than any day before it.
      if (col >= g.cols()) g.setCols(col + 1);
      writeMember(g, 1 + d - 1, col++, m);
    }
    widest = std::max(widest, col);
  }
  // With three names on the busiest day, columns 2 to 4 are filled and widest is 5, so the grid
  // gets 6 columns and column 5 stays empty.
  g.setCols(widest + 1);
  // The headings wait until the final column count is known. Column 2 becomes "氏名 1".
  for (int c = 2; c < g.cols(); ++c) g.setText(0, c, kNameHead + QString::number(c - 1));
  setWidths(g, 1500, {600, 300});
}

void LayoutCalendar(grid::Grid& g) {
  model::RedrawOff frozen(g);
  // The rows suffice for the longest spread: 31 days starting on a Saturday reach a sixth week,
  // whose last row is 24.
  shape(g, 27, 7, 1, 0);
  g.setDefaultBackColor(0xFFFFFF);
  g.setDefaultFontSize(14.25F);
  // Rows as high as the grid's font needs, until the build sizes them.
  for (int r = 0; r < g.rows(); ++r) g.setRowHeight(r, kCalendarRowTwips);
  for (int c = 0; c < 7; ++c) {
    g.setColAlignment(c, grid::CenterTop);
    // Date serial 1 is a Sunday (31 December 1899), so serials 1 to 7 give the weekday names from
    // Sunday to Saturday.
    g.setText(0, c, vb::Format(vb::Date{static_cast<double>(c + 1)}, QStringLiteral("aaa")));
    g.setBackColor(0, c, 0xE0E0E0);
  }
  g.setForeColor(0, 0, common::ColorNoToRGB(12));
  g.setForeColor(0, 6, common::ColorNoToRGB(9));
}

void BuildCalendar(grid::Grid& g, int member) {
  const model::PeriodState& p = model::period();
  const QString format = db::GetDt(k::T_設定値::FormatDay).toString();
  const bool lunar = db::GetDt(k::T_設定値::旧暦表示).toBool();
  model::RedrawOff frozen(g);
  for (int c = 0; c < 7; ++c) g.setColWidth(c, 1700);
  const vb::Date first = periodStart();
  // Weekday counts Sunday as 1, so this is the number of empty cells before the first day.
  const int lead = vb::Weekday(first) - 1;
  for (int d = 1; d <= p.Day_Cnt; ++d) {
    const vb::Date date{first.serial + d - 1};
    // For a period starting on a Wednesday, lead is 3: day 1 goes to column 3, row 1, and day 5
    // has position 7, which is column 0 of the second week, row 5.
    const int pos = lead + d - 1, col = pos % 7, top = 1 + 4 * (pos / 7);
    model::setCellText(g, top, col, vb::Format(date, format));
    g.setBackColor(top, col, common::ColorNoToRGB(7));
    // A day with a nonzero class gets the colour number that the Sunday heading has.
    g.setForeColor(top, col, common::ColorNoToRGB(p.DayClass[d] != 0 ? 12 : 0));
    g.setFontSize(top, col, 14);
    g.setRowHeight(top, 350);

    if (lunar) {
      const QString ymd = model::GetLunarInfo(date, model::kLunarDate, 0).toString();
      // Going through a number drops leading zeros, so a lunar date ending in "0105" reads "1/5".
      g.setText(top + 1, col,
                QString::number(ymd.mid(4, 2).toInt()) + u'/' +
                    QString::number(ymd.mid(6, 2).toInt()) + u' ' +
                    model::GetLunarInfo(date, model::kRokuyo, 0).toString());
      g.setForeColor(top + 1, col, common::ColorNoToRGB(model::GetRokuyoColor(date)));
      g.setFontSize(top + 1, col, 11);
      g.setRowHeight(top + 1, 270);
    } else {
      g.setRowHeight(top + 1, 0);
    }

    const QString holiday = GetHolidayName(date), term = model::GetSolarTerm(date, true);
    const bool both = !holiday.isEmpty() && !term.isEmpty();
    // The full-width space appears only between two texts. When both are present the font is also
    // made smaller.
    g.setText(top + 2, col, holiday + (both ? QStringLiteral("　") : QString()) + term);
    if (!holiday.isEmpty()) g.setForeColor(top + 2, col, 0x0000FF);
    if (both) g.setFontSize(top + 2, col, 11);

    g.setRowHeight(top + 3, 800);
    // The row height is set before this exit, so a calendar without a member keeps the same shape.
    if (member <= 0) continue;
    const QString shift = model::GetSheetText(member, d).toString();
    g.setText(top + 3, col, shift);
    paint(g, top + 3, col, common::GetAbbrColorNo(shift));
  }
}

// Runs one query per call, and BuildCalendar calls it for each day. RsClose follows on success and
// failure alike.
QString GetHolidayName(vb::Date date) {
  QString name;
  // The time of day is cut off so that the date equals a stored one. Eof is asked only after the
  // open has returned 0.
  if (db::RsOpen(QStringLiteral("select * from T_祝日表 Where(日付=?)"), -1, {}, 0, 0,
                 {vb::DateValue(date)}) == 0 &&
      !db::Rs().Eof())
    name = db::Rs().value(QStringLiteral("祝日名")).toString();
  db::RsClose();
  return name;
}

void LayoutByDay(grid::Grid& g) {
  const model::PeriodState& p = model::period();
  model::RedrawOff frozen(g);
  // Display row i is also grid row i, because there is a single header row. BuildByDay depends on
  // this.
  shape(g, 1 + p.Shift_Cnt, 4, 1, 3);
  const char16_t* heads[] = {u"No", u"勤務名", u"略称"};
  for (int c = 0; c < 3; ++c) g.setText(0, c, QString::fromUtf16(heads[c]));
  for (int i = 1; i <= p.Shift_Cnt; ++i) {
    g.setText(i, 0, QString::number(i));
    g.setText(i, 1, p.ShiftTable(i, sc::勤務名).toString());
    writeAbbr(g, i, 2, i);
  }
  setWidths(g, 1500, {500, 1000, 700});
}

void BuildByDay(grid::Grid& g, int day) {
  const model::PeriodState& p = model::period();
  common::ClearGrid(g, 1);
  model::RedrawOff frozen(g);
  // Cutting back to the three header columns removes the name columns of the day shown before. The
  // loop adds them again as needed.
  g.setCols(3);
  int widest = 0;
  for (int i = 1; i <= p.Shift_Cnt; ++i) {
    const int n = common::GetShiftNoFromRow(i);
    int count = 0;
    for (int m = 1; m <= p.Member_Cnt; ++m) {
      if (!holdsShift(m, day, n)) continue;
      ++count;
      // The grid grows by one column when a shift type has more names than any before it. The
      // heading is written at that moment, so each name column is headed once.
      if (g.cols() < 3 + count) {
        g.setCols(3 + count);
        g.setText(0, 3 + count - 1, kNameHead + QString::number(count));
        setWidths(g, 1500, {500, 1000, 700});
      }
      writeMember(g, i, 3 + count - 1, m);
    }
    widest = std::max(widest, count);
  }
  // With two names at most, columns 3 and 4 are filled and the grid ends up with 6 columns.
  g.setCols(3 + widest + 1);
  setWidths(g, 1500, {500, 1000, 700});
}

void FillTimeTableGrid(grid::Grid& g) {
  const model::PeriodState& p = model::period();
  // The grid has the size of the whole table, not of the current period. Only the rows and columns
  // in use are filled, and the rest stay empty.
  const int memberBound = model::kMaxMember, dayBound = model::kMaxDay;
  model::RedrawOff frozen(g);
  shape(g, memberBound + 1, dayBound + 1, 1, 1);
  g.setColWidth(0, 1500);
  g.setColAlignment(0, grid::LeftBottom);
  const int days = std::min(dayBound, p.Day_Cnt);
  for (int c = 1; c <= days; ++c) {
    g.setColWidth(c, 400);
    // Shows the day of the month, not the column number: a period starting on the 21st has 21
    // above column 1.
    g.setText(0, c, QString::number(vb::Day(vb::Date{p.PeriodStartDate.serial + c - 1})));
  }
  for (int r = 1; r <= std::min(memberBound, p.Member_Cnt); ++r) {
    g.setText(
        r, 0,
        QString::number(common::GetMemberIdFromRow(r)) + u' ' + common::GetMemberNameFromRow(r));
    for (int c = 1; c <= days; ++c) g.setText(r, c, QString::number(p.Time_Table[r][c]));
  }
}

void FillMemberSumGrid(grid::Grid& g) {
  const model::PeriodState& p = model::period();
  const int memberBound = model::kMaxMember;
  // The tally columns count from 1, so the highest index is one less than the array's size.
  const int colBound = static_cast<int>(p.Member_Sum[0].size()) - 1;
  model::RedrawOff frozen(g);
  shape(g, memberBound + 1, colBound + 1, 1, 1);
  g.setColWidth(0, 1500);
  g.setColAlignment(0, grid::LeftBottom);
  for (int c = 1; c <= colBound; ++c) {
    g.setColWidth(c, 400);
    g.setText(0, c, QString::number(c));
  }
  for (int r = 1; r <= std::min(memberBound, p.Member_Cnt); ++r) {
    g.setText(
        r, 0,
        QString::number(common::GetMemberIdFromRow(r)) + u' ' + common::GetMemberNameFromRow(r));
    for (int c = 1; c <= colBound; ++c) g.setText(r, c, vb::singleText(p.Member_Sum[r][c]));
  }
}

}  // namespace views
