#include "model/period_store.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/command_reads.h"
#include "common/data_changes.h"
#include "common/data_stamp.h"
#include "common/failed_reads.h"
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
#include "db/db_error.h"
#include "db/db_recordsets.h"
#include "db/failed_steps.h"
#include "db/index_check.h"
#include "db/month_snapshots.h"
#include "db/stored_rosters.h"
#include "db/transaction.h"
#include "model/grid_bridge.h"
#include "model/member_rows.h"
#include "model/period_load.h"
#include "model/period_reloads.h"
#include "model/roster_marks.h"
#include "model/sheet_grids.h"
#include "model/sheet_headers.h"
#include "model/stored_month_periods.h"
#include "model/tally_grids.h"

namespace model {

namespace {

// The period's stored rows: the dates of those of members on the roster,
// which a store replaces (none: nothing to replace); the Ids of the others
// (a member that 除外 leaves out), whose days it keeps.
struct StoredRows {
  std::vector<vb::Date> dates;
  std::vector<long> kept;
};

StoredRows storedRows(vb::Date first, vb::Date last) {
  const PeriodState& p = period();
  // The Ids as SaveTimeTable writes them.
  std::set<long> roster;
  for (int i = 1; i <= p.Member_Cnt; ++i)
    roster.insert(vb::CLng(p.MemberList.get(i, membercol::Id).toDouble()));
  // The roster's Ids as runs of consecutive Ids: a row whose Id lies in one
  // is a roster member's (a fraction between two of them too, as its Id
  // rounds to one). Where no row lies outside them, no row is read; a few
  // runs only, as each gap between two is sought on every date.
  constexpr size_t kRunsSought = 8;
  std::vector<std::pair<long, long>> runs;
  for (long id : roster) {
    if (!runs.empty() && runs.back().second + 1 == id)
      runs.back().second = id;
    else
      runs.emplace_back(id, id);
  }
  StoredRows rows;
  if (!runs.empty() && runs.size() <= kRunsSought) {
    db::StoredDates stored = db::StoredDatesWithin(first, last, runs);
    if (!stored.outside) {
      rows.dates = std::move(stored.dates);
      return rows;
    }
  }
  bool replaced = false;
  for (const auto& [id, count] : db::GetRosterCount(first, last)) {
    if (roster.contains(id))
      replaced = true;
    else
      rows.kept.push_back(id);
  }
  if (replaced) rows.dates = StoredDatesIn(first, last, rows.kept);
  return rows;
}

// A roster cell's shift as a store writes it: no shift type is a day off.
int32_t asStored(int32_t shown) { return shown > 0 ? shown : 0; }
// Each stored day of first .. last of a member on the roster, in the order
// read: its member row, its day (its date's place in the period loaded,
// from 1) and its shift number. A table that cannot be read raises.
void forEachStoredDay(vb::Date first, vb::Date last,
                      const std::function<void(int row, int day, int32_t no)>& visit) {
  // The days sought in the index of the stored days (schema.cpp): only the
  // period's rows are read, compared as the text they are stored as. The
  // column itself, never an expression of it, which no index serves.
  db::Recordset& rs = db::RsOpenOrRaise(
      QStringLiteral("SELECT T_勤務表.ID, 日付, 勤務No FROM T_勤務表 INNER JOIN T_名簿 ON "
                     "T_勤務表.ID = T_名簿.ID WHERE (日付>=? And 日付<=?);"),
      -1, -1, {first, last});
  // Each member's row, found once rather than for every stored day.
  std::unordered_map<int32_t, int> rows;
  for (int m = period().Member_Cnt2; m >= 1; --m) rows[common::GetMemberIdFromRow(m)] = m;
  const double periodFirst = StoredPeriodDays().first.serial;
  for (long n = 0; !rs.Eof(); rs.MoveNext(), ++n) {
    if (n % 256 == 0) ui::services().doEvents();
    const auto member = rows.find(common::NullToZero(rs.value(0)));
    const int day = static_cast<int>(std::floor(rs.value(1).toDate().serial) - periodFirst) + 1;
    if (member == rows.end() || member->first <= 0 || day < 1 || day >= kMaxDay) continue;
    visit(member->second, day, common::NullToZero(rs.value(2)));
  }
  db::RsClose();
}

// A roster cell's shift as a store writes it.
int32_t storedShift(int member, int day) { return asStored(GetSheetShift(member, day)); }

// Stored days a row each member on the roster, none stored yet.
StoredDays rosterRows() {
  const PeriodState& p = period();
  StoredDays days;
  days.ids.reserve(p.Member_Cnt);
  for (int m = 1; m <= p.Member_Cnt; ++m) days.ids.push_back(common::GetMemberIdFromRow(m));
  std::array<int32_t, kMaxDay + 1> none;
  none.fill(kNoStoredDay);
  days.shifts.assign(days.ids.size(), none);
  return days;
}

// The roster's days as a store has just written them: Time_Table, read
// back from the grid.
StoredDays daysStored() {
  const PeriodState& p = period();
  StoredDays days = rosterRows();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    std::copy_n(p.Time_Table[m].begin() + 1, std::min(p.Day_Cnt, kMaxDay),
                days.shifts[m - 1].begin() + 1);
  return days;
}

// The stored days of first .. last of the members on the roster.
StoredDays storedNow(vb::Date first, vb::Date last) {
  StoredDays days = rosterRows();
  forEachStoredDay(first, last, [&](int row, int day, int32_t no) {
    if (row <= static_cast<int>(days.shifts.size())) days.shifts[row - 1][day] = no;
  });
  return days;
}

// The shift types renumbered since the roster read its days, as the
// renumbering rewrote the stored days; nullopt in another file, whose days
// the roster never read. Every renumbering that rewrites stored days (the
// shift types window's, 保守's table edit or import of the types) records
// its moves; a change that left the numbers unknown rewrote no stored day.
using ReadMoves = std::optional<common::NumberMoves>;
ReadMoves movesSinceRead(const StoredDaysRead& read) {
  if (common::MovedSince(read.at, common::kFileChanged) != 0) return std::nullopt;
  return common::RecordedMovesSince(read.at, common::Numbered::Shift);
}

// What the roster read of member `row`'s day in the shift numbers of now,
// kNoStoredDay when nothing: a renumbering of the types rewrote the day
// read, and wrote nothing the roster does not know.
int32_t dayRead(const StoredDaysRead& read, const ReadMoves& moves, int row, int day) {
  const int at = StoredDaysRow(read.days, row, common::GetMemberIdFromRow(row));
  if (at < 0 || !moves) return kNoStoredDay;
  // A deleted type's stored days keep its number, which no type takes.
  const int32_t no = read.days.shifts[at][day];
  const int32_t moved = no > 0 ? common::MovedNumber(*moves, no) : no;
  return moved > 0 ? moved : no;
}

// Whether the file's stored days may differ from what the roster read:
// written since, or never read.
bool storedSinceRead(const StoredDaysRead* read) {
  return !read ||
         common::MovedSince(read->at, common::kStoredRowsChanged | common::kFileChanged) != 0;
}

// The stored days of first .. last that a store would change although the
// roster never read them: its days were never read from this file, or
// another write stored these since. What the roster read and the user
// changed is the user's own.
long unreadDaysChanged(vb::Date first, vb::Date last) {
  const StoredDaysRead* read = sheets().daysRead.get();
  // Nothing stored since the roster read its days: it read every one.
  if (!storedSinceRead(read)) return 0;
  const ReadMoves moves = read ? movesSinceRead(*read) : std::nullopt;
  long count = 0;
  forEachStoredDay(first, last, [&](int row, int day, int32_t no) {
    if (read && dayRead(*read, moves, row, day) == no) return;
    if (storedShift(row, day) != no) ++count;
  });
  return count;
}

// A stored day into the roster grid and Time_Table.
void putStoredDay(int member, int day, int32_t no) {
  SetSheetText(member, day, common::GetShiftAbbr(no), false, no);
  period().Time_Table[member][day] = no;
}

// The shift a load of the period shows on a member's day stored as
// `stored`: where none is stored, the reserved shift from the creation's
// start day, else none.
int32_t loadedShift(int member, int day, int32_t stored) {
  const PeriodState& p = period();
  if (stored != kNoStoredDay) return stored;
  return day >= p.StartDayIdx ? std::max(0, p.ReserveTable.get(member, day)) : 0;
}

// Time_Table, the holds and the colours after the roster's days changed.
void followShownDays() {
  int lastDay = period().Day_Cnt;
  ReadTimeTable(1, lastDay, false);
  ReleaseHoldsNotShown();
  勤務色設定();
  休み色設定();
  予約勤務強調表示();
}

QString dayText(vb::Date d) { return QStringLiteral("%1/%2").arg(vb::Month(d)).arg(vb::Day(d)); }

// Asks whether the stored days `days` (member row and day, in roster
// order), stored as `now` holds them, replace what the roster shows there.
int askWhichToKeep(const StoredDays& now, const std::vector<std::pair<int, int>>& days) {
  const PeriodState& p = period();
  const auto shiftText = [&p](int32_t no) {
    return no == kNoStoredDay         ? QStringLiteral("(保存なし)")
           : no == common::kRestShift ? p.RestMark
                                      : common::GetShiftAbbr(no);
  };
  // A line a member: "Id 氏名 : m/d shown→stored、…".
  QString lines;
  int member = 0;
  for (const auto& [m, d] : days) {
    if (m == member) {
      lines += QStringLiteral("、");
    } else {
      lines += (member != 0 ? QStringLiteral("\r\n") : QString()) +
               QString::number(common::GetMemberIdFromRow(m)) + u' ' +
               common::GetMemberNameFromRow(m) + QStringLiteral(" : ");
      member = m;
    }
    lines += dayText(vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay + d - 1)) + u' ' +
             shiftText(storedShift(m, d)) + QStringLiteral("→") + shiftText(now.shifts[m - 1][d]);
  }
  return ui::services().msgBox(
      QStringLiteral("シフト表を表示した後に、ほかの画面で保存済みの勤務が書き換えられました。"
                     "表示中のシフト表と異なる日は次の%1日です（表示中→保存済み）。\r\n\r\n")
              .arg(days.size()) +
          lines +
          QStringLiteral(
              "\r\n\r\n「はい」－保存済みの勤務をシフト表に読み込みます（ほかの日の"
              "入力はそのままです）。\r\n「いいえ」－表示中の勤務のままにします（保存する"
              "と、上の日は表示中の勤務で置き換えられます）。\r\n「キャンセル」－何もし"
              "ません。"),
      ui::vbYesNoCancel | ui::vbExclamation | ui::vbDefaultButton3,
      QStringLiteral("保存済みの勤務の変更"));
}

// The most rows of the period that a store rewrites in place rather than
// deleting and adding them all: a row rewritten costs more than one deleted
// and added again (its index entry is sought twice), and the walk that
// finds it adds to that, so that past about a third of them replacing them
// all costs less. -1 (none) where the roster's days, read back into
// Time_Table, differ in more from those it read of the file (or stored
// last) while nothing was stored since.
long mostRewrittenInPlace() {
  const PeriodState& p = period();
  const long most = static_cast<long>(p.Member_Cnt) * p.Day_Cnt / 3;
  const StoredDaysRead* read = sheets().daysRead.get();
  if (!read || sheets().daysFill != LoadedDaysFill() || storedSinceRead(read)) return most;
  long changed = 0;
  for (int m = 1; m <= p.Member_Cnt; ++m) {
    const int at = StoredDaysRow(read->days, m, common::GetMemberIdFromRow(m));
    for (int d = 1; d <= p.Day_Cnt && d < kMaxDay; ++d)
      changed += at < 0 || read->days.shifts[at][d] != p.Time_Table[m][d];
  }
  return changed > most ? -1 : most;
}

// Replaces the stored rows of first .. last of the members on the roster
// with the roster read back from the grid, all or nothing, and takes the
// month's snapshot in the same commit (each commit waits for the disk): one
// change, kept only when every read of the store went through. Only the
// roster and its sums are read back; the period's other arrays (the day
// classes, the head counts, the previous period) stay as they were loaded,
// since the store changes none of them. `alongside` runs last inside the
// change: false (it could not) rolls the store back.
enum class Stored { Done, Failed, Refused };
Stored storeRoster(vb::Date first, vb::Date last, const StoredRows& stored,
                   const std::function<bool()>& alongside, std::optional<db::Error>* snapshotHeld) {
  db::CommandChange change;
  if (!change.active()) return Stored::Failed;
  int lastDay = period().Day_Cnt;
  ReadTimeTable(1, lastDay, false);
  // The day classes the rows are stored with could not be read again.
  if (common::CommandReadFailed()) return Stored::Failed;
  // The period stored last, again: only the days the roster changes are
  // written, which leaves the rows as replacing them all would.
  const long most = mostRewrittenInPlace();
  const db::InPlace inPlace = stored.dates.empty() || most < 0
                                  ? db::InPlace::NotSo
                                  : db::RewriteTimeTableInPlace(first, last, stored.kept, most);
  if (inPlace == db::InPlace::Failed) return Stored::Failed;
  // The rows replaced are found through the index of the stored days: it
  // must say what they say (the roster was read through it too), and hold
  // an entry for every row after the writes, or nothing is stored and it is
  // made again.
  const QString& notStored = db::RosterNotStored();
  if (inPlace == db::InPlace::NotSo) {
    if ((!stored.dates.empty() && (!db::StoredDaysEntriesAgree(db::Cn(), first, last, notStored) ||
                                   db::DeleteRosterRange(first, last, stored.kept) != 0)) ||
        db::SaveTimeTable() != 0)
      return Stored::Failed;
    db::NoteStoredDaysWritten(db::Cn(), first, last);
  }
  if (!db::StoredDaysCountsAgree(db::Cn(), notStored)) return Stored::Failed;
  // A snapshot that stops part-way keeps the month's previous copy and does
  // not change the outcome of storing: a read of it that fails is its own.
  {
    const common::CommandRead snapshotOnItsOwn;
    SaveConditionSnapshot(true, snapshotHeld);
  }
  if (alongside && !alongside()) {
    change.rollback();
    return Stored::Refused;
  }
  return change.commit() ? Stored::Done : Stored::Failed;
}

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

// The other stored months' days that a store replaces, a line each month:
// "2027年1月（2027/01/30～2027/03/01）の保存済みの勤務のうち 2027/02/28～
// 2027/03/01 も、表示中の勤務で置き換えられます。"
QString otherMonthsText(const std::vector<OtherMonthDays>& others) {
  QString lines;
  for (const OtherMonthDays& o : others) {
    const StoredMonth& m = o.month;
    lines += QStringLiteral("%1年%2月（%3～%4）")
                 .arg(m.year)
                 .arg(m.month)
                 .arg(vb::defaultText(m.start), vb::defaultText(m.end));
    if (!o.days.empty())
      lines += QStringLiteral("の保存済みの勤務のうち %1 も、表示中の勤務で置き換えられます。")
                   .arg(DateRunsText(o.days));
    if (o.conditionsReplaced)
      lines += (o.days.empty() ? QStringLiteral("の") : QStringLiteral("その月の")) +
               QStringLiteral("条件データも、表示中の期間のもので置き換えられます。");
    lines += QStringLiteral("\r\n");
  }
  if (!lines.isEmpty())
    lines += QStringLiteral("（基準開始日が変わったため、ほかの月と日が重なっています）\r\n");
  return lines;
}

// What keeping the period's conditions alone (at a close, before a load)
// meets in the snapshot of its year and month: the month kept there for
// another first day, when it has stored days (a snapshot of the period
// would put it on the period's days); else how the snapshot is then made:
// the period's own stays what it was (a stored month's conditions stay
// that month's), any other is kept alone. A read that fails raises.
struct Keeping {
  std::optional<StoredMonth> othersMonth;
  db::SnapshotOrigin origin = db::SnapshotOrigin::KeptAlone;
};
Keeping keepingConditions() {
  const PeriodState& p = period();
  const int at = p.RosterYear * 12 + p.RosterMonth - 1;
  Keeping keeping;
  for (const db::KeptMonth& k : db::KeptMonths(at, at)) {
    if (k.firstDay == 0 || k.firstDay == p.PeriodStartDay) {
      keeping.origin = k.origin;
      continue;
    }
    const StoredMonth kept = MonthPeriod(k.year, k.month, k.firstDay);
    if (!db::StoredDatesWithin(kept.start, kept.end, {}).dates.empty()) keeping.othersMonth = kept;
  }
  return keeping;
}

// Asks, then stores the period's roster: 0 stored, 2 cancelled (or refused,
// told, or refused by `alongside`), -1 failed (told). A table that cannot
// be read raises. `snapshotHeld` receives another program's hold that kept
// the month's snapshot out of a store that stands.
int storeShiftData(bool quiet, const std::function<bool()>& alongside,
                   std::optional<db::Error>* snapshotHeld) {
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
  const bool stored = !rows.dates.empty();
  // What another window stored since the roster read its days is followed
  // first, or the store stops where the user said so.
  if (!FollowStoredDaysWritten(true)) return 2;
  const long unread = stored ? unreadDaysChanged(first, last) : 0;
  // Asked by every store, a quiet one too: what it names would be lost.
  const QString unknown = unknownSheetTexts();
  if (!unknown.isEmpty() &&
      ui.msgBox(QStringLiteral("次のセルは勤務の略称ではないため、休みとして保存されます。\r\n"
                               "保存しますか？\r\n\r\n") +
                    unknown,
                ui::vbOKCancel | ui::vbDefaultButton2 | ui::vbExclamation,
                QStringLiteral("確認")) != ui::vbOK)
    return 2;
  // Another stored month's days in the period (its first day changed since
  // that month was stored) are named and asked about by a quiet store too,
  // before anything is written: they would be lost without a word.
  const std::vector<vb::Date>& replaced = rows.dates;
  const PeriodState& p = period();
  const std::vector<OtherMonthDays> others =
      OtherMonthsIn(MonthPeriod(p.RosterYear, p.RosterMonth, p.PeriodStartDay), replaced);
  // Stored days that the roster never read are asked about by a quiet
  // store too, and refused unless confirmed: they would be lost unseen.
  if (!quiet || unread != 0 || !others.empty()) {
    const QString question =
        stored ? range + QStringLiteral("の期間内にデータは既に存在します。\r\n置き換える日：") +
                     DateRunsText(replaced) + QStringLiteral("\r\n") + otherMonthsText(others) +
                     (unread == 0
                          ? QString()
                          : QStringLiteral("保存済みの勤務のうち%1日分は、表示中のシフト表に"
                                           "読み込まれていないため、表示中の勤務で置き換えられ"
                                           "ます。"
                                           "\r\n保存済みの勤務を表示するには、[ファイル]メニュー"
                                           "の[シフト表読込]から読み込んでください。\r\n")
                                .arg(unread)) +
                     QStringLiteral("データを入れ替えますか？")
               : range + QStringLiteral(" の期間内のデータをデータベースに追加します。\r\n") +
                     otherMonthsText(others) + QStringLiteral("よろしいですか？");
    const QString title = stored ? QStringLiteral("既存データあり") : QStringLiteral("確認");
    const bool warned = unread != 0 || !others.empty();
    const int style = ui::vbOKCancel | ui::vbSystemModal | (warned ? ui::vbDefaultButton2 : 0);
    if (ui.msgBox(question, style, title) != ui::vbOK) return 2;
    if (!quiet) common::DspSplash(QStringLiteral("勤務データ保存中・・・"));
  }
  switch (storeRoster(first, last, rows, alongside, snapshotHeld)) {
    case Stored::Done:
      break;
    case Stored::Failed:
      return -1;
    case Stored::Refused:
      common::DspSplash(QString());
      return 2;
  }
  shell::state().ShiftUnsaved = 0;
  common::TellDataChanged(common::kStoredRowsChanged);
  // What it stored is what the file holds now.
  NoteStoredDaysRead(daysStored());
  return 0;
}

}  // namespace

