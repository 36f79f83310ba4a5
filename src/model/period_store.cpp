#include "model/period_store.h"

#include <QScopeGuard>
#include <optional>
#include <set>
#include <vector>

#include "common/command_reads.h"
#include "common/data_changes.h"
#include "common/data_stamp.h"
#include "common/log_files.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/splash.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_date.h"
#include "common/vb_error.h"
#include "common/vb_math.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/month_snapshots.h"
#include "db/stored_rosters.h"
#include "db/transaction.h"
#include "model/grid_bridge.h"
#include "model/member_rows.h"
#include "model/period_load.h"
#include "model/roster_marks.h"
#include "model/sheet_grids.h"
#include "model/work_arrays.h"

namespace model {

namespace {

// The period's stored rows: those of the members on the roster, which a
// store replaces, and the Ids of the others (a member that 除外 leaves
// out), whose days it keeps.
struct StoredRows {
  long replaced = 0;
  std::vector<long> kept;
};

StoredRows storedRows(vb::Date first, vb::Date last) {
  const PeriodState& p = period();
  // The Ids as SaveTimeTable writes them.
  std::set<long> roster;
  for (int i = 1; i <= p.Member_Cnt; ++i)
    roster.insert(vb::CLng(p.MemberList.get(i, membercol::Id).toDouble()));
  StoredRows rows;
  for (const auto& [id, count] : db::GetRosterCount(first, last)) {
    if (roster.contains(id))
      rows.replaced += count;
    else
      rows.kept.push_back(id);
  }
  return rows;
}

// A roster cell's shift as a store writes it: no shift type is a day off.
int32_t asStored(int32_t shown) { return shown > 0 ? shown : 0; }
// A stored day off: none, or a type of rest. "??" and "*" hold work of no
// type.
bool isDayOff(int32_t stored) {
  return stored != common::kUndecidedShift && stored != common::kAnyShift &&
         common::IsRestShift(stored);
}

// Each stored day of first .. last of a member on the roster, in the order
// read: its member row, its day counted from `first` (from 1) and its
// shift number. A table that cannot be read raises.
void forEachStoredDay(vb::Date first, vb::Date last,
                      const std::function<void(int row, int day, int32_t no)>& visit) {
  db::Recordset& rs = db::RsOpenOrRaise(
      QStringLiteral("SELECT T_勤務表.ID, T_名簿.氏名, 日付, 勤務No, 休平日, 予約 FROM T_勤務表 "
                     "INNER JOIN T_名簿 ON T_勤務表.ID = T_名簿.ID WHERE (日付>=? And 日付<=?);"),
      -1, -1, {first, last});
  for (; !rs.Eof(); rs.MoveNext()) {
    ui::services().doEvents();
    const int row = common::GetMemberRowFromId(common::NullToZero(rs.value(QStringLiteral("ID"))));
    const int day =
        static_cast<int>(rs.value(QStringLiteral("日付")).toDate().serial - first.serial) + 1;
    if (row <= 0 || day < 1 || day >= kMaxDay) continue;
    visit(row, day, common::NullToZero(rs.value(QStringLiteral("勤務No"))));
  }
  db::RsClose();
}

// The roster's days of work as a store writes them.
StoredWorkDays workShown() {
  const PeriodState& p = period();
  StoredWorkDays worked;
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d)
      if (!isDayOff(asStored(GetSheetShift(m, d))))
        worked.emplace(common::GetMemberIdFromRow(m), d);
  return worked;
}

// The stored days of work of first .. last that a store would write as
// days off although the roster never read them as work: its days were
// never read from this file, or another write stored these since. What
// the roster read as work and the user changed is the user's own.
long unreadWorkStoredAsDaysOff(vb::Date first, vb::Date last) {
  const std::optional<StoredDaysRead>& read = sheets().daysRead;
  const bool known = read && common::MovedSince(read->at, common::kFileChanged) == 0;
  // Nothing stored since the roster read its days: it read every one.
  if (known && common::MovedSince(read->at, common::kStoredRowsChanged) == 0) return 0;
  long count = 0;
  forEachStoredDay(first, last, [&](int row, int day, int32_t no) {
    if (isDayOff(no) || (known && read->worked.contains({common::GetMemberIdFromRow(row), day})))
      return;
    if (isDayOff(asStored(GetSheetShift(row, day)))) ++count;
  });
  return count;
}

// Replaces the stored rows of first .. last of the members on the roster
// with the roster read back from the grid, all or nothing, and takes the
// month's snapshot in the same commit (each commit waits for the disk).
bool storeRoster(vb::Date first, vb::Date last, const StoredRows& stored) {
  if (db::CnOpen() != 0) return false;
  db::Transaction tx(db::Cn());
  if (!tx.active()) return false;
  if (stored.replaced != 0 && db::DeleteRosterRange(first, last, stored.kept) != 0) return false;
  generator::InitWorkArrays();
  int lastDay = period().Day_Cnt;
  ReadTimeTable(1, lastDay, false);
  if (db::SaveTimeTable() != 0) return false;
  // A snapshot that stops part-way keeps the month's previous copy and does
  // not change the outcome of storing.
  SaveConditionSnapshot();
  return tx.commit();
}

QString dayText(vb::Date d) { return QStringLiteral("%1/%2").arg(vb::Month(d)).arg(vb::Day(d)); }

// Roster cells whose text names no shift type (left by a hand edit), one
// line each: "Id 氏名 m/d : text". They would be stored as days off.
QString unknownSheetTexts() {
  const PeriodState& p = period();
  QString lines;
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d)
      if (GetSheetShift(m, d) == common::kInvalidShift)
        lines += QString::number(common::GetMemberIdFromRow(m)) + u' ' +
                 common::GetMemberNameFromRow(m) + u' ' +
                 dayText(vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay + d - 1)) +
                 QStringLiteral(" : ") + GetSheetText(m, d).toString() + QStringLiteral("\r\n");
  return lines;
}

