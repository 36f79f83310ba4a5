#include "model/master_loaders.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "common/data_stamp.h"
#include "common/failed_reads.h"
#include "common/grid_routines.h"
#include "common/log_files.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/vb_error.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/db_recordsets.h"
#include "db/db_upkeep.h"
#include "db/settings_store.h"
#include "model/loader_values.h"
#include "model/period_load.h"
#include "model/references.h"
#include "model/sheet_grids.h"

using namespace db::keys;

namespace model {

namespace {

const QString kMemberSql = QStringLiteral(
    "SELECT T_名簿.除外, T_名簿.ID, T_名簿.氏名, T_グループ.グループNo, T_グループ.グループ名, "
    "T_Work_予定休み数.予定休み数, T_Work_予定休み数.許容日数, T_名簿.予定総勤務時間, "
    "T_名簿.補助GrpNo "
    "FROM (T_名簿 LEFT JOIN T_Work_予定休み数 ON T_名簿.ID = T_Work_予定休み数.Id) LEFT JOIN "
    "T_グループ ON T_名簿.グループNo = T_グループ.グループNo "
    "WHERE (((T_名簿.除外)=0)) ORDER BY IIf(IsNull([並び順]),9999999,[並び順]),T_名簿.Id;");

// The members past the capacity are not read; the user must know who is
// missing from the roster.
void reportOverflow(long active) {
  const QString text = QStringLiteral(
                           "有効なメンバーが %1 人います。%2 人を超えた分（並び順で %3 "
                           "人目以降）は読み込まれません。")
                           .arg(active)
                           .arg(kMaxMember)
                           .arg(kMaxMember + 1);
  common::WriteLogQuiet(QStringLiteral("個人情報読込: ") + text);
  bool& told = period().MemberOverflowTold;
  if (told) return;
  told = true;
  // Told once the load stands and the change of the file around it has
  // ended: a load that fails puts back the members it had.
  TellAfterLoad(
      [text] {
        ui::services().msgBox(text, ui::vbOKOnly + ui::vbExclamation,
                              QStringLiteral("個人情報読込"));
      },
      db::Ending::Committed);
}

void fillMember(PeriodState& p, db::Recordset& rs, int m) {
  vb::VArray2& list = p.MemberList;
  list(m, membercol::Id) = valOf(rs.value(QStringLiteral("ID")));
  list(m, membercol::氏名) = rs.value(QStringLiteral("氏名"));
  list(m, membercol::グループ名) = common::NullToSpc(rs.value(QStringLiteral("グループ名")));
  const double planned = valOf(rs.value(QStringLiteral("予定休み数")));
  const double rest = p.PlanRestKubun == 1 ? p.Day_Cnt - planned : planned;
  list(m, membercol::予定休み数) = rest;
  p.AllowDays[m] = valOf(rs.value(QStringLiteral("許容日数")));
  const vb::Variant group = rs.value(QStringLiteral("グループNo"));
  if (group.isNull() || valOf(group) < 0)
    list(m, membercol::グループNo) = -1;
  else
    list(m, membercol::グループNo) = valOf(group);
  p.PlanWorkDays[m] = p.Day_Cnt - rest;
  list(m, membercol::予定総勤務時間) = valOf(rs.value(QStringLiteral("予定総勤務時間")));
  list(m, membercol::補助GrpNo) = rs.value(QStringLiteral("補助GrpNo"));
}

// Each shift number of `a` that `moves` gives another type's number.
void followMoves(MemberDayArray& a, const common::ShiftMoves& moves) {
  if (moves.empty()) return;
  for (int m = 0; m <= a.ubound1(); ++m)
    for (int d = 0; d <= a.ubound2(); ++d)
      if (const auto it = moves.find(a(m, d)); it != moves.end() && it->second > 0)
        a(m, d) = it->second;
}

// The types loaded now: number to abbreviation.
ShiftAbbrs loadedTypes() {
  ShiftAbbrs types;
  for (int r = 1; r <= common::ShiftTableCount(); ++r) {
    const int32_t no = common::GetShiftNoFromRow(r);
    types[no] = common::GetShiftAbbr(no);
  }
  return types;
}

// How the types moved from `before` to `after` where nothing said: a type
// found under its abbreviation (one type's only, before and after) at
// another number moved there, and one whose number another type took so
// went.
common::ShiftMoves movesByAbbreviation(const ShiftAbbrs& before, const ShiftAbbrs& after) {
  const std::map<QString, int32_t> now = SoleAbbreviations(after);
  common::ShiftMoves moves;
  std::set<int32_t> taken;
  for (const auto& [abbr, no] : SoleAbbreviations(before))
    if (const auto it = now.find(abbr); it != now.end() && it->second != no) {
      moves[no] = it->second;
      taken.insert(it->second);
    }
  for (const auto& entry : before)
    if (!moves.count(entry.first) && taken.count(entry.first))
      moves[entry.first] = common::kInvalidShift;
  return moves;
}

}  // namespace

long ReadShiftTypes(const std::optional<common::ShiftMoves>& known) {
  PeriodState& p = period();
  // The roster's cells, and those of the previous period, stand for shift
  // numbers: a renamed type keeps its cells, under its new abbreviation.
  SheetGrids& s = sheets();
  const std::array<grid::Grid*, 2> shiftGrids{&s.flxSheet, &s.flxPast10};
  const ShiftAbbrs before = loadedTypes();
  for (grid::Grid* g : shiftGrids) common::PinShiftNumbers(*g);
  const auto follow = [&](const common::ShiftMoves& moves) {
    for (grid::Grid* g : shiftGrids) common::MovePinnedShifts(*g, moves);
    // So do the reservations held and framed on it; one of a type gone
    // keeps its number, as its cell does.
    for (MemberDayArray* held : {&p.ReserveTable, &p.ReserveTableOrg}) followMoves(*held, moves);
  };
  if (known) follow(*known);
  vb::VArray2 work;
  const long n = db::LoadTableToArray(
      work,
      QStringLiteral(
          "SELECT T_勤務種別表.[No], T_勤務種別表.勤務名, T_勤務種別表.略称, "
          "T_勤務種別表.区分, T_勤務種別表.開始時刻, T_勤務種別表.終了時刻, "
          "T_勤務種別表.勤務時間, T_勤務種別表.間隔, T_勤務種別表.回数上限, T_勤務種別表.色, "
          "T_勤務種別表.メモ, T_勤務種別表.並び順, T_勤務種別表.休憩開始,T_勤務種別表.休憩終了,"
          "T_勤務種別表.最適化加重, T_勤務種別表.休憩2開始,T_勤務種別表.休憩2終了, "
          "T_勤務種別表.休憩3開始,T_勤務種別表.休憩3終了, T_勤務種別表.休憩4開始,"
          "T_勤務種別表.休憩4終了, T_勤務種別表.休憩5開始,T_勤務種別表.休憩5終了,"
          "T_勤務種別表.緩和対象外, T_勤務種別表.回数下限, T_勤務種別表.優先GRP FROM "
          "T_勤務種別表 ORDER BY T_勤務種別表.並び順 ASC"));
  // A read that failed is no table without types: the types stay as loaded.
  if (n < 0) {
    for (grid::Grid* g : shiftGrids) common::ShowPinnedShifts(*g, {});
    return common::ShiftTableCount();
  }
  // The display order: by 並び順, then by No; an empty 並び順 counts as 0.
  struct Key {
    int32_t no;
    int32_t order;
  };
  std::vector<Key> keys;
  for (int i = 1; i <= n; ++i) {
    const int32_t no = work(i, shiftcol::No).toLong();
    // Shift numbers index the arrays of the period (1 .. 31): a damaged or
    // imported table with other numbers must not reach them.
    if (no < 1 || no > kMaxShift) {
      common::WriteLog(QStringLiteral("勤務種別読込: No %1 は対象外").arg(no));
      continue;
    }
    keys.push_back({no, vb::CLng(no + work(i, shiftcol::並び順).toDouble() * 100)});
  }
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.order < b.order; });
  const long count = static_cast<long>(keys.size());
  p.ShiftTable.redim(count, work.isAllocated() ? work.ubound2() : 25);
  for (int i = 1; i <= count; ++i) {
    int src = 1;
    while (src < n && work(src, shiftcol::No).toLong() != keys[i - 1].no) ++src;
    for (int c = 0; c <= work.ubound2(); ++c) p.ShiftTable(i, c) = work(src, c);
  }
  p.ShiftTable(0, 0) = static_cast<int>(count);
  const common::ShiftMoves moves = known ? *known : movesByAbbreviation(before, loadedTypes());
  if (!known) follow(moves);
  // The types that this load may lose: their cells read as no type, but
  // where a store kept the number (moved to itself).
  std::set<int32_t> gone;
  for (const auto& entry : before)
    if (const auto it = moves.find(entry.first); it == moves.end() || it->second != entry.first)
      gone.insert(entry.first);
  for (grid::Grid* g : shiftGrids) common::ShowPinnedShifts(*g, gone);
  return count;
}