PeriodDays StoredPeriodDays() {
  const PeriodState& p = period();
  return {vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay),
          vb::DateSerial(p.RosterYear, p.RosterMonth, p.PeriodStartDay + p.Day_Cnt - 1)};
}

StoredDays ReadStoredRows(vb::Date first, vb::Date last, const std::function<bool(int row)>& take) {
  grid::Grid& sheet = sheets().flxSheet;
  sheet.setRedraw(false);
  StoredDays read = rosterRows();
  forEachStoredDay(first, last, [&](int row, int day, int32_t no) {
    if ((take && !take(row)) || row > static_cast<int>(read.shifts.size())) return;
    putStoredDay(row, day, no);
    read.shifts[row - 1][day] = no;
  });
  sheet.setRedraw(true);
  return read;
}

void NoteStoredDaysRead(StoredDays read) {
  SheetGrids& s = sheets();
  s.daysFill = LoadedDaysFill();
  s.daysRead =
      std::make_shared<const StoredDaysRead>(StoredDaysRead{.at = common::ReadDataStamp(),
                                                            .days = std::move(read),
                                                            .indexRebuilds = db::IndexRebuilds()});
}

void ShowStoredDaysAgain() {
  SheetGrids& s = sheets();
  if (!s.daysRead) return;
  auto again = std::make_shared<StoredDaysRead>(*s.daysRead);
  again->shown = false;
  s.daysRead = std::move(again);
}