QString monthText(double serial) {
  const vb::Date d{serial};
  return QStringLiteral("%1年%2月").arg(vb::Year(d)).arg(vb::Month(d));
}

// Asks, then stores the period's roster: 0 stored, 2 cancelled (or refused,
// told), -1 failed (told). A table that cannot be read raises.
int storeShiftData(bool quiet) {
  ui::UiServices& ui = ui::services();
  // The days shown would be stored as the loaded period's.
  if (const RosterDaysFill shown = sheets().daysFill, loaded = LoadedDaysFill();
      shown.first != 0 && shown != loaded) {
    ui.msgBox(QStringLiteral("シフト表は%1の勤務を表示した後、%2の保存済みの勤務を読み込んで"
                             "いません。\r\n\r\n何も保存していません。[オプション]メニューの"
                             "[強制更新]で%2の勤務を表示してから保存してください。")
                  .arg(monthText(shown.first), monthText(loaded.first)),
              ui::vbOKOnly | ui::vbExclamation, QStringLiteral("保存できません"));
    return 2;
  }
  // A member list read again without rebuilding the roster (a page of
  // 名簿設定 left) would store one member's days under another.
  if (!RowsAreLoadedMembers(RosterRowIds())) {
    TellRowsNotMembers(QStringLiteral("シフト表"),
                       QStringLiteral("何も保存していません。名簿設定を閉じるとシフト表が名簿に"
                                      "合わせて作り直されます。その後で保存してください。"),
                       QStringLiteral("保存できません"));
    return 2;
  }
  const auto [first, last] = StoredPeriodDays();
  const QString range = vb::defaultText(first) + QStringLiteral("～") + vb::defaultText(last);
  const StoredRows rows = storedRows(first, last);
  const bool stored = rows.replaced != 0;
  const long unread = stored ? unreadWorkStoredAsDaysOff(first, last) : 0;
  // Asked by every store, a quiet one too: what it names would be lost.
  const QString unknown = unknownSheetTexts();
  if (!unknown.isEmpty() &&
      ui.msgBox(QStringLiteral("次のセルは勤務の略称ではないため、休みとして保存されます。\r\n"
                               "保存しますか？\r\n\r\n") +
                    unknown,
                ui::vbOKCancel | ui::vbDefaultButton2 | ui::vbExclamation,
                QStringLiteral("確認")) != ui::vbOK)
    return 2;
  // Stored work that the roster never read is asked about by a quiet store
  // too, and refused unless confirmed: it would be lost unseen.
  if (!quiet || unread != 0) {
    const QString question =
        stored ? range + QStringLiteral("の期間内にデータは既に存在します。\r\n") +
                     (unread == 0
                          ? QString()
                          : QStringLiteral("保存済みの勤務のうち%1日分は、表示中のシフト表に"
                                           "読み込まれていないため、休みとして保存されます。"
                                           "\r\n保存済みの勤務を表示するには、[ファイル]メニュー"
                                           "の[シフト表読込]から読み込んでください。\r\n")
                                .arg(unread)) +
                     QStringLiteral("データを入れ替えますか？")
               : range + QStringLiteral(
                             " の期間内のデータをデータベースに追加します。\r\n"
                             "よろしいですか？");
    const QString title = stored ? QStringLiteral("既存データあり") : QStringLiteral("確認");
    const int style = ui::vbOKCancel | ui::vbSystemModal | (unread != 0 ? ui::vbDefaultButton2 : 0);
    if (ui.msgBox(question, style, title) != ui::vbOK) return 2;
    if (!quiet) common::DspSplash(QStringLiteral("勤務データ保存中・・・"));
  }
  if (!storeRoster(first, last, rows)) return -1;
  shell::state().ShiftUnsaved = 0;
  common::TellDataChanged(common::kStoredRowsChanged);
  // What it stored is what the file holds now.
  NoteStoredDaysRead(workShown());
  return 0;
}

}  // namespace