vb::Variant ReadMembers() {
  PeriodState& p = period();
  p.PlanRestKubun = common::NullToZero(db::GetDt(T_基本設定::予定休み日数区分));
  // The members loaded stay while the read fails: none is no member.
  if (db::RsOpen(kMemberSql, -1) != 0) {
    const db::Error& e = db::lastError();
    common::TellReadError(
        QString::number(e.number) + u' ' + e.description + QStringLiteral("\r\n\r\n") + kMemberSql,
        ui::vbOKOnly, QStringLiteral("個人情報読込"));
    return {};
  }
  p.MemberList.redim(kMaxMember, 8);
  p.PlanWorkDays.fill(vb::Variant());
  p.AllowDays.fill(vb::Variant());
  db::Recordset& rs = db::Rs();
  const long active = rs.RecordCount();
  int m = 0;
  for (; !rs.Eof() && m < kMaxMember; rs.MoveNext()) fillMember(p, rs, ++m);
  db::RsClose();
  if (active > kMaxMember) reportOverflow(active);
  // The lookups by row read as far as the members loaded now.
  p.Member_Cnt = p.Member_Cnt2 = m;
  // A copy kept by member row hears that the rows hold other members.
  common::NoteLoadedData();
  return m;
}

void ResetMemberOverflowNotice() { period().MemberOverflowTold = false; }

