/*
 * Loads, colours, checks and stores the shifts that members cannot work, as one bit mask for each
 * member and day. A cell shows its mask as a number in flag mode and as an abbreviation otherwise;
 * day d stands in column d + 1, after the names and the permit column. The database counts bits by
 * shift number or by shift-table row, while StoredUnavail keeps them by number, so loading and
 * writing convert. An abbreviation cannot express every mask, so StoredUnavail also remembers the
 * text shown and gives back the loaded mask while that text is unchanged. For this, keepShown has
 * to run after LoadUnavailable and before the first edit.
 */
#include "conditions/unavail_grid.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "common/color_no.h"
#include "common/data_stamp.h"
#include "common/form_place.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/setup_checks.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/shift_mask.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "conditions/editor_commands.h"
#include "conditions/shift_type_grid.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/db_upkeep.h"
#include "db/recordset.h"
#include "db/settings_store.h"
#include "db/stored_rosters.h"
#include "model/condition_day_index.h"
#include "views/input_dlg.h"
#include "views/shift_flag_dialogs.h"

namespace conditions {

namespace {

using model::period;
namespace keys = db::keys;

constexpr long kMarkedTextColor = 0xFFFFFF;
// This and the next are colour numbers to be looked up with ColorNoToRGB, unlike the colour value
// above.
constexpr int kEmptyColorNo = 15;
constexpr int kConflictColorNo = 12;

// The default applies only to a missing or empty setting. Other text goes through Val, so text
// without a leading number gives 0, not the default.
double settingOr(const db::SettingName& key, double otherwise) {
  const vb::Variant v = db::GetDt(key);
  return v.isNull() || v.isEmpty() ? otherwise : vb::Val(v.toString());
}

// Back and text colour of a colour number, each at least 1.
void paint(grid::Grid& g, int r, int c, int colorNo) {
  // Black would come out as 0, the value UnavailKeyDown gives to cleared cells; 1 looks the same
  // but stays distinct.
  g.setBackColor(r, c, std::max<long>(1, common::ColorNoToRGB(colorNo)));
  g.setForeColor(r, c,
                 std::max<long>(1, common::ColorNoToRGB(common::GetComplementColorNo(colorNo))));
}

// Both ends of the rows and columns are included.
struct Block {
  int r0, r1, c0, c1;
};

// A selection dragged upwards or to the left ends before it starts: row 7 with rowSel 3 gives r0 =
// 3 and r1 = 7.
Block selection(const grid::Grid& g) {
  return {std::min(g.row(), g.rowSel()), std::max(g.row(), g.rowSel()),
          std::min(g.col(), g.colSel()), std::max(g.col(), g.colSel())};
}

// A number that does not fit 32 bits counts as no mask at all instead of being cut down to
// unrelated bits: 5000000000 gives 0.
int32_t fromCellNumber(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(v);
}

// Shift numbers may have gaps, so the table's row count will not do: numbers 1, 2 and 5 give 5. An
// empty table gives 0.
int largestShiftNo() {
  int m = 0;
  for (int k = 1; k <= common::ShiftTableCount(); ++k)
    m = std::max(m, common::GetShiftNoFromRow(k));
  return m;
}

const QString kMixedWarning = QStringLiteral(
    "勤務が混在しています。\r\n\r\n[略称入力]で混在勤務を保存すると、[混]は無視されますので\r\n"
    "入力し直すか、[フラグ入力]に切り替えて下さい。");
const QString kUnknownMember = QStringLiteral(
    "不可勤務情報が名簿情報と一致していません。\r\n不可勤務情報を再度作り直して下さい。");

}  // namespace

UnavailLayout ReadUnavailLayout() {
  UnavailLayout l;
  l.fontSize = static_cast<float>(settingOr(keys::T_設定値::フォントサイズ, 9));
  // With the defaults this is 270 * 1.6 = 432. Under the default rounding mode nearbyint takes
  // halves to the even number.
  l.dayWidth = static_cast<int>(std::nearbyint(settingOr(keys::T_設定値::列幅_シフト, 270) *
                                               settingOr(keys::T_設定値::列幅拡張率, 1.6)));
  l.flagMode = db::GetDt(keys::T_設定値::不可勤務入力方法).toString() == kModeフラグ;
  return l;
}

// Builds headers, sizes and member names for a member by day grid and leaves the day cells empty.
// The caller picks the first day column: with 31 days and a first column of 2 there are 33
// columns, and day 31 is in column 32.
void SetUpMemberDayGrid(grid::Grid& g, float fontSize, int dayWidth, int firstDayCol) {
  const model::PeriodState& p = period();
  g.clear();
  g.setRedraw(false);
  g.setDefaultFontSize(fontSize);
  g.setCols(p.Day_Cnt + firstDayCol);
  g.setRows(p.Member_Cnt2 + 1);
  g.setFixedRows(1);
  g.setFixedCols(1);
  g.setFillSelection(true);
  for (int c = 1; c < g.cols(); ++c) g.setColWidth(c, dayWidth);
  g.setColWidth(0, static_cast<int>(settingOr(keys::T_設定値::列幅_ID, 600) +
                                    settingOr(keys::T_設定値::列幅_氏名, 1500)));
  for (int d = 1; d <= p.Day_Cnt; ++d) {
    const int c = d + firstDayCol - 1;
    const vb::Date date{p.PeriodStartDate.serial + d - 1};
    g.setBackColor(0, c, kHeaderBackColor);
    g.setText(0, c, vb::Format(date, QStringLiteral("ddaaa")));
    const int weekday = vb::Weekday(date);
    // The first match wins, so a day with a class above 0 keeps that colour even on a Sunday (1)
    // or a Saturday (7). With -1 the text colour is left alone.
    const int colorNo = p.DayClass[d] > 0 ? 12 : weekday == 1 ? 44 : weekday == 7 ? 40 : -1;
    if (colorNo >= 0) g.setForeColor(0, c, common::ColorNoToRGB(colorNo));
  }
  g.setColAlignment(0, grid::LeftCenter);
  for (int r = 1; r <= p.Member_Cnt2; ++r) {
    const int id = common::GetMemberIdFromRow(r);
    g.setText(r, 0,
              vb::Format(id, QStringLiteral("000 ")) + u'　' + common::GetMemberNameFromRow(r));
    const int colorNo = common::GetGrpColorNo(common::GetGrpNoFromId(id));
    g.setBackColor(r, 0, std::min<long>(common::ColorNoToRGB(colorNo), kHeaderBackColor));
    g.setForeColor(r, 0, common::ColorNoToRGB(common::GetComplementColorNo(colorNo)));
  }
  // With no members or no days there is no cell to stand on, so the position is not set.
  if (g.rows() > 1 && g.cols() > 1) {
    g.setRow(1);
    g.setCol(1);
  }
  g.setRedraw(true);
}

void SetUpUnavailGrid(grid::Grid& g, const UnavailLayout& layout) {
  SetUpMemberDayGrid(g, layout.fontSize, layout.dayWidth, kFirstDayCol);
  g.setText(0, 0, QStringLiteral("Id：氏名"));
  // Outside flag mode the column is only given no width; it still exists, so day columns have the
  // same numbers in both modes.
  g.setColWidth(kPermitCol,
                layout.flagMode ? static_cast<int>(std::nearbyint(layout.dayWidth * 1.2)) : 0);
  g.setColAlignment(kPermitCol, grid::CenterBottom);
  if (layout.flagMode) g.setText(0, kPermitCol, QStringLiteral("許可"));
  for (int r = 1; r < g.rows(); ++r) g.setBackColor(r, kPermitCol, kPermitBackColor);
}

// Bit n is worth 2^(n-1). If row 1 holds shift 2 and row 3 holds shift 4, the row mask 5 becomes 2
// + 8 = 10. Stopping at 31 keeps the sign bit out of it.
int32_t RowMaskToNoMask(int32_t mask, bool byNo) {
  if (byNo) return mask;
  int32_t result = 0;
  for (int k = 1; k <= 31; ++k)
    if (mask & common::GetBitValue(k)) result |= common::GetBitValue(common::GetShiftNoFromRow(k));
  return result;
}

// Gives the mask by shift number in both modes, so callers need not know how the cell is written.
int32_t CellNoMask(const grid::Grid& g, int r, int c, bool flagMode) {
  const QString& text = g.text(r, c);
  return flagMode ? fromCellNumber(wholeValue(text)) : common::AbbrToFlagBit(text, true);
}

// Takes its size from the grid, so the grid must have its rows and columns by now: 11 rows and 33
// columns give 31 days and 310 cells. Earlier masks and texts are dropped.
void StoredUnavail::reset(const grid::Grid& g) {
  m_days = std::max(0, g.cols() - kFirstDayCol);
  const size_t cells = static_cast<size_t>(std::max(0, g.rows() - 1) * m_days);
  m_masks.assign(cells, 0);
  m_shown.assign(cells, QString());
}

// Row and day count from 1: row 2, day 3 of 31 gives 31 + 2 = 33. Day 32 of row 1 would land on
// day 1 of row 2, so callers check the day first.
size_t StoredUnavail::at(int row, int day) const {
  return static_cast<size_t>((row - 1) * m_days + day - 1);
}

// Does no range check; LoadUnavailable tests row and day before it calls this.
void StoredUnavail::setMask(int row, int day, int32_t noMask) { m_masks[at(row, day)] = noMask; }

int32_t StoredUnavail::mask(int row, int day) const {
  if (row < 1 || day < 1 || day > m_days || at(row, day) >= m_masks.size()) return 0;
  return m_masks[at(row, day)];
}

// Later edits are found by comparing with this copy, so taking it after an edit would make the
// edit look like loaded text.
void StoredUnavail::keepShown(const grid::Grid& g) {
  for (int r = 1; r < g.rows() && at(r, 1) < m_shown.size(); ++r)
    for (int d = 1; d <= m_days && d + 1 < g.cols(); ++d) m_shown[at(r, d)] = g.text(r, d + 1);
}

// A cell showing 混 holds several shifts that its text does not name. While the text is the same as
// when loaded the stored mask is returned; only changed text is read anew. Outside the kept range
// the text decides as well.
int32_t StoredUnavail::cellMask(const grid::Grid& g, int row, int day, bool flagMode) const {
  const bool kept = row >= 1 && day >= 1 && day <= m_days && at(row, day) < m_shown.size() &&
                    g.text(row, day + 1) == m_shown[at(row, day)];
  return kept ? m_masks[at(row, day)] : CellNoMask(g, row, day + 1, flagMode);
}

// Three answers: no value if the member table could not be read, false if each id is a member
// after all, true if the warning was shown. The set comes by value because ids found in the table
// are struck from it.
std::optional<bool> TellRowsOfNoMember(std::set<int32_t> unlisted, const QString& warning) {
  if (unlisted.empty()) return false;
  const common::ReadWatch read;
  if (db::RsOpen(QStringLiteral("SELECT ID FROM T_名簿"), -1, {}, -1) != 0) return std::nullopt;
  for (db::Recordset& rs = db::Rs(); !rs.Eof(); rs.MoveNext())
    unlisted.erase(rs.value(QStringLiteral("ID")).toLong());
  db::RsClose();
  // Asked before the rest is judged: after a broken read, ids of real members could still be in
  // the set and would raise a false warning.
  if (read.failed()) return std::nullopt;
  if (unlisted.empty()) return false;
  ui::services().msgBox(warning, ui::vbOKOnly | ui::vbSystemModal, shell::state().AppTitle);
  return true;
}

bool DeleteRowsOfNoMember(db::Connection& cn, const QString& table) {
  return cn.Execute(QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS "
                                   "(SELECT * FROM T_名簿 WHERE T_名簿.ID = %1.Id)")
                        .arg(table));
}

