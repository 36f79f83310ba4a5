/*
 * Writes the date headers and captions, and fills the previous-period grid without losing entries
 * typed there but not yet stored. FillPreviousPeriod first collects those entries through
 * PrevPeriodEdits, then reloads and repaints, records what the cells show as the new fill record,
 * and lastly puts the entries back. An entry is known just by its difference from that record, so
 * the record has to be taken after the painting and before the entries return. In that grid and in
 * PrevTimeTable, days are counted backwards from the period's first day.
 */
#include "model/sheet_headers.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/color_no.h"
#include "common/data_stamp.h"
#include "common/grid_routines.h"
#include "common/member_lookup.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "common/vb_format.h"
#include "db/db_connections.h"
#include "db/settings_store.h"
#include "model/grid_cells.h"
#include "model/lunar_calendar.h"
#include "model/member_rows.h"
#include "model/period_load.h"
#include "model/period_reloads.h"
#include "model/sheet_grids.h"

using namespace db::keys;

namespace model {

namespace {

constexpr int kHeaderDays = 31;
constexpr long kNewMoonBack = 0xC0FFFF;
constexpr long kLunarBack = 0xF0F0F0;
constexpr int kHolidayColorNo = 12;

QString setting(const db::SettingName& key) { return db::GetDt(key).toString(); }

QString weekdayText(vb::Date date) { return vb::Format(date, QStringLiteral("aaa")); }

// The lunar calendar's answer as text: an error number shows as itself.
QString lunarText(vb::Date date, int kind) { return GetLunarInfo(date, kind, 0).toString(); }

// Text in the colour number.
void writeDayCell(grid::Grid& g, int row, int col, const QString& text, int colorNo) {
  setCellText(g, row, col, text);
  g.setForeColor(row, col, common::ColorNoToRGB(colorNo));
}

// The same, top-centred, as the roster headers show it.
void writeHeaderCell(grid::Grid& g, int row, int col, const QString& text, int colorNo) {
  writeDayCell(g, row, col, text, colorNo);
  g.setAlign(row, col, grid::CenterTop);
}

}  // namespace

// vb::Weekday counts from 1 for Sunday to 7 for Saturday.
int WeekdayColorNo(double dateSerial) {
  switch (vb::Weekday(vb::Date{dateSerial})) {
    case 1:
      return 44;
    case 7:
      return 22;
    default:
      return 0;
  }
}

PeriodCaptions ShowPeriodCaption() {
  PeriodState& p = period();
  PeriodCaptions captions;
  captions.yearMonth = setting(T_PrimeData::作成年) + QStringLiteral("年") +
                       setting(T_PrimeData::作成月) + QStringLiteral("月");
  captions.makeStartDay = setting(T_PrimeData::作成開始日);
  grid::Grid& g = sheets().flxSheet;
  // The lunar rows are written whether or not the layout shows them, so their texts are there even
  // at height 0.
  BuildDateHeader(g, false, true, false);
  // The month is characters 5 and 6 of the lunar date text: 20240221 gives 02. BuildDateHeader
  // takes the day from the last two characters of the same kind of text.
  setCellText(g, 2, 1,
              QStringLiteral("旧暦") + lunarText(p.SheetStartDate, kLunarDate).mid(4, 2) +
                  QStringLiteral("月"));
  return captions;
}

void BuildDateHeader(grid::Grid& g, bool daysDown, bool lunarRows, bool dateRowOnly) {
  const QString format = setting(T_設定値::FormatDay);
  RedrawOff frozen(g);
  // Has to run before the loop, which picks each day's colour from DayClass.
  runReload(periodReloads().dayClasses);
  const PeriodState& p = period();
  const vb::Date first = vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay);
  // Runs to 31 whatever Day_Cnt is, so that days left from a longer period are emptied: with
  // Day_Cnt 30, the cells of day 31 are blanked.
  for (int j = 1; j <= kHeaderDays; ++j) {
    // Adding to the serial carries over month ends: for a period starting on 21 April, j = 11 is 1
    // May.
    const vb::Date date{first.serial + j - 1};
    // With days down, date and weekday go into columns 0 and 1; the lunar and date-row options
    // have no effect on this branch.
    if (daysDown) {
      const int row = g.fixedRows() + j - 1;
      if (j > p.Day_Cnt) {
        for (int col = 0; col <= 3; ++col) setCellText(g, row, col, QString());
        continue;
      }
      const int colorNo = p.DayClass[j] > 0 ? kHolidayColorNo : WeekdayColorNo(date.serial);
      writeHeaderCell(g, row, 0, vb::Format(date, format), colorNo);
      writeHeaderCell(g, row, 1, weekdayText(date), colorNo);
      continue;
    }
    const int col = dayCol(g, j);
    if (j > p.Day_Cnt) {
      for (int row = 0; row <= 3; ++row) setCellText(g, row, col, QString());
      continue;
    }
    // A positive day class takes precedence over the Saturday and Sunday colours.
    const int colorNo = p.DayClass[j] > 0 ? kHolidayColorNo : WeekdayColorNo(date.serial);
    writeHeaderCell(g, 0, col, vb::Format(date, format), colorNo);
    if (dateRowOnly) continue;
    writeHeaderCell(g, 1, col, weekdayText(date), colorNo);
    if (!lunarRows) continue;
    const QString lunarDay = lunarText(date, kLunarDate).right(2);
    writeHeaderCell(g, 2, col, lunarDay, colorNo);
    // A lunar day of 01 marks the start of a lunar month and gets its own back colour.
    g.setBackColor(2, col, lunarDay == QStringLiteral("01") ? kNewMoonBack : kLunarBack);
    // The rokuyō is shown by its last character and in its own colour, not in that of the weekday
    // or day class.
    writeHeaderCell(g, 3, col, lunarText(date, kRokuyo).right(1), GetRokuyoColor(date));
  }
}

