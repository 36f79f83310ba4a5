/*
 * Moves reservations between the database, a clipboard table and a grid of members by days, and
 * colours the cells. The cell text is what counts: loading turns shift numbers into abbreviations,
 * while saving, the clash check and repainting work from the text again. Days are stored as
 * indexes that a ConditionDayIndex translates both ways. A save deletes the listed members' rows
 * and writes the grid in their place, so the grid must have been loaded completely first. Loading
 * and the clash check walk the shared recordset db::Rs() one after the other, each under its own
 * ReadWatch.
 */
#include "conditions/reserve_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "common/color_no.h"
#include "common/data_stamp.h"
#include "common/entered_text.h"
#include "common/grid_routines.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/shift_mask.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "conditions/shift_type_grid.h"
#include "conditions/unavail_grid.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/db_upkeep.h"
#include "db/recordset.h"
#include "db/settings_store.h"
#include "db/stored_rosters.h"
#include "model/condition_day_index.h"
#include "views/shift_flag_dialogs.h"

namespace conditions {

namespace {

using model::period;
namespace keys = db::keys;

constexpr int kFirstCol = 1;
constexpr long kMarkedTextColor = 0xFFFFFF;
constexpr int kClashColorNo = 12;
constexpr int kMaxPasteLines = 151;
constexpr int kMaxPasteDays = 31;

const QString kUnknownMember =
    QStringLiteral("予約情報が、名簿と一致していません。\r\nクリア後に再度作り直して下さい。");

// Back and text colour of a colour number, each at least 1.
void paint(grid::Grid& g, int r, int c, int colorNo) {
  g.setBackColor(r, c, std::max<long>(1, common::ColorNoToRGB(colorNo)));
  g.setForeColor(r, c,
                 std::max<long>(1, common::ColorNoToRGB(common::GetComplementColorNo(colorNo))));
}

// The member row of a clipboard ID; -1 when it names no member, 0 when it
// is no number. Any number fits: one too large names no member.
int pasteMemberRow(const QString& id) {
  double v = 0;
  if (!vb::parseNumber(id, &v)) return 0;
  // Fractions are rounded before the lookup: "12.4" looks for ID 12.
  v = std::nearbyint(v);
  // The negated test also catches NaN, and casting a double beyond int's range would be undefined.
  if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())) return -1;
  return common::GetMemberRowFromId(static_cast<int>(v));
}

}  // namespace

void SetUpReservedGrid(grid::Grid& g) {
  const UnavailLayout layout = ReadUnavailLayout();
  SetUpMemberDayGrid(g, std::nearbyint(layout.fontSize), layout.dayWidth, kFirstCol);
}

int ReadReserveBorderColor() { return common::NullToZero(db::GetDt(keys::T_基本設定::予約罫線色)); }

std::optional<bool> LoadReservedGrid(grid::Grid& g) {
  const model::PeriodState& p = period();
  // Started before the day index is read, so that a failure there counts as well as one in the
  // walk.
  const common::ReadWatch read;
  const model::ConditionDayIndex days =
      model::GetConditionDayIndex(keys::T_PrimeData::条件開始曜日_予約);
  if (db::RsOpen(QStringLiteral("select * from Q_予約"), -1, {}, -1) != 0) return std::nullopt;
  // Switched off only once the query is open; the early return above would otherwise leave it off.
  g.setRedraw(false);
  // A set, so that an ID with many rows is passed on once.
  std::set<int32_t> unlisted;
  for (db::Recordset& rs = db::Rs(); !rs.Eof(); rs.MoveNext()) {
    const int32_t id = rs.value(QStringLiteral("Id")).toLong();
    const int m = common::GetMemberRowFromId(id);
    if (m < 1 || m >= g.rows()) {
      // Read on: the save keeps the rows of members not on the list.
      unlisted.insert(id);
      continue;
    }
    // A row outside the period is not shown. With a fixed index the save leaves it stored, as it
    // deletes only between the indexes of the first and last day.
    const int d = days.StoredIndexToDay(rs.value(QStringLiteral("日付")).toLong());
    if (d < 1 || d > p.Day_Cnt) continue;
    const int s = rs.value(QStringLiteral("勤務")).toLong();
    g.setText(m, d, common::GetShiftAbbr(s));
    paint(g, m, d, common::GetShiftColorNo(s));
    g.setAlign(m, d, grid::CenterBottom);
  }
  db::RsClose();
  if (g.rows() > 1 && g.cols() > 1) {
    g.setRow(1);
    g.setCol(1);
  }
  g.setRedraw(true);
  // A walk broken off shows only a part of the reservations.
  if (read.failed()) return std::nullopt;
  return TellRowsOfNoMember(std::move(unlisted), kUnknownMember);
}