// No value means the read failed and the grid must not be taken for the stored data. Otherwise the
// answer is that of TellRowsOfNoMember: true if rows of unknown members were found and reported.
std::optional<bool> LoadUnavailable(grid::Grid& g, bool flagMode, StoredUnavail& stored) {
  const model::PeriodState& p = period();
  const common::ReadWatch read;
  const bool byNo = db::IsFlagNoBase();
  const model::ConditionDayIndex days =
      model::GetConditionDayIndex(keys::T_PrimeData::条件開始曜日_不可);
  // Opened before the grid is cleared, so a query that fails to open leaves the cells as they
  // were.
  if (db::RsOpen(QStringLiteral("select * from Q_不可"), -1, {}, -1) != 0) return std::nullopt;
  g.setRedraw(false);
  for (int r = 1; r < g.rows(); ++r)
    for (int c = kFirstDayCol; c < g.cols(); ++c) {
      g.setText(r, c, QString());
      paint(g, r, c, common::FlagColor(0));
    }
  stored.reset(g);
  bool mixedShown = false;
  std::set<int32_t> unlisted;
  db::Recordset& rs = db::Rs();
  for (; !rs.Eof(); rs.MoveNext()) {
    const int32_t id = rs.value(QStringLiteral("Id")).toLong();
    const int m = common::GetMemberRowFromId(id);
    if (m < 1 || m >= g.rows()) {
      // Read on: the save keeps the rows of members not on the list.
      unlisted.insert(id);
      continue;
    }
    const int d = days.StoredIndexToDay(rs.value(QStringLiteral("日付")).toLong());
    // Rows whose index falls outside this period are not shown and leave no mask.
    if (d < 1 || d > p.Day_Cnt) continue;
    const int32_t mask = rs.value(QStringLiteral("勤務")).toLong();
    const int c = d + 1;
    // Kept by shift number whichever way the database counts, so flag mode can show it directly.
    // The abbreviation below is made from the raw mask, together with its own numbering.
    stored.setMask(m, d, RowMaskToNoMask(mask, byNo));
    if (flagMode) {
      g.setAlign(m, c, grid::RightBottom);
      g.setText(m, c, QString::number(stored.mask(m, d)));
      continue;
    }
    g.setAlign(m, c, grid::CenterBottom);
    const QString abbr = common::FlagBitToAbbr(mask, byNo);
    g.setText(m, c, abbr);
    // The warning comes once in a load, however many mixed cells there are.
    if (abbr == QStringLiteral("混") && !mixedShown) {
      mixedShown = true;
      ui::services().msgBox(kMixedWarning, ui::vbOKOnly | ui::vbSystemModal,
                            QStringLiteral("勤務混在"));
    }
  }
  db::RsClose();
  g.setRow(0);
  g.setCol(0);
  NormalizeCells(g, flagMode, true);
  g.setRedraw(true);
  // A walk broken off shows only a part of the unavailable shifts.
  if (read.failed()) return std::nullopt;
  return TellRowsOfNoMember(std::move(unlisted), kUnknownMember);
}

