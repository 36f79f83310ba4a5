// Storing a full roster (151 members x 31 days, one row per member and day,
// as the roster save writes it) in one transaction, and reading it back.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "common/lock_file.h"
#include "common/vb_date.h"
#include "db/connection.h"
#include "db/recordset.h"
#include "db/transaction.h"

namespace {

constexpr int kMembers = 151;
constexpr int kDays = 31;

struct RosterFile {
  QTemporaryDir dir;
  db::Connection cn;
  RosterFile() {
    cn.Create(dir.filePath(QStringLiteral("shift_db.mde")));
    cn.Execute(QStringLiteral(
        "CREATE TABLE T_勤務表 (ID LONG, 日付 DATETIME, 勤務No LONG, 休平日 LONG, 予約 int)"));
  }
  ~RosterFile() {
    cn.Close();
    db::lockfile::releaseAll();
  }
  // The whole period as the roster save stores it: delete, then one row per cell.
  void store() {
    db::Transaction tx(cn);
    cn.Execute(QStringLiteral("DELETE * FROM T_勤務表"));
    db::Recordset rs;
    rs.Open(QStringLiteral("select * from T_勤務表"), cn, db::adOpenKeyset, db::adLockOptimistic);
    for (int m = 1; m <= kMembers; ++m)
      for (int d = 1; d <= kDays; ++d) {
        rs.AddNew();
        rs[QStringLiteral("ID")] = 1000 + m;
        rs[QStringLiteral("日付")] = vb::Variant(vb::DateSerial(2024, 3, d));
        rs[QStringLiteral("勤務No")] = (m + d) % 5;
        rs[QStringLiteral("休平日")] = d % 7 == 0 ? 2 : 0;
        rs[QStringLiteral("予約")] = 0;
        rs.Update();
      }
    tx.commit();
  }
};

void BM_StoreRoster(benchmark::State& state) {
  RosterFile f;
  for (auto _ : state) f.store();
  state.counters["rows"] = kMembers * kDays;
}
BENCHMARK(BM_StoreRoster)->Unit(benchmark::kMillisecond);

void BM_ReadRoster(benchmark::State& state) {
  RosterFile f;
  f.store();
  for (auto _ : state) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT ID, 勤務No, 日付 From T_勤務表 WHERE ( 日付>=#2024/03/01#  And  "
                           "日付<=#2024/03/31#);"),
            f.cn);
    long sum = 0;
    for (; !rs.Eof(); rs.MoveNext())
      sum += rs.value(1).toLong() + static_cast<long>(rs.value(2).toDate().serial);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReadRoster)->Unit(benchmark::kMillisecond);

}  // namespace