bool ShowDaysOfLoadedPeriod() {
  const RosterDaysFill shown = sheets().daysFill, loaded = LoadedDaysFill();
  const std::shared_ptr<const StoredDaysRead> read = shown == loaded ? sheets().daysRead : nullptr;
  if (read && read->shown) return false;
  // Part of the load that took the period (its one read): a read that fails
  // puts back the days shown before, which the store then refuses.
  const PeriodLoad load(QStringLiteral("保存済み勤務の読込"));
  PeriodState& p = period();
  ClearRosterGrids(1);
  ApplyReservedToSheet(p.StartDayIdx);
  StoredDays days;
  if (read && !storedSinceRead(read.get())) {
    days = read->days;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      if (const int at = StoredDaysRow(days, m, common::GetMemberIdFromRow(m)); at >= 0)
        for (int d = 1; d <= p.Day_Cnt && d < kMaxDay; ++d)
          if (days.shifts[at][d] != kNoStoredDay) putStoredDay(m, d, days.shifts[at][d]);
  } else {
    const auto [first, last] = StoredPeriodDays();
    days = ReadStoredRows(first, last);
    if (load.failed()) return false;
  }
  followShownDays();
  NoteStoredDaysRead(std::move(days));
  return shown.first != 0 && shown != loaded;
}