namespace {

// The masks of `noMask` (by member row and day) in place of the listed
// members' rows of the period's indexes; what kept them out, told to nobody.
std::optional<db::Error> writeUnavailable(const grid::Grid& g,
                                          const std::function<int32_t(int, int)>& noMask) {
  model::PeriodState& p = period();
  // Without listed members nothing is written, and that counts as success.
  if (p.Member_Cnt2 == 0) return std::nullopt;
  const bool byNo = db::IsFlagNoBase();
  const model::ConditionDayIndex days =
      model::GetConditionDayIndex(keys::T_PrimeData::条件開始曜日_不可);
  const int first = days.DayToStoredIndex(1), last = days.DayToStoredIndex(p.Day_Cnt);
  // The old rows are deleted and new ones inserted in a single transaction, so breaking off with
  // false on an error does not leave a member with half of the days.
  const std::optional<db::Error> failed = WriteInTransaction([&] {
    db::Connection& cn = db::Cn();
    // Stored along with the rows, because loading turns their indexes into days by this same
    // setting. With fixed set, only the indexes from first to last are replaced below; without it
    // all of the member's rows go.
    if (days.fixed && !db::SetDt(keys::T_PrimeData::条件開始曜日_不可, days.w).isEmpty())
      return false;
    for (int m = 1; m <= p.Member_Cnt2 && m < g.rows(); ++m) {
      const int id = common::GetMemberIdFromRow(m);
      // Only the listed members' rows: the others stay as they were.
      const bool deleted =
          days.fixed
              ? cn.Execute(QStringLiteral(
                               "DELETE FROM T_Work_不可 WHERE Id = ? AND 日付 >= ? AND 日付 <= ?"),
                           {id, first, last})
              : cn.Execute(QStringLiteral("DELETE FROM T_Work_不可 WHERE Id = ?"), {id});
      if (!deleted) return false;
      for (int d = 1; d <= p.Day_Cnt; ++d) {
        // Turns the mask back into row bits only if the database counts by row.
        const int32_t mask = common::ConvMaskNoToRow(noMask(m, d), !byNo);
        // A day without unavailable shifts gets no row; loading shows a missing row as an empty
        // cell.
        if (mask <= 0) continue;
        if (!cn.Execute(QStringLiteral("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (?, ?, ?)"),
                        {id, days.DayToStoredIndex(d), mask}))
          return false;
      }
    }
    // What the warning at loading asks to be made again.
    if (!DeleteRowsOfNoMember(cn, QStringLiteral("T_Work_不可"))) return false;
    if (!db::SetDt(keys::T_基本設定::不可_NUM_FLAG, 1).isEmpty()) return false;
    db::WriteUpdateHistory(QStringLiteral("from Q_不可"));
    return true;
  });
  // Set in memory only after the write succeeded, so it does not run ahead of the flag stored
  // above.
  if (!failed) p.FukaNumFlag = 1;
  return failed;
}

}  // namespace