int SaveReservedGrid(const grid::Grid& g, int borderColorNo,
                     const std::function<void(int)>& progress) {
  const model::PeriodState& p = period();
  // Without members nothing is stored, the border colour included.
  if (p.Member_Cnt2 == 0) return 0;
  const model::ConditionDayIndex days =
      model::GetConditionDayIndex(keys::T_PrimeData::条件開始曜日_予約);
  const int first = days.DayToStoredIndex(1), last = days.DayToStoredIndex(p.Day_Cnt);
  const auto write = [&] {
    db::Connection& cn = db::Cn();
    // The anchor goes into the same transaction as the rows, because their indexes are counted
    // from it.
    if (days.fixed && !db::SetDt(keys::T_PrimeData::条件開始曜日_予約, days.w).isEmpty())
      return false;
    if (!db::SetDt(keys::T_基本設定::予約罫線色, borderColorNo).isEmpty()) return false;
    for (int m = 1; m <= p.Member_Cnt2 && m < g.rows(); ++m) {
      progress(m);
      // With a fixed index only the rows from `first` to `last` are deleted and the member's
      // others remain; without one, all rows of the member are replaced.
      const int id = common::GetMemberIdFromRow(m);
      // Only the listed members' rows: the others stay as they were.
      const bool deleted =
          days.fixed
              ? cn.Execute(QStringLiteral(
                               "DELETE FROM T_Work_予約 WHERE Id = ? AND 日付 >= ? AND 日付 <= ?"),
                           {id, first, last})
              : cn.Execute(QStringLiteral("DELETE FROM T_Work_予約 WHERE Id = ?"), {id});
      if (!deleted) return false;
      for (int d = 1; d <= p.Day_Cnt && d < g.cols(); ++d) {
        const int s = common::GetShiftNoFromAbbr(g.text(m, d));
        if (s <= 0) continue;
        if (!cn.Execute(QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (?, ?, ?)"),
                        {id, days.DayToStoredIndex(d), s}))
          return false;
      }
    }
    // What the warning at loading asks to be made again.
    if (!DeleteRowsOfNoMember(cn, QStringLiteral("T_Work_予約"))) return false;
    db::WriteUpdateHistory(QStringLiteral("T_Work_予約"));
    return true;
  };
  return StoreInTransaction(write, common::kReservationsChanged);
}

std::optional<int> CheckReservedClashes(grid::Grid& g) {
  const model::PeriodState& p = period();
  const common::ReadWatch read;
  // The unavailable shifts have an anchor of their own, so the reservations' index would put them
  // on wrong days.
  const model::ConditionDayIndex days =
      model::GetConditionDayIndex(keys::T_PrimeData::条件開始曜日_不可);
  const bool byNo = db::IsFlagNoBase();
  struct Entry {
    int m, d;
    int32_t mask;
  };
  // Collected first and applied after the failure check, so that a walk broken off paints nothing.
  std::vector<Entry> entries;
  if (db::RsOpen(QStringLiteral("select * from Q_不可 where 勤務>0"), -1, {}, -1) != 0)
    return std::nullopt;
  for (db::Recordset& rs = db::Rs(); !rs.Eof(); rs.MoveNext()) {
    const int d = days.StoredIndexToDay(rs.value(QStringLiteral("日付")).toLong());
    if (d < 1 || d > p.Day_Cnt) continue;
    // Brings the mask to bits by shift number, the form in which it is tested against GetBitValue
    // below.
    entries.push_back({common::GetMemberRowFromId(rs.value(QStringLiteral("Id")).toLong()), d,
                       RowMaskToNoMask(rs.value(QStringLiteral("勤務")).toLong(), byNo)});
  }
  db::RsClose();
  if (read.failed()) return std::nullopt;
  int clashes = 0;
  for (const Entry& e : entries) {
    if (e.m < 1 || e.m >= g.rows() || e.d >= g.cols()) continue;
    // "??" (200), "*" (999) and texts that are no shift type have no bit.
    const int s = common::GetShiftNoFromAbbr(g.text(e.m, e.d));
    if (s < 1 || s > 31) continue;
    if ((e.mask & common::GetBitValue(s)) == 0 || common::IsRestShift(s)) continue;
    ++clashes;
    // Hits are only added here; the colours of earlier ones go when RepaintReservedGrid runs.
    paint(g, e.m, e.d, kClashColorNo);
  }
  g.touch();
  return clashes;
}

QString ReservedClashText(std::optional<int> clashes) {
  // An unknown result gets its own words, so that it can't be taken for "no clash", which gives an
  // empty text.
  if (!clashes) return QStringLiteral("不可勤務との重複を確かめられませんでした");
  return *clashes > 0 ? QStringLiteral("不可勤務と ") + QString::number(*clashes) +
                            QStringLiteral(" 個の重複有り！")
                      : QString();
}

void PaintReservedCell(grid::Grid& g, bool marked) {
  const int r = g.row(), c = g.col();
  if (marked) {
    // A mark is nothing but these colours, so any repaint of the cell removes it.
    g.setBackColor(r, c, kMarkedCellColor);
    g.setForeColor(r, c, kMarkedTextColor);
  } else {
    paint(g, r, c, common::GetAbbrColorNo(g.text(r, c)));
  }
  g.touch();
}

