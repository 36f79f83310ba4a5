/*
 * Carries roster content between the sheet grid, the shared period state and a text snapshot in
 * the shell state, and marks cells with pictures or inverted colours. Across a rebuild of the grid
 * the snapshot is taken before and put back after, rows being matched by their ID text. Renaming
 * changes the IDs in the grid and not in the snapshot, so it has to come before the snapshot is
 * taken. Reservations live in two arrays: ReserveTableOrg holds them as stored, ReserveTable holds
 * what is still held on the roster.
 */
#include "model/roster_marks.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <set>
#include <utility>

#include "common/color_no.h"
#include "common/command_reads.h"
#include "common/grid_routines.h"
#include "common/log_files.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/waits.h"
#include "db/settings_store.h"
#include "model/condition_loaders.h"
#include "model/fixed_rest.h"
#include "model/grid_bridge.h"
#include "model/period_loader.h"
#include "model/period_store.h"
#include "model/sheet_grids.h"
#include "model/tally_grids.h"

namespace model {

namespace {

constexpr int kFramePixels = 3;

// The grid's drawing is off while it lives and on again however it ends.
class DrawingOff {
 public:
  // The current cell is remembered here and put back before drawing resumes. Drawing ends switched
  // on even if it was off before, so one guard inside another would switch it on early.
  explicit DrawingOff(grid::Grid& g) : m_g(g), m_row(g.row()), m_col(g.col()) {
    g.setRedraw(false);
  }
  ~DrawingOff() {
    m_g.setRow(m_row);
    m_g.setCol(m_col);
    m_g.setRedraw(true);
  }