// Stores what the grid says, with the loaded mask for cells whose text did not change. Gives 0 on
// success; otherwise the error is shown and its result returned.
int SaveUnavailable(const grid::Grid& g, bool flagMode, const StoredUnavail& stored) {
  const std::optional<db::Error> failed =
      writeUnavailable(g, [&](int m, int d) { return stored.cellMask(g, m, d, flagMode); });
  return failed ? ShowStoreError(*failed) : 0;
}

// Writes the loaded masks and ignores edits in the grid, using the day indexes and numbering in
// force at the time of the call. The error comes back as text, empty on success, and is not shown
// here; a failure without a database error gets a general text.
QString RekeyUnavailable(const grid::Grid& g, const StoredUnavail& stored) {
  const std::optional<db::Error> failed =
      writeUnavailable(g, [&](int m, int d) { return stored.mask(m, d); });
  if (!failed) return QString();
  return failed->ok() ? QStringLiteral("書き込めませんでした") : failed->text();
}

// Counts and paints the cells where a reserved shift is also marked unavailable. With a cell mask
// of 6, a reserved shift 2 (bit value 2) is a conflict and shift 1 is not. No value means the
// reservations could not be read.
std::optional<int> CheckReserveOverlap(grid::Grid& g, bool flagMode) {
  const model::PeriodState& p = period();
  const common::ReadWatch read;
  const model::ConditionDayIndex days =
      model::GetConditionDayIndex(keys::T_PrimeData::条件開始曜日_予約);
  struct Entry {
    int m, d, s;
  };
  // Collected first and compared later, so a read that breaks off ends the check before any cell
  // is painted.
  std::vector<Entry> entries;
  if (db::RsOpen(QStringLiteral("select * from Q_予約 where 勤務>0"), -1, {}, -1) != 0)
    return std::nullopt;
  for (db::Recordset& rs = db::Rs(); !rs.Eof(); rs.MoveNext()) {
    const int s = rs.value(QStringLiteral("勤務")).toLong();
    if (s == 200) continue;
    const int d = days.StoredIndexToDay(rs.value(QStringLiteral("日付")).toLong());
    if (d < 1 || d > p.Day_Cnt) continue;
    entries.push_back({common::GetMemberRowFromId(rs.value(QStringLiteral("Id")).toLong()), d, s});
  }
  db::RsClose();
  if (read.failed()) return std::nullopt;
  int conflicts = 0;
  for (const Entry& e : entries) {
    if (e.m < 1 || e.m >= g.rows() || e.d + 1 >= g.cols()) continue;
    // A reserved 999 (any shift) has no bit and so no conflict.
    const int32_t bit = common::GetBitValue(e.s);
    // Reserved rest shifts do not count, even if their bit is set in the cell.
    if ((CellNoMask(g, e.m, e.d + 1, flagMode) & bit) == 0 || common::IsRestShift(e.s)) continue;
    ++conflicts;
    // Colours from an earlier check are not taken off here; RecolorDayCells paints cells by their
    // text again.
    paint(g, e.m, e.d + 1, kConflictColorNo);
  }
  g.touch();
  return conflicts;
}

