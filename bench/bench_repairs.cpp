// The repairs and the report at the end of a creation run on a 151-member,
// 31-day period of 20 shift types: the flex staffing fill over the period,
// the lower-limit tries of the condition lines, and the alert check with its
// reload. Each iteration starts from the same roster and random series.

#include <benchmark/benchmark.h>

#include <QStringList>

#include "common/random_series.h"
#include "common/shift_lookup.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "generator/alert_reports.h"
#include "generator/flex_staffing.h"
#include "generator/lower_limits.h"
#include "large_period.h"
#include "model/grid_bridge.h"
#include "model/run_counting.h"

namespace {

constexpr int kTypes = 20;

// Every day: the required count, the shift fields and the group.
QString flexCondition(int required, const QStringList& shifts, const QString& group) {
  QStringList lines;
  auto line = [](const QString& cell) {
    QStringList cells;
    for (int d = 1; d <= bench::kDays; ++d) cells << cell;
    return cells.join(u'\t');
  };
  lines << line(QString::number(required));
  for (int f = 0; f < 5; ++f) lines << line(shifts.value(f));
  lines << line(group) << line(QString());
  return lines.join(QStringLiteral("\r\n"));
}

struct Repairs {
  bench::LargePeriod period{kTypes};
  decltype(model::PeriodState::Time_Table) start;

  Repairs() {
    using namespace db::keys;
    bench::run(QStringLiteral("UPDATE T_勤務種別表 SET 回数下限=2 WHERE [No] <= 5"));
    db::SetDt(T_基本設定::個人条件_勤務回数下限,
              QStringLiteral("S1\t1\t4\r\nS2\t3\t3\r\nS7\t6\t5\r\nS4\t2\t6"));
    db::SetDt(T_基本設定::個人条件_フレックス要員_0,
              flexCondition(30, {QStringLiteral("1"), QStringLiteral("2")}, QString()));
    db::SetDt(T_基本設定::個人条件_フレックス要員_1,
              flexCondition(
                  14, {QStringLiteral("3"), QString(), QStringLiteral("4"), QStringLiteral("5")},
                  QStringLiteral("2")));
    db::SetDt(T_基本設定::個人条件_フレックス要員_2,
              flexCondition(9,
                            {QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                             QStringLiteral("9"), QStringLiteral("10")},
                            QStringLiteral("5")));
    bench::fillRoster();
    model::PeriodState& p = model::period();
    p.Background = -1;
    p.RND_SEED = -7;
    start = p.Time_Table;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        model::SetSheetText(m, d, common::GetDspAbbr(start[m][d]), false, start[m][d]);
  }
  void restart() {
    model::period().Time_Table = start;
    model::CalcMemberSum();
    common::MyRandomize();
  }
};

void BM_AdjFlexYoin(benchmark::State& state) {
  Repairs r;
  for (auto _ : state) {
    state.PauseTiming();
    r.restart();
    state.ResumeTiming();
    benchmark::DoNotOptimize(generator::AdjFlexYoin(false));
  }
}
BENCHMARK(BM_AdjFlexYoin)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_AdjMinKinmuGrp(benchmark::State& state) {
  Repairs r;
  for (auto _ : state) {
    state.PauseTiming();
    r.restart();
    state.ResumeTiming();
    benchmark::DoNotOptimize(generator::AdjMinKinmuGrp(false, false));
  }
}
BENCHMARK(BM_AdjMinKinmuGrp)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ChkAllAlert(benchmark::State& state) {
  Repairs r;
  for (auto _ : state) benchmark::DoNotOptimize(generator::ChkAllAlert(false));
}
BENCHMARK(BM_ChkAllAlert)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