PeriodDays StoredPeriodDays() {
  const PeriodState& p = period();
  return {vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay),
          vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay + p.Day_Cnt - 1)};
}

StoredWorkDays ReadStoredRows(vb::Date first, vb::Date last,
                              const std::function<bool(int row)>& take) {
  grid::Grid& sheet = sheets().flxSheet;
  sheet.setRedraw(false);
  PeriodState& p = period();
  StoredWorkDays worked;
  forEachStoredDay(first, last, [&](int row, int day, int32_t no) {
    if (take && !take(row)) return;
    SetSheetText(row, day, common::GetShiftAbbr(no), false, no);
    p.Time_Table[row][day] = no;
    if (!isDayOff(no)) worked.emplace(common::GetMemberIdFromRow(row), day);
  });
  sheet.setRedraw(true);
  return worked;
}

void NoteStoredDaysRead(StoredWorkDays worked) {
  SheetGrids& s = sheets();
  s.daysFill = LoadedDaysFill();
  s.daysRead = StoredDaysRead{common::ReadDataStamp(), std::move(worked)};
}

void ForgetStoredDaysRead() { sheets().daysRead.reset(); }

bool ShowDaysOfLoadedPeriod() {
  const RosterDaysFill shown = sheets().daysFill, loaded = LoadedDaysFill();
  if (shown == loaded && sheets().daysRead) return false;
  // Part of the load that took the period (its one read): a read that fails
  // puts back the days shown before, which the store then refuses.
  const PeriodLoad load(QStringLiteral("保存済み勤務の読込"));
  PeriodState& p = period();
  ClearRosterGrids(1);
  ApplyReservedToSheet(p.StartDayIdx);
  const auto [first, last] = StoredPeriodDays();
  StoredWorkDays worked = ReadStoredRows(first, last);
  if (load.failed()) return false;
  int lastDay = p.Day_Cnt;
  ReadTimeTable(1, lastDay, false);
  ReleaseHoldsNotShown();
  勤務色設定();
  休み色設定();
  予約勤務強調表示();
  NoteStoredDaysRead(std::move(worked));
  return shown.first != 0 && shown != loaded;
}