bool FollowStoredDaysWritten(bool ask) {
  const std::shared_ptr<const StoredDaysRead> read = sheets().daysRead;
  if (!read || sheets().daysFill != LoadedDaysFill() || !storedSinceRead(read.get())) return true;
  // An index of the stored days was made again since the roster read them
  // through it: what it read there need not be what the rows say.
  const bool misread = read->indexRebuilds != db::IndexRebuilds();
  const bool unsaved = shell::state().ShiftUnsaved != 0;
  if (unsaved && !ask && !misread) return true;
  // While the roster's rows are not the members loaded now (名簿設定 left
  // open), a stored row has no member row to go on: the days wait for the
  // roster rebuilt by member ID, which follows them then.
  if (!RowsAreLoadedMembers(RosterRowIds())) return true;
  const PeriodState& p = period();
  StoredDays now;
  try {
    const auto [first, last] = StoredPeriodDays();
    now = storedNow(first, last);
  } catch (const vb::Error& e) {
    // The open that failed has shown its box; nothing is taken as read.
    common::WriteLogQuiet(e.text() + QStringLiteral("\r\n\r\nFollowStoredDaysWritten"));
    return false;
  }
  // The days stored otherwise than read; those of them the roster shows
  // otherwise than a load would show them now; and, read through an index
  // made again since, those it shows as it read them: the rows' own, not
  // the user's.
  std::vector<std::pair<int, int>> written, differing, misreadDays;
  const ReadMoves moves = movesSinceRead(*read);
  for (int m = 1; m <= p.Member_Cnt && m <= static_cast<int>(now.shifts.size()); ++m)
    for (int d = 1; d <= p.Day_Cnt && d < kMaxDay; ++d) {
      const int32_t wasRead = dayRead(*read, moves, m, d);
      if (now.shifts[m - 1][d] == wasRead) continue;
      written.emplace_back(m, d);
      const int32_t shown = storedShift(m, d);
      if (shown == asStored(loadedShift(m, d, now.shifts[m - 1][d]))) continue;
      if (misread && shown == asStored(loadedShift(m, d, wasRead)))
        misreadDays.emplace_back(m, d);
      else
        differing.emplace_back(m, d);
    }
  // Asked about only where the roster holds something unsaved there.
  const bool asked = unsaved && !differing.empty();
  if (asked && !ask && !misread) return true;
  bool take = !unsaved;
  if (asked && ask) {
    const int answer = askWhichToKeep(now, differing);
    if (answer != ui::vbYes && answer != ui::vbNo) return false;
    take = answer == ui::vbYes;
  }
  const std::vector<std::pair<int, int>>& shownAgain = take ? written : misreadDays;
  if (!shownAgain.empty() || misread) {
    grid::Grid& sheet = sheets().flxSheet;
    sheet.setRedraw(false);
    for (const auto& [m, d] : shownAgain)
      putStoredDay(m, d, loadedShift(m, d, now.shifts[m - 1][d]));
    sheet.setRedraw(true);
    // The previous period and the past tallies were read through the
    // index too.
    if (misread) {
      runReload(periodReloads().pastResults);
      FillPreviousPeriod(false);
      PaintPreviousShiftColumn();
    }
    followShownDays();
    集計総更新(false);
    common::TellDataChanged(common::kRosterChanged);
  }
  // The question waits for the next creation or store.
  if (asked && !ask) return true;
  NoteStoredDaysRead(std::move(now));
  return true;
}

