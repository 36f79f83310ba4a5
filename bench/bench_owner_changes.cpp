// A member's deletion and a shift type's new number on a ward that has
// stored ten years of a 151-member roster, with 12 and with 120 monthly
// snapshots of its conditions. Both walk every snapshot: what they cost
// must grow with the months kept, never with their square, so compare the
// processor time at 120 snapshots with the time at 12.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "common/lock_file.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "conditions/shift_type_grid.h"
#include "conditions/staff_roster_tables.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "db/month_snapshots.h"
#include "model/master_loaders.h"
#include "ten_years.h"

namespace {

// The ward of ten years, its five shift types and 151 members, and the
// snapshots of the conditions of its last `months` months. False when it
// could not be written.
bool storeWard(const QString& folder, int months) {
  shell::setProgramFolder(folder);
  if (!bench::storeTenYears(folder + QStringLiteral("/Shift/App_Data/shift_db.mde")) ||
      db::CnOpen() != 0)
    return false;
  db::Connection& cn = db::Cn();
  if (!cn.runNative(QStringLiteral(
          "INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分, 並び順) VALUES (1, '日勤', '日', 1, "
          "1), (2, '早番', '早', 1, 2), (3, '遅番', '遅', 1, 3), (4, '夜勤', '夜', 1, 4), "
          "(5, '明け', '明', 0, 5)")) ||
      !cn.runNative(QStringLiteral(
          "WITH RECURSIVE m(i) AS (SELECT 101 UNION ALL SELECT i + 1 FROM m WHERE i < 251) "
          "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名) SELECT i, 0, i, 'M' || i FROM m")) ||
      !cn.runNative(QStringLiteral(
          "INSERT INTO T_Work_予定休み数 (Id, 予定休み数) SELECT ID, 9 FROM T_名簿")))
    return false;
  // The last months of the ten years, 2024 backwards.
  for (int m = 0; m < months; ++m)
    if (db::SaveCondTables(db::GetCondTableList(), QString(),
                           db::MonthPrefix(2024 - m / 12, 12 - m % 12)) != 0)
      return false;
  return true;
}

// The ward with the benchmark's number of snapshots in `dir`; false, the
// benchmark skipped, when it could not be written.
bool wardIn(const QTemporaryDir& dir, benchmark::State& state) {
  if (storeWard(dir.path(), static_cast<int>(state.range(0)))) return true;
  state.SkipWithError("the ward could not be written");
  return false;
}

void endWard() {
  db::resetConnections();
  db::lockfile::releaseAll();
}

// The question that names what goes, then the deletion, of one member a
// round.
void BM_MemberDeletion(benchmark::State& state) {
  ui::ScopedScriptedUi scripted;
  QTemporaryDir dir;
  if (!wardIn(dir, state)) return;
  long id = 101;
  for (auto _ : state) {
    const QList<long> ids{id++};
    if (!conditions::MemberDeletionQuestion(db::Cn(), ids) ||
        !conditions::DeleteMembers(db::Cn(), ids))
      state.SkipWithError("the deletion failed");
  }
  endWard();
}
BENCHMARK(BM_MemberDeletion)
    ->ArgName("snapshots")
    ->Arg(12)
    ->Arg(120)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// 遅番 numbered 9 and back, a store of the shift-type table a round: its
// 110 000 stored days and every snapshot's conditions follow.
void BM_ShiftTypesNewNumber(benchmark::State& state) {
  ui::ScopedScriptedUi scripted;
  QTemporaryDir dir;
  if (!wardIn(dir, state)) return;
  model::period().Shift_Cnt = static_cast<int>(model::ReadShiftTypes());
  grid::Grid g;
  conditions::FillShiftTypeGrid(g);
  int to = 9;
  for (auto _ : state) {
    g.setText(3, conditions::stcol::No, QString::number(to));
    if (conditions::SaveShiftTypes(g) != 0) {
      state.SkipWithError(
          ("the store failed: " + scripted->texts("msgBox").join(u'\n')).toStdString().c_str());
      break;
    }
    model::period().Shift_Cnt = static_cast<int>(model::ReadShiftTypes());
    to = to == 9 ? 3 : 9;
  }
  endWard();
}
BENCHMARK(BM_ShiftTypesNewNumber)
    ->ArgName("snapshots")
    ->Arg(12)
    ->Arg(120)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace
