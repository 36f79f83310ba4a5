#include "model/prev_data_update.h"

#include <algorithm>
#include <set>
#include <utility>

#include "common/control_window.h"
#include "common/data_stamp.h"
#include "common/member_lookup.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "common/vb_format.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/db_recordsets.h"
#include "db/transaction.h"
#include "model/grid_bridge.h"
#include "model/holiday_work.h"
#include "model/member_rows.h"
#include "model/sheet_grids.h"
#include "model/sheet_headers.h"
#include "model/tally_grids.h"

namespace model {

namespace {

using Cell = std::pair<int, int>;  // grid row, column

QString shortDate(vb::Date d) {
  return QStringLiteral("%1/%2/%3").arg(vb::Year(d)).arg(vb::Month(d)).arg(vb::Day(d));
}

// "Id：yyyy/mm/dd : text" of a cell.
QString cellLine(const grid::Grid& past, const PrevPeriodSpan& span, Cell cell) {
  const auto [row, col] = cell;
  const vb::Date date{span.from.serial + col - past.fixedCols()};
  return QString::number(common::GetMemberIdFromRow(row - past.fixedRows() + 1)) +
         QStringLiteral("：") + vb::Format(date, QStringLiteral("yyyy/mm/dd")) +
         QStringLiteral(" : ") + past.text(row, col) + QStringLiteral("\r\n");
}

// The cells whose text is not the stored shift's: those the update writes.
std::vector<Cell> editedCells(const grid::Grid& past) {
  const PeriodState& p = period();
  const int members = std::min(past.rows() - past.fixedRows(), kMaxMember);
  const int n = past.cols() - past.fixedCols();
  std::vector<Cell> cells;
  for (int m = 1; m <= members; ++m)
    for (int j = 1; j <= n && n - j + 1 <= 31; ++j) {
      const Cell cell{past.fixedRows() + m - 1, past.fixedCols() + j - 1};
      if (past.text(cell.first, cell.second) != common::GetDspAbbr(p.PrevTimeTable[m][n - j + 1]))
        cells.push_back(cell);
    }
  return cells;
}

enum class Write { Done, Failed };

// The update that could not begin or be committed, told: nothing of it was
// written.
Write notWritten(const db::Error& why) {
  const QString notDone = QStringLiteral(
      "前期勤務を更新できませんでした。更新は取り消しました。保存済みの勤務は更新の前のままです"
      "（入力は表示に残っています）。");
  if (db::heldByReaders(why))
    common::TellHeldByReaders(notDone, QStringLiteral("更新エラー"));
  else
    ui::services().msgBox(notDone + QStringLiteral("\r\n\r\n") + why.text(),
                          ui::vbSystemModal | ui::vbExclamation, QStringLiteral("更新エラー"));
  return Write::Failed;
}

// Every stored row of the span whose cell shows another shift takes it, in
// one transaction; `written` gets the cells that have a row.
Write writeRows(const grid::Grid& past, const PrevPeriodSpan& span, std::set<Cell>& written) {
  if (db::CnOpen() != 0) return Write::Failed;
  db::Transaction tx(db::Cn());
  if (!tx.active()) return notWritten(db::Cn().error());
  db::Recordset rs;
  if (db::RsOpenObj(rs,
                    QStringLiteral("select * from T_勤務表 Where( ([日付]>=?) and ([日付]<=?) )"),
                    0, {}, 0, 0, {span.from, span.to}) != 0)
    return Write::Failed;
  for (; !rs.Eof(); rs.MoveNext()) {
    const int r = common::GetMemberRowFromId(static_cast<int>(rs.value("ID").toLong()));
    if (r < 1) continue;  // a member no longer listed has no cell
    const int row = past.fixedRows() + r - 1;
    const int col =
        past.fixedCols() + static_cast<int>(rs.value("日付").toDate().serial - span.from.serial);
    if (row >= past.rows() || col < past.fixedCols() || col >= past.cols()) continue;
    written.insert({row, col});
    const int32_t shift = common::GetShiftNoFromAbbr(past.text(row, col));
    if (shift == rs.value("勤務No").toLong()) continue;
    if (!rs.setValue(QStringLiteral("勤務No"), shift) || !rs.Update()) {
      const QString error = rs.error().text();
      db::RsCloseObj(rs);
      // Nothing of the update stays while the box waits.
      tx.rollback();
      ui::services().msgBox(error, ui::vbSystemModal | ui::vbExclamation,
                            QStringLiteral("更新エラー"));
      return Write::Failed;
    }
  }
  db::RsCloseObj(rs);
  return tx.commit() ? Write::Done : notWritten(db::Cn().error());
}

// The previous period, the roster and its tallies read again after a write.
void readBack(grid::Grid& past) {
  const int left = past.leftCol();
  FillPreviousPeriod(true);
  past.setLeftCol(left);
  int last = period().Day_Cnt;
  ReadTimeTable(1, last, false);
  集計総更新(false);
  PaintPreviousShiftColumn();
}

// Whether the grid still shows the period loaded now, and its rows the
// members loaded now: its rows and columns name the members' stored days
// only then (told, when not).
bool filledForNow() {
  const PrevPeriodFill& fill = *sheets().past10Fill;
  const PeriodKey now = CurrentPeriodKey();
  if (fill.periodStart != vb::DateSerial(now.year, now.month, now.startDay).serial) {
    ui::services().msgBox(
        QStringLiteral("前期勤務を表示した後に、ほかの画面で表示中の月が変わりました。\r\n\r\n"
                       "何も書き込んでいません。入力は表示に残っています。シフト表を読み直して"
                       "から入力し直してください。"),
        ui::vbOKOnly | ui::vbExclamation, QStringLiteral("更新できません"));
    return false;
  }
  if (fill.memberIds.empty()) return true;
  const std::optional<std::vector<long>> ids = MemberIdsNow(fill.memberIds, fill.read);
  if (ids && RowsAreLoadedMembers(*ids)) return true;
  TellRowsNotMembers(QStringLiteral("前期勤務"),
                     QStringLiteral("何も書き込んでいません。入力は表示に残っています。名簿設定を"
                                    "閉じると前期勤務が名簿に合わせて作り直されます。その後で"
                                    "★更新してください。"),
                     QStringLiteral("更新できません"));
  return false;
}

PrevDataUpdate confirmAndWrite(grid::Grid& past, const PrevPeriodSpan& span) {
  ui::UiServices& ui = ui::services();
  if (!filledForNow()) return PrevDataUpdate::Refused;
  const QString diff = GetPrvDataDiff(past);
  if (diff.isEmpty()) {
    ui.msgBox(QStringLiteral("更新はありません。"), ui::vbOKOnly, QStringLiteral("更新結果"));
    return PrevDataUpdate::NoChange;
  }
  const std::vector<Cell> edited = editedCells(past);
  QString unknown;
  for (const Cell& cell : edited)
    if (common::GetShiftNoFromAbbr(past.text(cell.first, cell.second)) == -1)
      unknown += cellLine(past, span, cell);
  if (!unknown.isEmpty()) {
    ui.msgBox(QStringLiteral("次の入力は勤務の略称ではないため、更新できません。\r\n"
                             "略称を選び直してください。\r\n\r\n") +
                  unknown,
              ui::vbOKOnly | ui::vbExclamation, QStringLiteral("更新確認"));
    return PrevDataUpdate::Refused;
  }
  const QString question = QStringLiteral("前期( ") + shortDate(span.from) +
                           QStringLiteral(" ～ ") + shortDate(span.to) +
                           QStringLiteral(
                               " )\r\nの勤務データを以下のように更新します。\r\n"
                               "よろしいですか？\r\n\r\n") +
                           diff;
  if (common::MyMsgBox(question, 257, QStringLiteral("更新確認"), 300, 300) == ui::vbCancel)
    return PrevDataUpdate::Cancelled;
  if (ui.msgBox(QStringLiteral("本当に、宜しいですか？"),
                ui::vbOKCancel | ui::vbDefaultButton2 | ui::vbSystemModal,
                QStringLiteral("再確認")) != ui::vbOK) {
    const int undo = ui.msgBox(
        QStringLiteral("元の表示に戻すには、\r\n\r\n"
                       "・「戻」ボタン、または、右クリックメニューから「入力を戻す」をクリック。"
                       "\r\n\r\n元に戻しますか？"),
        ui::vbYesNo, QStringLiteral("キャンセル"));
    return undo == ui::vbYes ? PrevDataUpdate::UndoWanted : PrevDataUpdate::Cancelled;
  }
  common::DspSplash(QStringLiteral("更新中・・・"));
  std::set<Cell> written;
  if (writeRows(past, span, written) == Write::Failed) {
    common::DspSplash(QString());
    return PrevDataUpdate::Failed;
  }
  QString unwritten;
  for (const Cell& cell : edited)
    if (!written.contains(cell)) unwritten += cellLine(past, span, cell);
  readBack(past);
  common::DspSplash(QString());
  if (!unwritten.isEmpty())
    ui.msgBox(QStringLiteral("次の入力は保存された勤務データがないため、更新されていません。"
                             "\r\n\r\n") +
                  unwritten,
              ui::vbOKOnly | ui::vbExclamation, QStringLiteral("更新結果"));
  return PrevDataUpdate::Written;
}

}  // namespace

PrevPeriodSpan GetPrevPeriodSpan() {
  const PeriodState& p = period();
  return {vb::DateSerial(p.RosterYear, p.RosterMonth - 1, p.PeriodStartDay),
          vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay - 1)};
}

PrevDataUpdate UpdatePrevPeriodRows(grid::Grid& past) {
  const PrevDataUpdate result = confirmAndWrite(past, GetPrevPeriodSpan());
  ui::controlWindow().ApplyWindowOrder();
  return result;
}

}  // namespace model