namespace {

int keepConditionSnapshot(bool ofStore) {
  const PeriodState& p = period();
  const QString prefix = db::MonthPrefix(p.RosterYear, p.RosterMonth);
  db::SnapshotOrigin origin = db::SnapshotOrigin::Store;
  if (!ofStore) {
    try {
      const Keeping keeping = keepingConditions();
      origin = keeping.origin;
      if (const std::optional<StoredMonth>& other = keeping.othersMonth) {
        common::WriteLogQuiet(
            QStringLiteral("%1年%2月の条件データを保存していません（基準開始日%3日の期間%4～%5の"
                           "保存済みの月のものです）")
                .arg(other->year)
                .arg(other->month)
                .arg(other->firstDay)
                .arg(vb::defaultText(other->start), vb::defaultText(other->end)));
        return 0;
      }
    } catch (const vb::Error& e) {
      common::WriteLogQuiet(e.text() + QStringLiteral("\r\n\r\nSaveConditionSnapshot"));
      return -1;
    }
  }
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
          {p.RosterYear, p.RosterMonth, p.PeriodStartDay, p.MakeStartDay, p.Day_Cnt}) ||
      !db::RecordSnapshotOrigin(prefix, origin))
    return -1;
  return tx.commit() ? 0 : -1;
}

}  // namespace

int SaveConditionSnapshot(bool ofStore, std::optional<db::Error>* heldBy) {
  // What another program's hold keeps out is the caller's to tell.
  std::optional<common::OneFailedReadBox> callerTells;
  if (heldBy) callerTells.emplace(common::ToldInOneBox::HeldFile);
  const int rc = keepConditionSnapshot(ofStore);
  if (const db::Error e = db::lastError();
      rc != 0 && heldBy && (db::heldElsewhere(e) || db::heldByReaders(e)))
    *heldBy = e;
  return rc;
}

namespace {

// The month's conditions that another program's hold kept out, told in one
// box in words, with what was stored beside them.
void tellSnapshotKeptOut(const db::Error& why, bool rosterStored) {
  const PeriodState& p = period();
  db::TellFailedStep(
      why,
      (rosterStored ? QStringLiteral("シフト表は保存しました。\r\n\r\n") : QString()) +
          QStringLiteral("次を保存していません：\r\n・%1年%2月の条件データ"
                         "（その月の条件データは前に保存したときのままです）")
              .arg(p.RosterYear)
              .arg(p.RosterMonth),
      rosterStored ? QStringLiteral("保存") : QStringLiteral("条件データの保存"),
      ui::vbOKOnly | ui::vbExclamation);
}

// A store that failed with `why` is rolled back whole: the box says what
// stays as it was, and why when another program or command held the file.
void tellStoreFailed(const db::Error& why) {
  const QString kept = QStringLiteral(
      "シフト表（T_勤務表）を保存できませんでした。保存は取り消しました。保存済みの勤務と"
      "条件データは保存の前のままです（表示中のシフト表はそのままで、保存されていません）。");
  if (db::heldElsewhere(why) || db::heldByReaders(why))
    db::TellFailedStep(why, kept, QStringLiteral("失敗"), ui::vbOKOnly | ui::vbExclamation);
  else if (db::isChangeOfAnother(why))
    ui::services().msgBox(kept + QStringLiteral("\r\n\r\n") + why.description,
                          ui::vbOKOnly | ui::vbExclamation, QStringLiteral("失敗"));
  else
    common::TellNotDone(QStringLiteral("データの追加に失敗しました！"), ui::vbSystemModal,
                        QStringLiteral("失敗"));
}

}  // namespace