 private:
  grid::Grid& m_g;
  int m_row, m_col;
};

// Clamped to 1 .. &HFFFFFE so that black and white come back alike.
long invert(long color) {
  // Black 0 goes in as 1 and white 0xFFFFFF as 0xFFFFFE, which are each other's complement in 24
  // bits; a negative value goes in as 1 too.
  return common::InvertRGB(static_cast<int32_t>(std::clamp(color, 1L, 0xFFFFFEL)));
}

void invertCell(grid::Grid& g, int r, int c) {
  if (g.text(r, c).isEmpty()) return;
  g.setBackColor(r, c, invert(g.backColor(r, c)));
  g.setForeColor(r, c, invert(g.foreColor(r, c)));
}

}  // namespace

void SnapshotSheetText() {
  const grid::Grid& g = sheets().flxSheet;
  auto& snap = shell::state().SheetTextSnapshot;
  // One row and one column more than the grid has. The spare row stays empty, so a rebuilt row
  // without an ID text finds a match there at the latest and is not taken for a new member.
  snap.assign(static_cast<size_t>(g.rows()) + 1,
              std::vector<shell::ShellState::SheetCell>(static_cast<size_t>(g.cols()) + 1));
  for (int r = 0; r < g.rows(); ++r)
    for (int c = 0; c < g.cols(); ++c) snap[r][c] = {g.text(r, c), g.shiftNo(r, c)};
}

void RestoreSheetText() {
  grid::Grid& g = sheets().flxSheet;
  const auto& snap = shell::state().SheetTextSnapshot;
  const PeriodState& p = period();
  std::set<int> comingIn;
  for (int i = g.fixedRows(); i < g.rows(); ++i) {
    // The first row with the same ID text wins. The min keeps the start of the search within an
    // empty snapshot, where no row is found and the grid's rows take the other branch.
    const auto found =
        std::find_if(snap.begin() + std::min<size_t>(g.fixedRows(), snap.size()), snap.end(),
                     [&](const auto& row) { return !row.empty() && row[0].text == g.text(i, 0); });
    if (found != snap.end()) {
      // A cell keeps the number it stood for, a deleted type's too.
      for (int c = g.fixedCols(); c < g.cols() && c < static_cast<int>(found->size()); ++c)
        g.setTextAndShift(i, c, (*found)[c].text, (*found)[c].shiftNo);
    } else {
      if (const int member = common::GetMemberRowFromId(g.text(i, 0).toInt()); member > 0)
        comingIn.insert(member);
      // The rest mark goes in first, so that a day without a stored shift still shows something
      // once the stored days are read below.
      for (int c = g.fixedCols(); c < g.fixedCols() + p.Day_Cnt && c < g.cols(); ++c)
        g.setText(i, c, p.RestMark);
    }
  }
  // A member new to the grid (one taken back in after 除外) shows the days
  // stored for the period.
  if (!comingIn.empty()) {
    const auto [first, last] = StoredPeriodDays();
    const StoredDays read =
        ReadStoredRows(first, last, [&comingIn](int row) { return comingIn.contains(row); });
    if (const std::shared_ptr<const StoredDaysRead>& known = sheets().daysRead) {
      // The shared record is const, so a copy is changed and then put in its place; whoever still
      // holds the old pointer sees the old days.
      auto merged = std::make_shared<StoredDaysRead>(*known);
      for (const int m : comingIn) {
        const long id = read.ids[m - 1];
        const int at = StoredDaysRow(merged->days, m, id);
        // A negative index means that the record has no row for the member yet. IDs and shifts are
        // then appended together, since both lists are read by the same index.
        if (at >= 0) {
          merged->days.shifts[at] = read.shifts[m - 1];
        } else {
          merged->days.ids.push_back(id);
          merged->days.shifts.push_back(read.shifts[m - 1]);
        }
      }
      sheets().daysRead = std::move(merged);
    }
  }
  g.touch();
}

void RenameRosterRow(long id, long newId) {
  RenameRosterRows({{static_cast<int32_t>(id), static_cast<int32_t>(newId)}});
}

void RenameRosterRows(const common::NumberMoves& moves) {
  // All at once, so that two members who swap IDs keep their own rows.
  const auto renamed = [&moves](long id) -> long {
    // Each ID is looked up once by its old value: with 5 to 7 and 7 to 5, a row reading 5 becomes
    // 7 and is not turned back.
    const auto it = moves.find(static_cast<int32_t>(id));
    return it == moves.end() ? id : std::max<int32_t>(it->second, 0);
  };
  grid::Grid& g = sheets().flxSheet;
  for (int r = g.fixedRows(); r < g.rows(); ++r) {
    const QString text = g.text(r, 0);
    bool number = false;
    const long id = text.toLong(&number);
    // A row with an empty or non-numeric ID text names no member and is left alone, as is an ID
    // that does not move.
    if (!number || !moves.count(static_cast<int32_t>(id))) continue;
    const long now = renamed(id);
    g.setText(r, 0, now != 0 ? QString::number(now) : QString());
  }
  std::vector<long>& reserved = period().ReservedFor.memberIds;
  std::transform(reserved.begin(), reserved.end(), reserved.begin(), renamed);
  // So do the days read from the file as the member's.
  if (const std::shared_ptr<const StoredDaysRead>& known = sheets().daysRead) {
    auto days = std::make_shared<StoredDaysRead>(*known);
    std::transform(days->days.ids.begin(), days->days.ids.end(), days->days.ids.begin(), renamed);
    sheets().daysRead = std::move(days);
  }
}

void ForgetRosterRows() {
  grid::Grid& g = sheets().flxSheet;
  for (int r = g.fixedRows(); r < g.rows(); ++r) g.setText(r, 0, QString());
  std::vector<long>& reserved = period().ReservedFor.memberIds;
  std::fill(reserved.begin(), reserved.end(), 0);
}

void RestoreSheetTextAndRead() {
  // The order matters: the texts must stand in the grid before ReadTimeTable takes the roster from
  // it, and the tallies need that roster.
  RestoreSheetText();
  int last = period().Day_Cnt;
  ReadTimeTable(1, last, false);
  集計総更新(false);
  勤務色設定();
}

void ShowStoredReservations() {
  PeriodState& p = period();
  // The loop below compares old and new reservations at the same row number, so the arrays in
  // memory must follow the present member order by then.
  KeepReservationsWithMembers();
  MemberDayArray stored;
  ReadReservations(stored);
  MemberDayArray held = stored;
  grid::Grid& g = sheets().flxSheet;
  // The days before the creation's start day are the month's stored ones,
  // which a creation keeps: reservations reach the roster from it on.
  const int firstDay = CreationStartDayIdx();
  bool changed = false;
  {
    DrawingOff frozen(g);
    for (int m = 1; m <= p.Member_Cnt && m <= kMaxMember; ++m)
      for (int d = 1; d <= p.Day_Cnt && d <= kMaxDay; ++d) {
        const int32_t was = p.ReserveTableOrg.get(m, d), now = std::max(0, stored(m, d));
        // An unchanged reservation keeps its present hold and not the stored one: if shift 5 was
        // and is reserved but its hold was released to 0, it stays 0.
        if (was == now || d < firstDay) {
          held(m, d) = p.ReserveTable.get(m, d);
          continue;
        }
        // Here `held` already carries the stored value, so the old hold goes although the cell
        // keeps its text and its number in Time_Table.
        if (now == 0 && GetSheetText(m, d).toString() != common::GetShiftAbbr(was)) continue;
        // The sums still count what the cell held.
        if (p.Time_Table[m][d] != now) p.SumsStale = true;
        p.Time_Table[m][d] = now;
        const int row = g.fixedRows() + m - 1, col = g.fixedCols() + d - 1;
        if (row >= g.rows() || col >= g.cols()) continue;
        const QString text = now > 0 ? common::GetShiftAbbr(now) : QString();
        SetSheetText(m, d, text, false, now);
        common::PaintCellByText(text, row, col, g);
        changed = true;
      }
  }
  // Both arrays are replaced after the loop, because it still reads the old ones for each cell.
  p.ReserveTable = std::move(held);
  p.ReserveTableOrg = std::move(stored);
  p.ReservedFor = CurrentPeriodKey();
  if (changed) MarkRosterUnsaved();
}

void ReleaseHoldsNotShown() {
  PeriodState& p = period();
  // The array's own bounds limit the loops too, so an array without rows is passed over.
  // ReserveTableOrg is not touched, so a released cell is still framed by the highlight.
  for (int m = 1; m <= p.Member_Cnt && m <= p.ReserveTable.ubound1(); ++m)
    for (int d = 1; d <= p.Day_Cnt && d <= p.ReserveTable.ubound2(); ++d)
      if (const int32_t held = p.ReserveTable(m, d); held != 0 && GetSheetShift(m, d) != held)
        p.ReserveTable(m, d) = 0;
}

void 予約勤務強調表示(grid::Grid& g, int frameColorNo) {
  const PeriodState& p = period();
  if (p.ReserveTableOrg.ubound1() < 0) return;
  try {
    common::GridClearPictures(g);
    // Created inside the try block, so an exception ends it before the handler runs and the
    // message box opens with drawing on again.
    DrawingOff frozen(g);
    if (frameColorNo <= 0) return;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d) {
        const int32_t s = p.ReserveTableOrg.get(m, d);
        if (s == 0) continue;
        const int colorNo = common::GetShiftColorNo(s);
        common::DrawCellPictureAt(g, g.fixedRows() + m - 1, g.fixedCols() + d - 1,
                                  common::ColorNoToRGB(colorNo),
                                  common::ColorNoToRGB(common::GetComplementColorNo(colorNo)),
                                  common::ColorNoToRGB(frameColorNo), kFramePixels);
      }
  } catch (const std::exception& e) {
    const QString text = QString::fromUtf8(e.what()) + QStringLiteral("\r\n\r\n予約勤務強調表示");
    common::WriteLogQuiet(text);
    ui::services().msgBox(text, ui::vbOKOnly, QStringLiteral("予約勤務強調表示"));
  }
}

