/*
 * Builds a complete scheduling period through the program's own database and loading code, so a
 * benchmark measures real loads. Constructing LargePeriod resets the global shell and period
 * state, creates a database in a temporary folder, fills it in one transaction and loads the
 * settings from it. The two roster functions work on that same global state, so they need a
 * LargePeriod still alive. Its destructor drops the connections and lock files before the folder
 * goes.
 */
#pragma once
// A 151-member period of 31 days in a fresh first database, for the
// benchmarks: 8 shift types (or as many as asked, the last a rest type; as
// many members as asked), 12 groups, requirements on every day,
// unavailable and reserved shifts, member and group combination conditions;
// the settings and the roster grids loaded.

#include <QDir>
#include <QTemporaryDir>
#include <random>

#include "common/lock_file.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/db_upkeep.h"
#include "db/first_database.h"
#include "db/transaction.h"
#include "generator/creation_load.h"
#include "model/grid_bridge.h"
#include "model/period_loader.h"
#include "model/run_counting.h"
#include "model/sheet_grids.h"
#include "model/work_arrays.h"

namespace bench {

// The year, the month and the 31 of T_PrimeData are literals in the constructor, so changing kDays
// alone would leave the rows and the period's length disagreeing.
constexpr int kMembers = 151;
constexpr int kShifts = 8;
constexpr int kGroups = 12;
constexpr int kDays = 31;

inline void run(const QString& sql, const db::Params& params = {}) {
  db::Cn().Execute(sql, params);
}

struct LargePeriod {
  // Declared first and so destroyed last: the folder outlives everything that uses it.
  QTemporaryDir dir;
  ui::ScopedScriptedUi ui;

  explicit LargePeriod(int shifts = kShifts, int members = kMembers) {
    shell::resetState();
    model::resetPeriod();
    shell::setProgramFolder(dir.path());
    QDir().mkpath(dir.path() + QStringLiteral("/log"));
    QDir().mkpath(dir.path() + QStringLiteral("/Shift/App_Data"));
    db::createFirstDatabase(dir.path() + QStringLiteral("/Shift/App_Data/shift_db.mde"));
    db::CnOpen();
    // One transaction around thousands of inserts; otherwise SQLite would commit each row by
    // itself.
    db::Transaction tx(db::Cn());
    run(
        QStringLiteral("UPDATE T_PrimeData SET 作成年=2024, 作成月=3, 基準開始日=1, 作成開始日=1, "
                       "月日数=31"));
    run(QStringLiteral("UPDATE T_設定値 SET フラグNo基準=1"));
    run(QStringLiteral("UPDATE T_基本設定 SET 休み記号='休'"));
    for (int s = 1; s <= shifts; ++s)
      run(QStringLiteral("INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分, 勤務時間, 並び順) "
                         "VALUES (?, ?, ?, ?, 8, ?)"),
          {s, QStringLiteral("勤務%1").arg(s), QStringLiteral("S%1").arg(s), s == shifts ? 0 : 1,
           shifts - s});
    // Groups 1, 4, 7 and 10 include the group after them (1 holds "2"); the others hold an empty
    // text.
    for (int g = 1; g <= kGroups; ++g)
      run(QStringLiteral(
              "INSERT INTO T_グループ (グループNo, グループ名, 包含Grp) VALUES (?, ?, ?)"),
          {g, QStringLiteral("G%1").arg(g), g % 3 == 1 ? QString::number(g + 1) : QString()});
    for (int m = 1; m <= members; ++m) {
      const int id = 1000 + m;
      run(QStringLiteral("INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo, 補助GrpNo) "
                         "VALUES (?, 0, ?, ?, ?, ?)"),
          {id, m, QStringLiteral("M%1").arg(m), m % kGroups + 1,
           QString::number((m + 5) % kGroups + 1)});
      run(QStringLiteral(
              "INSERT INTO T_Work_予定休み数 (Id, 予定休み数, 許容日数) VALUES (?, 9, '1')"),
          {id});
      // Weekly from a start that varies by member: m = 1 is unavailable on days 2, 9, 16, 23 and
      // 30. The reservation falls four days later, wrapped within the month (2 gives 6, 30 gives
      // 3), so it never meets one of the member's unavailable days.
      for (int d = m % 7 + 1; d <= kDays; d += 7) {
        run(QStringLiteral("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (?, ?, 3)"), {id, d});
        run(QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (?, ?, ?)"),
            {id, (d + 3) % kDays + 1, d % 5 == 0 ? 200 : d % shifts + 1});
      }
    }
    for (int d = 1; d <= kDays; ++d)
      for (int s = 1; s < shifts; ++s)
        run(QStringLiteral("INSERT INTO T_Work_要員 ([No], 日, 人数) VALUES (?, ?, ?)"), {s, d, 3});
    for (int no = 1; no <= 10; ++no) {
      run(QStringLiteral("INSERT INTO T_Work_組み合せ条件 ([No], 勤務, 人数) VALUES (?, 1, 2)"),
          {no});
      // Condition 1 takes ids 1008, 1011 and so on to 1065. The steps span 57, so the 20 ids
      // differ with 151 members.
      for (int k = 0; k < 20; ++k)
        run(QStringLiteral("INSERT INTO T_Work_組み合せ条件_Sub ([No], Id) VALUES (?, ?)"),
            {no, 1001 + (no * 7 + k * 3) % members});
    }
    // Conditions 10, 20, 30 and 40 name group 999, which T_グループ does not hold.
    for (int no = 1; no <= 40; ++no)
      run(QStringLiteral("INSERT INTO T_Work_組み合せ条件_Group ([No], 勤務, 人数, グループ) "
                         "VALUES (?, 2, 1, ?)"),
          {no, no % 10 == 0 ? 999 : no % kGroups + 1});
    tx.commit();
    db::RebuildHolidayList(2024, 3, 1);
    generator::InitWorkArrays();
    model::ReadPrimeData();
    model::LayoutSheetGrids(false);
  }
  // This body runs before the members are destroyed, so the database is let go before its folder
  // is removed.
  ~LargePeriod() {
    db::resetConnections();
    db::lockfile::releaseAll();
    model::resetSheets();
  }
};

// The reserved shifts as loaded, every other cell one of the first `shifts`
// shift types or a day off drawn from a fixed series.
inline void fillRoster(int shifts = kShifts) {
  // Loads first, because the counts and the reservations read below come from it.
  model::作成条件読込(false);
  model::PeriodState& p = model::period();
  // The seed and the generator's standard sequence give the same roster on every run.
  std::mt19937 rng(11);
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d) {
      if (p.ReserveTable.get(m, d) != 0) continue;
      // With 8 shifts v is 0 to 11: 0 to 7 become shifts 1 to 8, and 8 to 11 a day off, about a
      // third of the cells.
      const int v = static_cast<int>(rng() % (shifts + shifts / 2));
      p.Time_Table[m][d] = v < shifts ? v + 1 : 0;
    }
  // The cells were written straight into the table, so the sums are computed afterwards.
  model::CalcMemberSum();
}

// The period loaded and every roster cell holding a shift.
inline void LoadWithRoster() {
  // The texts run from S1 to S8 whatever the period was built with, so it needs at least kShifts
  // shift types. Member 1 on day 1 gets S3.
  generator::InitWorkArrays();
  model::作成条件読込(false);
  const model::PeriodState& p = model::period();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d)
      model::SetSheetText(m, d, QStringLiteral("S%1").arg((m + d) % kShifts + 1), false);
}

}  // namespace bench