int SaveShiftData(bool quiet, bool save, const std::function<bool()>& alongside) {
  // The roster shown is the one from before a load that failed, or not the
  // file's period: neither it nor the month's conditions are stored until a
  // load succeeds.
  const QString notLoaded =
      !FilePeriodNotShown().isEmpty()
          ? QStringLiteral("ファイルの作成期間%1を読み込む前").arg(FilePeriodNotShown())
      : FailedPeriodLoad().isEmpty()
          ? QString()
          : QStringLiteral("「%1」の読み込み失敗").arg(FailedPeriodLoad());
  if (save ? RefuseStoreAfterFailedLoad(QStringLiteral("保存できません")) : !notLoaded.isEmpty()) {
    if (!save)
      common::WriteLogQuiet(QStringLiteral("条件データを保存していません（%1）").arg(notLoaded));
    return 2;
  }
  std::optional<db::Error> snapshotHeld;
  if (save) {
    int result = -1;
    std::optional<db::Error> held;
    {
      // Whichever statement of the store met another program's hold (a
      // read, a write, the commit), the store tells it once, below.
      const db::HeldStepsNoted heldSteps;
      try {
        result = storeShiftData(quiet, alongside, &snapshotHeld);
      } catch (const vb::Error& e) {
        // The open that failed has shown its box (once a run); the log keeps
        // every failure.
        common::WriteLogQuiet(e.text() + QStringLiteral("\r\n\r\nSaveShiftData"));
      }
      held = heldSteps.met();
    }
    if (result == 2) return 2;
    if (result == -1) {
      common::DspSplash(QString());
      tellStoreFailed(held.value_or(db::Cn().error()));
      return -1;
    }
  } else {
    SaveConditionSnapshot(false, &snapshotHeld);
  }
  common::DspSplash(QString());
  if (snapshotHeld)
    tellSnapshotKeptOut(*snapshotHeld, save);
  else if (!quiet && save)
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