// An empty text means checked without overlap; a check that could not be made has a text of its
// own.
QString OverlapText(std::optional<int> conflicts) {
  if (!conflicts) return QStringLiteral("予約勤務との重複を確かめられませんでした");
  return *conflicts > 0 ? QStringLiteral("予約勤務と ") + QString::number(*conflicts) +
                              QStringLiteral("個の重複有り！")
                        : QString();
}

// The background colour is the only record of a mark, so repainting a cell in another colour also
// unmarks it.
bool IsMarked(const grid::Grid& g, int r, int c) { return g.backColor(r, c) == kMarkedCellColor; }

// Works on the grid's current cell, which callers must set first. Gives false only when the number
// in flag mode does not fit 32 bits; the user is told and the cell emptied.
bool SetSelectColor(grid::Grid& g, bool flagMode, bool marked) {
  const int r = g.row(), c = g.col();
  if (marked) {
    g.setBackColor(r, c, kMarkedCellColor);
    g.setForeColor(r, c, kMarkedTextColor);
    return true;
  }
  if (!flagMode) {
    paint(g, r, c, common::GetAbbrColorNo(g.text(r, c)));
    return true;
  }
  const QString text = g.text(r, c);
  const int64_t v = wholeValue(text);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    ui::services().msgBox(QStringLiteral("6 オーバーフローしました。\r\n\r\n") + text +
                              QStringLiteral("\r\n\r\n再入力して下さい！"),
                          ui::vbOKOnly, QStringLiteral("SetSelectColor"));
    g.setText(r, c, QString());
    paint(g, r, c, kEmptyColorNo);
    return false;
  }
  // Writes the number back in plain form, with 0 shown as an empty cell.
  g.setText(r, c, v == 0 ? QString() : QString::number(v));
  const int colorNo = common::FlagColor(static_cast<int32_t>(v));
  g.setBackColor(r, c, common::ColorNoToRGB(colorNo));
  g.setForeColor(r, c, common::ColorNoToRGB(common::GetComplementColorNo(colorNo)));
  return true;
}

