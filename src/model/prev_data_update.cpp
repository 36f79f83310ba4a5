#include "model/prev_data_update.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "common/control_window.h"
#include "common/data_stamp.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_format.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/db_recordsets.h"
#include "db/transaction.h"
#include "model/grid_bridge.h"
#include "model/holiday_work.h"
#include "model/member_rows.h"
#include "model/period_load.h"
#include "model/sheet_grids.h"
#include "model/sheet_headers.h"
#include "model/tally_grids.h"

namespace model {

namespace {

QString shortDate(vb::Date d) {
  return QStringLiteral("%1/%2/%3").arg(vb::Year(d)).arg(vb::Month(d)).arg(vb::Day(d));
}

// "Id：yyyy/mm/dd : text" of an entry, its member under the ID it has now.
QString entryLine(const PrevEdit& e) {
  return PrevDayLead(e.memberId, e.date) + e.text + QStringLiteral("\r\n");
}

// The entries by their member's ID now and their date: the stored rows
// they go onto.
using EntryKey = std::pair<long, double>;
std::map<EntryKey, size_t> entriesByKey(const std::vector<PrevEdit>& edits) {
  std::map<EntryKey, size_t> keys;
  for (size_t i = 0; i < edits.size(); ++i) keys[{edits[i].memberId, edits[i].date}] = i;
  return keys;
}

// Each stored row of the span that an entry goes onto, with the entry's
// index: `visit` sees the row at the recordset's cursor. False when the
// rows could not be read (told by the open).
bool forEachEntryRow(db::Recordset& rs, bool forWriting, const std::vector<PrevEdit>& edits,
                     const PrevPeriodSpan& span, const std::function<bool(size_t entry)>& visit) {
  if (db::RsOpenObj(rs,
                    QStringLiteral("select * from T_勤務表 Where( ([日付]>=?) and ([日付]<=?) )"),
                    forWriting ? 0 : -1, {}, 0, 0, {span.from, span.to}) != 0)
    return false;
  const std::map<EntryKey, size_t> keys = entriesByKey(edits);
  for (; !rs.Eof(); rs.MoveNext()) {
    const auto found =
        keys.find({rs.value("ID").toLong(), std::floor(rs.value("日付").toDate().serial)});
    if (found != keys.end() && !visit(found->second)) break;
  }
  db::RsCloseObj(rs);
  return true;
}

// Adds to `moved` the entry `e` when its stored row at the cursor of `rs`
// was written since the grid was filled: a line with the shift stored then
// and now.
void noteMoved(const db::Recordset& rs, const PrevEdit& e, QString& moved) {
  const int32_t now = common::NullToZero(rs.value("勤務No"));
  if (now != e.filledShift)
    moved += PrevDayLead(e.memberId, e.date) + common::GetDspAbbr(e.filledShift) +
             QStringLiteral(" > ") + common::GetDspAbbr(now) + QStringLiteral("\r\n");
}

enum class Write { Done, Moved, Failed };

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

// Each entry onto its member's stored day, in one transaction, unless a
// stored row of an entry moved since the fill (`moved` names them; nothing
// is written); `written` gets the entries that have a row.
Write writeEntries(const std::vector<PrevEdit>& edits, const PrevPeriodSpan& span,
                   std::set<size_t>& written, QString& moved) {
  if (db::CnOpen() != 0) return Write::Failed;
  db::Transaction tx(db::Cn());
  if (!tx.active()) return notWritten(db::Cn().error());
  db::Recordset rs;
  QString failed;
  if (!forEachEntryRow(rs, true, edits, span, [&](size_t i) {
        const PrevEdit& e = edits[i];
        written.insert(i);
        noteMoved(rs, e, moved);
        if (!moved.isEmpty()) return true;
        if (rs.setValue(QStringLiteral("勤務No"), common::GetShiftNoFromAbbr(e.text)) &&
            rs.Update())
          return true;
        failed = rs.error().text();
        return false;
      }))
    return Write::Failed;
  if (!failed.isEmpty()) {
    // Nothing of the update stays while the box waits.
    tx.rollback();
    ui::services().msgBox(failed, ui::vbSystemModal | ui::vbExclamation,
                          QStringLiteral("更新エラー"));
    return Write::Failed;
  }
  if (!moved.isEmpty()) return Write::Moved;
  return tx.commit() ? Write::Done : notWritten(db::Cn().error());
}

// The refusal of entries whose stored rows another window wrote since the
// grid was filled: nothing was written.
void tellMoved(const QString& moved) {
  ui::services().msgBox(
      QStringLiteral("前期勤務を表示した後に、ほかの画面で次の日の保存済みの勤務が書き換えられ"
                     "ました（表示時→現在）。\r\n\r\n") +
          moved +
          QStringLiteral("\r\n何も書き込んでいません。入力は表示に残っています。「戻」で前期"
                         "勤務を読み直してから入力し直してください。"),
      ui::vbOKOnly | ui::vbExclamation, QStringLiteral("更新できません"));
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
  const std::vector<PrevEdit> edits = PrevPeriodEdits(past);
  QString unknown;
  for (const PrevEdit& e : edits)
    if (common::GetShiftNoFromAbbr(e.text) == -1) unknown += entryLine(e);
  if (!unknown.isEmpty()) {
    ui.msgBox(QStringLiteral("次の入力は勤務の略称ではないため、更新できません。\r\n"
                             "略称を選び直してください。\r\n\r\n") +
                  unknown,
              ui::vbOKOnly | ui::vbExclamation, QStringLiteral("更新確認"));
    return PrevDataUpdate::Refused;
  }
  // Stored days written elsewhere since the grid was filled are not asked
  // about: the entries would go over them.
  QString moved;
  db::Recordset rows;
  if (!forEachEntryRow(rows, false, edits, span, [&](size_t i) {
        noteMoved(rows, edits[i], moved);
        return true;
      }))
    return PrevDataUpdate::Failed;
  if (!moved.isEmpty()) {
    tellMoved(moved);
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
  std::set<size_t> written;
  switch (writeEntries(edits, span, written, moved)) {
    case Write::Failed:
      common::DspSplash(QString());
      return PrevDataUpdate::Failed;
    case Write::Moved:
      common::DspSplash(QString());
      tellMoved(moved);
      return PrevDataUpdate::Refused;
    case Write::Done:
      break;
  }
  QString unwritten;
  for (size_t i = 0; i < edits.size(); ++i)
    if (!written.contains(i)) unwritten += entryLine(edits[i]);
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
  // The previous period of a roster that is not the file's period is not
  // the file's either.
  if (RefuseWhileNotFilePeriod(QStringLiteral("前期勤務"),
                               QStringLiteral("前期勤務は更新していません。")))
    return PrevDataUpdate::Refused;
  const PrevDataUpdate result = confirmAndWrite(past, GetPrevPeriodSpan());
  ui::controlWindow().ApplyWindowOrder();
  return result;
}

}  // namespace model