int SaveConditionSnapshot() {
  const PeriodState& p = period();
  const QString prefix = db::MonthPrefix(p.RosterYear, p.RosterMonth);
  if (db::CnOpen() != 0) return -1;
  db::Transaction tx(db::Cn());
  if (!tx.active()) return -1;
  if (const int copied = db::SaveCondTables(db::GetCondTableList(), QString(), prefix); copied != 0)
    return copied;
  // The live T_PrimeData may already name the period that an open settings
  // window is setting: the month's copy names the month's own period, the
  // one of the roster shown, so that loading the month opens that month.
  if (!db::Cn().runNative(
          QStringLiteral("UPDATE [%1T_PrimeData] SET 作成年 = ?, 作成月 = ?, 基準開始日 = ?, "
                         "作成開始日 = ?, 月日数 = ?")
              .arg(prefix),
          {p.RosterYear, p.RosterMonth, p.PeriodStartDay, p.MakeStartDay, p.Day_Cnt}))
    return -1;
  return tx.commit() ? 0 : -1;
}

int SaveShiftData(bool quiet, bool save) {
  // The roster shown is the one from before a load that failed: neither it
  // nor the month's conditions are stored until a load succeeds.
  if (save ? RefuseStoreAfterFailedLoad(QStringLiteral("保存できません"))
           : !FailedPeriodLoad().isEmpty()) {
    if (!save)
      common::WriteLogQuiet(QStringLiteral("条件データを保存していません（「%1」の読み込み失敗）")
                                .arg(FailedPeriodLoad()));
    return 2;
  }
  if (save) {
    int result = -1;
    try {
      result = storeShiftData(quiet);
    } catch (const vb::Error& e) {
      // The open that failed has shown its box (once a run); the log keeps
      // every failure.
      common::WriteLogQuiet(e.text() + QStringLiteral("\r\n\r\nSaveShiftData"));
    }
    if (result == 2) return 2;
    if (result == -1) {
      common::DspSplash(QString());
      common::TellNotDone(QStringLiteral("データの追加に失敗しました！"), ui::vbSystemModal,
                          QStringLiteral("失敗"));
      return -1;
    }
  } else {
    SaveConditionSnapshot();
  }
  common::DspSplash(QString());
  if (!quiet && save)
    common::TellDone(QStringLiteral("保存完了！"), ui::vbOKOnly, QStringLiteral("保存"));
  return 0;
}

void MarkRosterUnsaved() {
  shell::state().ShiftUnsaved = -1;
  // The copies made from the roster shown follow it.
  common::TellDataChanged(common::kRosterChanged);
}

namespace {

// The roster grid's day cells, to tell whether a command changed one.
QStringList dayTexts() {
  const grid::Grid& g = sheets().flxSheet;
  QStringList texts;
  for (int r = g.fixedRows(); r < g.rows(); ++r)
    for (int c = g.fixedCols(); c < g.cols(); ++c) texts << g.text(r, c);
  return texts;
}

}  // namespace

void EditRosterByHand(const std::function<void()>& edit) {
  const QStringList before = dayTexts();
  // Also when the edit fails part-way: the cells it changed are the user's.
  const auto release = qScopeGuard([&before] {
    const QStringList after = dayTexts();
    if (after == before) return;
    PeriodState& p = period();
    const grid::Grid& g = sheets().flxSheet;
    const int days = g.cols() - g.fixedCols();
    for (qsizetype i = 0; i < after.size() && i < before.size(); ++i) {
      const int m = static_cast<int>(i / days) + 1, d = static_cast<int>(i % days) + 1;
      if (after[i] != before[i] && m <= p.Member_Cnt && d <= p.Day_Cnt &&
          p.ReserveTable.inBounds(m, d))
        p.ReserveTable(m, d) = 0;
    }
  });
  ChangeRoster(edit);
}

void ChangeRoster(const std::function<void()>& command) {
  const QStringList before = dayTexts();
  // Also when the command fails part-way: what it changed is not stored.
  const auto mark = qScopeGuard([&before] {
    if (dayTexts() != before) MarkRosterUnsaved();
  });
  command();
}

}  // namespace model