// Moves the current cell over the whole grid because SetSelectColor works there, then puts
// position and selection back. Since it passes marked as false, all marks in the day cells are
// lost.
void RecolorDayCells(grid::Grid& g, bool flagMode) {
  const int row = g.row(), col = g.col(), rowSel = g.rowSel(), colSel = g.colSel();
  for (int r = 1; r < g.rows(); ++r)
    for (int c = kFirstDayCol; c < g.cols(); ++c) {
      g.setRow(r);
      g.setCol(c);
      SetSelectColor(g, flagMode, false);
    }
  g.setRow(row);
  g.setCol(col);
  g.setRowSel(rowSel);
  g.setColSel(colSel);
  g.touch();
}

// Repaints the selection, or all day cells if whole is set, without changing any text. The lower
// bounds keep headers and the permit column out even when the selection covers them.
void NormalizeCells(grid::Grid& g, bool flagMode, bool whole) {
  const Block b = whole ? Block{1, g.rows() - 1, kFirstDayCol, g.cols() - 1} : selection(g);
  const bool byNo = db::IsFlagNoBase();
  for (int r = std::max(1, b.r0); r <= b.r1; ++r)
    for (int c = std::max(kFirstDayCol, b.c0); c <= b.c1; ++c) {
      const QString& text = g.text(r, c);
      if (text.isEmpty() || flagMode) {
        g.setBackColor(r, c, 0xFFFFFF);
        g.setForeColor(r, c, 0);
        continue;
      }
      paint(g, r, c, common::FlagColor(common::AbbrToFlagBit(text, byNo)));
    }
  // Parks the current cell in the header corner, so no day cell is left as the current one.
  if (whole) {
    g.setRow(0);
    g.setCol(0);
  }
  g.touch();
}