int ReadHolidayList() {
  PeriodState& p = period();
  // Every tally of the past reads the list again while a creation runs: it
  // is kept while the file holds what it held when it was read, for the
  // period loaded then.
  static struct {
    std::array<qint64, 4> stamp{};
    double periodStart = 0;
    bool valid = false;
    std::vector<int16_t> classes;  // the first 31 rows
    bool overflow = false;         // a 32nd row
  } kept;
  if (db::CnOpen() == 0 && kept.valid && kept.stamp == db::Cn().contentStamp() &&
      kept.periodStart == p.PeriodStartDate.serial) {
    // As the open would leave them.
    db::OpenErr() = 0;
    db::RsClose();
  } else {
    kept.valid = false;
    // A read that failed keeps the classes loaded: no day becomes a working day.
    const common::ReadWatch reads;
    // Whether the rows read are the period's days, the first day first.
    bool periods = true;
    const bool opened =
        db::RsOpen(QStringLiteral("select d, 休日 from T_休日リスト"), -1, {}, -1) == 0;
    if (opened) {
      db::Recordset& rs = db::Rs();
      kept.classes.clear();
      kept.overflow = false;
      for (; !rs.Eof(); rs.MoveNext()) {
        if (kept.classes.size() == 31) {
          kept.overflow = true;
          break;
        }
        const vb::Variant d = rs.value(0);
        periods = periods && d.isDate() &&
                  d.toDate().serial ==
                      p.PeriodStartDate.serial + static_cast<double>(kept.classes.size());
        kept.classes.push_back(static_cast<int16_t>(valLong(rs.value(1))));
      }
      db::RsClose();
    }
    if (!opened || reads.failed()) {
      common::TellReadError(db::lastError().text(), ui::vbOKOnly, {});
      return 0;
    }
    // The list is the file's, written for the file's period by the commands
    // that change it; the period loaded may be another (a month picked and
    // not loaded yet, a reload that failed). Its days are then classed by
    // the same rules without writing: a load only reads.
    if (!periods && p.Day_Cnt > 0) {
      const auto days = db::HolidayListDays(p.RosterYear, p.RosterMonth, p.PeriodStartDay);
      if (!days) {
        common::TellReadError(db::lastError().text(), ui::vbOKOnly, {});
        return 0;
      }
      kept.classes.clear();
      kept.overflow = false;
      for (const db::HolidayListDay& day : *days)
        kept.classes.push_back(static_cast<int16_t>(day.dayClass));
    }
    kept.stamp = db::Cn().contentStamp();
    kept.periodStart = p.PeriodStartDate.serial;
    kept.valid = true;
  }
  std::copy(kept.classes.begin(), kept.classes.end(), p.DayClass.begin() + 1);
  if (kept.overflow)
    db::Cn().whenEnded([] {
      ui::services().msgBox(
          QStringLiteral("月日数オーバー\r\nT_休日リスト , T_PrimeData を調べて見て下さい！\r\n\r\n"
                         "続行しても、休日関連のデータは正しく反映されません！\r\n\r\n"
                         "対処：T_PrimeData で2行目が出来ていたら削除\r\n"
                         "　　　基準作成年を変更して戻す。これで、T_休日リストが再作成されます。"),
          ui::vbOKOnly + ui::vbSystemModal, QStringLiteral("エラー発生"));
    });
  return 0;
}

}  // namespace model