void RepaintReservedGrid(grid::Grid& g) {
  // Starts past the header row and column. Clash colours are lost too, so a caller that wants them
  // must check again afterwards.
  for (int r = 1; r < g.rows(); ++r)
    for (int c = kFirstCol; c < g.cols(); ++c) paint(g, r, c, common::GetAbbrColorNo(g.text(r, c)));
  g.touch();
}

void DrawReservedBorders(grid::Grid& g, int borderColorNo) {
  // Drawing the pictures may move the current cell and the selection; all four values are put back
  // below.
  const int row = g.row(), col = g.col(), rowSel = g.rowSel(), colSel = g.colSel();
  common::GridDrawPictures(g, borderColorNo);
  g.setRow(row);
  g.setCol(col);
  g.setRowSel(rowSel);
  g.setColSel(colSel);
}

bool ReservedKeyDown(grid::Grid& g, int key) {
  if (g.rows() < 2 || g.cols() < 2) return false;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (g.row() < g.rows() - 1) {
      g.setRow(g.row() + 1);
    } else {
      // From the last row the cell goes to row 1 of the next column, and from the last column back
      // to column 1. With 5 rows, row 4 of column 2 leads to row 1 of column 3.
      g.setRow(1);
      g.setCol(g.col() < g.cols() - 1 ? g.col() + 1 : 1);
    }
    g.setRowSel(g.row());
    g.setColSel(g.col());
    return true;
  }
  if (key != Qt::Key_Delete) return false;
  // A selection can be made upwards or leftwards, so its ends are put in order first.
  const int r0 = std::min(g.row(), g.rowSel()), r1 = std::max(g.row(), g.rowSel());
  const int c0 = std::min(g.col(), g.colSel()), c1 = std::max(g.col(), g.colSel());
  for (int r = std::max(1, r0); r <= r1; ++r)
    for (int c = std::max(kFirstCol, c0); c <= c1; ++c) {
      g.setText(r, c, QString());
      g.setPicture(r, c, {});
    }
  // Must come before the repaint, which wipes the colours that show which cells are marked.
  ClearMarkedCells(g, kFirstCol);
  RepaintReservedGrid(g);
  return true;
}

std::vector<PasteLine> SplitPasteText(const QString& text) {
  std::vector<PasteLine> lines;
  const QList<QStringList> rows = common::tabRows(text);
  for (int k = 0; k < rows.size() && k < kMaxPasteLines; ++k) {
    PasteLine line;
    const QStringList& cells = rows[k];
    // Cell 0 and 31 days just fill the array of 32; further cells are dropped, and a short row
    // leaves the rest empty.
    for (int j = 0; j < cells.size() && j <= kMaxPasteDays; ++j) line[j] = cells[j];
    // Ends the whole reading: lines after this one are ignored even if they have an ID.
    if (line[0].isEmpty()) break;
    lines.push_back(line);
  }
  return lines;
}

QString CheckPasteLines(const std::vector<PasteLine>& lines) {
  QString errors;
  for (const PasteLine& line : lines) {
    QString r;
    const int m = pasteMemberRow(line[0]);
    if (m == 0) {
      r = QStringLiteral("１列目はID(数値)が必須です！");
    } else if (m < 0) {
      r = QStringLiteral("IDが存在しません！");
    } else {
      // All 31 cells are checked, also those past the period's end. Two bad cells XX and YY for ID
      // 12 give "12<TAB><TAB>XX<TAB>YY".
      for (int j = 1; j <= kMaxPasteDays; ++j)
        if (common::GetShiftNoFromAbbr(line[j]) == -1) r += u'\t' + line[j];
    }
    if (!r.isEmpty()) errors += line[0] + u'\t' + r + QStringLiteral("\r\n");
  }
  return errors;
}

void TransferPasteLines(grid::Grid& g, const std::vector<PasteLine>& lines) {
  const int dayCnt = period().Day_Cnt;
  g.setRedraw(false);
  // Members without a line are emptied too, so the pasted table replaces the whole grid.
  for (int r = g.fixedRows(); r < g.rows(); ++r)
    for (int c = g.fixedCols(); c < g.cols(); ++c) {
      g.setText(r, c, QString());
      paint(g, r, c, common::GetAbbrColorNo(QString()));
      g.setAlign(r, c, grid::CenterCenter);
    }
  for (int r = 1; r < g.rows(); ++r) {
    // Searched from the top for each grid row, so the first of two lines with the same ID wins.
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [r](const PasteLine& l) { return pasteMemberRow(l[0]) == r; });
    if (line == lines.end()) continue;
    // In a period of 28 days, cells 29 to 31 are left out. Border pictures are not drawn here; the
    // caller does that afterwards.
    for (int j = 1; j <= kMaxPasteDays && j <= dayCnt && j < g.cols(); ++j) {
      g.setText(r, j, (*line)[j]);
      paint(g, r, j, common::GetAbbrColorNo((*line)[j]));
    }
  }
  g.setRedraw(true);
}

}  // namespace conditions