// Removes the text only; the colour stays, so the cells still count as marked.
void ClearMarkedCells(grid::Grid& g, int firstDayCol) {
  for (int r = 1; r < g.rows(); ++r)
    for (int c = firstDayCol; c < g.cols(); ++c)
      if (IsMarked(g, r, c)) g.setText(r, c, QString());
}

// Makes all shifts but one unavailable on each day of the selected rows, whichever columns are
// selected. With a largest number of 5 and shift 2 the mask is 31 - 2 = 29. shiftNo must lie
// between 1 and the largest number, or the subtraction yields no such mask. Unused numbers in
// between get their bits too.
void FillPermittedShift(grid::Grid& g, int shiftNo) {
  const int m = largestShiftNo();
  // In 64 bits because 1 << 31 does not fit a signed 32-bit number.
  const int64_t all = (int64_t{1} << m) - 1;
  const QString text = QString::number(all - (int64_t{1} << (shiftNo - 1)));
  const Block b = selection(g);
  for (int r = std::max(1, b.r0); r <= b.r1; ++r)
    for (int c = kFirstDayCol; c < g.cols(); ++c) {
      g.setText(r, c, text);
      g.setBackColor(r, c, common::ColorNoToRGB(kEmptyColorNo));
      g.setForeColor(r, c, common::ColorNoToRGB(1));
    }
  g.touch();
}

// The result tells whether the key was used here, and edited whether cells changed: Enter gives
// true without an edit.
bool UnavailKeyDown(grid::Grid& g, TypedCell& typed, bool flagMode, int key, bool* edited) {
  *edited = false;
  if (g.rows() < 2 || g.cols() < 2) return false;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter goes down the column, from the last row to the top of the next column, and from the
    // last cell back to the permit column.
    if (g.row() < g.rows() - 1) {
      g.setRow(g.row() + 1);
    } else if (g.col() < g.cols() - 1) {
      g.setRow(1);
      g.setCol(g.col() + 1);
    } else {
      g.setRow(1);
      g.setCol(kPermitCol);
    }
    // Draws the selection in to the new cell, so the next key does not act on the old block.
    g.setRowSel(g.row());
    g.setColSel(g.col());
    return true;
  }
  if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
    const Block b = selection(g);
    const bool permit = g.col() == kPermitCol && flagMode;
    for (int r = b.r0; r <= b.r1; ++r)
      for (int c = b.c0; c <= b.c1; ++c) {
        g.setText(r, c, QString());
        g.setBackColor(r, c, permit ? kPermitBackColor : 0);
      }
    // Marked cells are emptied along with the selection, even when they lie outside it.
    ClearMarkedCells(g);
    // The permit column stands for the whole row, so deleting there empties all days of the
    // selected rows, the reverse of FillPermittedShift.
    if (permit)
      for (int r = std::max(1, b.r0); r <= b.r1; ++r)
        for (int c = kFirstDayCol; c < g.cols(); ++c) g.setText(r, c, QString());
    *edited = true;
    return true;
  }
  // Digits are taken only in flag mode and in day columns; elsewhere the caller gets false and
  // edited stays unset.
  if (key >= Qt::Key_0 && key <= Qt::Key_9 && flagMode && g.col() >= kFirstDayCol) {
    typed.type(g, QChar(u'0' + (key - Qt::Key_0)));
    *edited = true;
    return true;
  }
  return false;
}

// Shrinks the font as the content grows. In flag mode 999 gets 10, 1000 gets 7.5 and 10000 gets 6;
// an abbreviation goes by its length in bytes, not characters, with 10 up to 3 bytes and 6 from 6
// bytes on.
float CellFontSize(const QString& value, const QString& mode) {
  if (mode == kModeフラグ) {
    const double n = common::typedNumber(value);
    return n >= 10000 ? 6.0f : n >= 1000 ? 7.5f : 10.0f;
  }
  const long b = common::ByteLen(value);
  return b <= 3 ? 10.0f : b == 4 ? 8.0f : b == 5 ? 7.0f : 6.0f;
}

}  // namespace conditions