void PaintPreviousShiftColumn() {
  const PeriodState& p = period();
  grid::Grid& g = sheets().flxSheet;
  RedrawOff frozen(g);
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    const int row = memberRow(g, m), col = g.fixedCols() - 1;
    checkCell(g, row, col);
    // Index 1 of PrevTimeTable is the day directly before the period, the last shift of the
    // previous one.
    common::PaintCellByShift(g, row, col, p.UseInitValue ? p.PrevTimeTable[m][1] : -1);
  }
}

std::vector<PrevEdit> PrevPeriodEdits(const grid::Grid& g) {
  const PrevPeriodFill& fill = *sheets().past10Fill;
  // A member whose ID changed since keeps the entry; another member given
  // the old ID does not take it.
  const std::optional<std::vector<long>> idsNow = MemberIdsNow(fill.memberIds, fill.read);
  // A stored shift of a type renumbered since is the type's new number.
  const std::optional<common::NumberMoves> moves =
      common::NumberMovesSince(fill.read, common::Numbered::Shift);
  // Zero and negative numbers pass unchanged, and so does a shift for which no positive new number
  // is found.
  const auto shiftNow = [&moves](int32_t filled) {
    const int32_t moved = moves && filled > 0 ? common::MovedNumber(*moves, filled) : filled;
    return moved > 0 ? moved : filled;
  };
  // No member IDs are recorded when the shifts were not shown, so the loop then finds no entries.
  // The row bound guards against a grid that has become smaller than its record.
  const int members = std::min<int>(g.rows() - g.fixedRows(), fill.memberIds.size());
  const int n = g.cols() - g.fixedCols();
  std::vector<PrevEdit> edits;
  for (int m = 1; m <= members; ++m)
    for (int back = std::min(n, 31); back >= 1; --back) {
      // The newest day is in the last column: with 2 fixed columns and n = 31, back = 1 is column
      // 32 and back = 31 is column 2. Counting back downwards yields the oldest day first.
      const int row = g.fixedRows() + m - 1, col = g.fixedCols() + n - back;
      const QString shown = g.text(row, col);
      if (shown == fill.texts[m][back]) continue;
      // A type renamed since shows its new abbreviation on the same shift.
      int32_t shift = g.shiftNo(row, col);
      // The shift number kept with the cell goes first; the abbreviation is looked up just for a
      // cell that carries none.
      if (shift == grid::kNoShift) shift = common::GetShiftNoFromAbbr(shown);
      if (const int32_t filled = shiftNow(fill.shifts[m][back]); shift != filled)
        edits.push_back({fill.memberIds[m - 1], idsNow ? (*idsNow)[m - 1] : 0,
                         fill.periodStart - back, filled, shown});
    }
  return edits;
}

QString PrevDayLead(long memberId, double date) {
  return QString::number(memberId) + QStringLiteral("：") +
         vb::Format(vb::Date{date}, QStringLiteral("yyyy/mm/dd")) + QStringLiteral(" : ");
}

void FillPreviousPeriod(bool keepLayout) {
  PeriodState& p = period();
  // Has to be taken before the grid is cleared below, since the typed texts exist nowhere else.
  const std::vector<PrevEdit> edits = keepLayout || PrevEntriesGivenUp()
                                          ? std::vector<PrevEdit>()
                                          : PrevPeriodEdits(sheets().flxPast10);
  const vb::Date start = vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay);
  // The length of the previous period, from its first to its last day inclusive. For a start on 21
  // April 2024 it runs from 21 March to 20 April: 30 days apart, plus 1, is 31. DateSerial rolls
  // month 0 and day 0 back, so January and a start day of 1 need no special case.
  const int n = static_cast<int>(
      vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay - 1).serial -
      vb::DateSerial(p.RosterYear, p.RosterMonth - 1, p.PeriodStartDay).serial + 1);
  common::ClearPrevTimeTable();
  runReload(periodReloads().previousPeriod);

  grid::Grid& g = sheets().flxPast10;
  RedrawOff frozen(g);
  const QString format = setting(T_設定値::FormatDay);
  if (!keepLayout) {
    g.clear();
    g.setCols(g.fixedCols() + n);
    g.setRows(g.fixedRows() + p.Member_Cnt);
    // A stored True is -1 and becomes 1 here, which gives the lunar rows the height of row 0
    // below; 0 hides them.
    const int lunarRows = std::abs(common::NullToZero(db::GetDt(T_設定値::旧暦表示)));
    for (int c = 0; c < g.cols(); ++c) {
      g.setColWidth(c, p.DayColWidth);
      g.setColAlignment(c, grid::LeftTop);
    }
    for (int row : {2, 3}) g.setRowHeight(row, g.rowHeight(0) * lunarRows);
    setCellText(g, 0, 0, QStringLiteral("日付"));
  }
  for (int i = 1; i <= n; ++i) {
    const vb::Date date{start.serial - i};
    const int col = g.fixedCols() + n - i;
    const int colorNo = WeekdayColorNo(date.serial);
    writeDayCell(g, 0, col, vb::Format(date, format), colorNo);
    writeDayCell(g, 1, col, weekdayText(date), colorNo);
    // Dates and weekdays are written even when the previous period is not used; its shifts are
    // not.
    if (!p.UseInitValue) continue;
    for (int m = 1; m <= p.Member_Cnt; ++m) {
      const int row = memberRow(g, m);
      checkCell(g, row, col);
      common::PaintCellByShift(g, row, col, p.PrevTimeTable[m][i]);
    }
  }
  // In another file an ID names another person: nothing typed in the file
  // before is put on it.
  const bool otherFile = common::MovedSince(sheets().past10Fill->read, common::kFileChanged) != 0;
  auto filled = std::make_shared<PrevPeriodFill>();
  PrevPeriodFill& fill = *filled;
  fill.read = common::ReadDataStamp();
  fill.periodStart = start.serial;
  // Left empty when the previous period is not used. PrevPeriodEdits then reports nothing, and
  // entries collected above fail the row check below and are listed as dropped.
  if (p.UseInitValue)
    for (int m = 1; m <= p.Member_Cnt; ++m) fill.memberIds.push_back(common::GetMemberIdFromRow(m));
  fill.shifts = p.PrevTimeTable;
  // Reads the texts back from the painted cells, so later comparisons are with what the grid
  // really showed. Done after the entries return, this would record them as filled and they would
  // no longer count as edits.
  for (int m = 1; m <= static_cast<int>(fill.memberIds.size()); ++m)
    for (int back = 1; back <= n && back <= 31; ++back)
      fill.texts[m][back] = g.text(memberRow(g, m), g.fixedCols() + n - back);
  QString dropped;
  for (const PrevEdit& e : edits) {
    const int m = common::GetMemberRowFromId(static_cast<int>(e.memberId));
    // Recounts the entry's day from the new start. An entry for 31 March is back 1 for a period
    // from 1 April, but back 31 for one from 1 May, whose previous period has 30 days, so it is
    // dropped.
    const int back = static_cast<int>(start.serial - e.date);
    if (otherFile || m < 1 || m > static_cast<int>(fill.memberIds.size()) || back < 1 || back > n ||
        back > 31) {
      // Names the member by the ID the cell was filled under, because the present ID may be 0.
      dropped += PrevDayLead(e.filledId, e.date) + e.text + QStringLiteral("\r\n");
      continue;
    }
    const int row = memberRow(g, m), col = g.fixedCols() + n - back;
    g.setText(row, col, e.text);
    common::PaintCellByText(e.text, row, col, g);
    // The entry goes over the day as it was stored when it was typed: a day
    // written elsewhere since is not written over unseen (★更新 refuses).
    if (fill.shifts[m][back] != e.filledShift) {
      fill.shifts[m][back] = e.filledShift;
      // The recorded text must change with the shift, as PrevPeriodEdits compares the text first
      // and skips the cell when it is equal.
      fill.texts[m][back] = common::GetDspAbbr(e.filledShift);
    }
  }
  // The new record replaces the old one in a single step once it is complete; copies of the grids
  // that share the old one keep it unchanged.
  sheets().past10Fill = std::move(filled);
  g.setLeftCol(10);
  // What the user typed is not dropped without a word: told once the load
  // around it stands and has let the file go. A load that fails puts the
  // entries back, and tells only its own box.
  if (!dropped.isEmpty())
    TellAfterLoad(
        [text = QStringLiteral("前期勤務の次の入力は、") +
                (otherFile ? QStringLiteral("別のファイルを開いたため")
                           : QStringLiteral("その人または日が表示から外れたため")) +
                QStringLiteral("、取り消しました（保存はしていません）。\r\n\r\n") + dropped] {
          // This may run after FillPreviousPeriod has returned, so the text is the lambda's own
          // copy and refers to no local variable.
          ui::services().msgBox(text, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("前期勤務"));
        },
        db::Ending::Committed);
}

}  // namespace model