void SetDispMode(int, bool) {}

void InvertHeaderCells(grid::Grid& g, int row, int col, int flags) {
  DrawingOff frozen(g);
  // Flags 3 marks both headers. A row or column past the end of the grid is skipped, so a position
  // kept from a larger grid does no harm here.
  if (row < g.rows() && (flags & 1)) invertCell(g, row, g.colWidth(0) == 0 ? 1 : 0);
  if (col < g.cols() && (flags & 2)) invertCell(g, 0, col);
  g.touch();
}

void FlashCell(grid::Grid& g, int row, int col, int times, int pauseMs) {
  // Drawing must be on for the blinking to be seen; the caller's own state comes back at the end,
  // unlike with DrawingOff.
  const bool drawing = g.redraw();
  g.setRedraw(true);
  g.setRow(g.fixedRows() + row - 1);
  g.setCol(g.fixedCols() + col - 1);
  // Each pass inverts once, so an even count leaves the colours as they were and an odd one leaves
  // the cell inverted.
  for (int i = 0; i < times; ++i) {
    invertCell(g, g.row(), g.col());
    g.touch();
    common::WaitMs(pauseMs);
  }
  g.setRedraw(drawing);
}

void 予約勤務強調表示() {
  // A setting that holds Null counts as 0, which removes the frames and draws none.
  予約勤務強調表示(sheets().flxSheet,
                   common::NullToZero(db::GetDt(db::keys::T_基本設定::予約罫線色)));
}

void FlashCellPair(grid::Grid& g, int rowA, int rowB, int col, int rounds, int pauseMs) {
  // Two inversions restore a cell before the other one starts. With 3 rounds and a pause of 100 ms
  // there are 12 waits, about 1.2 seconds in which the caller is held up.
  for (int i = 0; i < rounds; ++i) {
    FlashCell(g, rowA, col, 2, pauseMs);
    FlashCell(g, rowB, col, 2, pauseMs);
  }
}

void SaveColWidths() {
  namespace k = db::keys::T_設定値;
  const grid::Grid& g = sheets().flxSheet;
  // The window's own layout: a width the file holds is not written again,
  // and one that cannot be written is logged.
  common::WriteOwnPlace(QStringLiteral("シフト表の列幅"), [&g] {
    // An empty text means success; the first width that fails ends the chain, and its error is the
    // one returned.
    QString error = db::SetDtIfChanged(k::列幅_ID, g.colWidth(0));
    if (error.isEmpty()) error = db::SetDtIfChanged(k::列幅_氏名, g.colWidth(1));
    if (error.isEmpty()) error = db::SetDtIfChanged(k::列幅_前勤務, g.colWidth(2));
    return error;
  });
}

void 稼働可能人数() {
  std::vector<vb::Variant> counts;
  CountFixedRestByDay(counts);
}

bool ChkTwoOnShift1(int day) {
  const PeriodState& p = period();
  int n = 0;
  // The rows are fixed at 1 to 5 whatever Member_Cnt is, and `day` is used as an index unchecked,
  // so the caller must keep it within the roster array.
  for (int m = 1; m <= 5; ++m) n += p.Time_Table[m][day] == 1;
  return n >= 2;
}

}  // namespace model
