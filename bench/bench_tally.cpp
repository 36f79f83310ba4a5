// The work-days crosstab of the tally window over a year of 151 members
// (about 55,000 stored rows): the query and the texts of its list.

#include <benchmark/benchmark.h>

#include "common/vb_date.h"
#include "db/recordset.h"
#include "export/tally_lists.h"
#include "export/tally_queries.h"
#include "large_period.h"

namespace {

void BM_WorkDaysCrosstabOfAYear(benchmark::State& state) {
  bench::LargePeriod period;
  const vb::Date first = vb::DateSerial(2024, 1, 1);
  {
    // One transaction holds all 366 x 151 = 55,266 inserts, so that filling the table does not pay
    // for a commit per row; it ends before the timed loop begins.
    db::Transaction tx(db::Cn());
    // 2024 is a leap year: days 0 to 365 run from 1 January to 31 December, the range the query
    // below asks for.
    for (int day = 0; day < 366; ++day)
      for (int m = 1; m <= bench::kMembers; ++m)
        bench::run(QStringLiteral("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (?, ?, "
                                  "?, ?)"),
                   {1000 + m, vb::Date{first.serial + day}, (m + day) % (bench::kShifts + 1),
                    day % 7 < 2 ? 2 : 0});
    tx.commit();
  }
  const exporting::TallyQuery q = exporting::CrosstabQuery(exporting::kTab勤務日数クロス集計, first,
                                                           vb::DateSerial(2024, 12, 31));
  size_t rows = 0;
  // The recordset is opened afresh in each pass, so the time covers the query, the fetch and the
  // texts of the list.
  for (auto _ : state) {
    db::Recordset rs;
    rs.Open(q.sql, db::Cn(), db::adOpenKeyset, db::adLockReadOnly, q.params);
    const exporting::TallyList list = exporting::TallyListOf(rs.fieldNames(), rs.GetRows());
    rows = list.rows.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["members"] = static_cast<double>(rows);
}
BENCHMARK(BM_WorkDaysCrosstabOfAYear)->Unit(benchmark::kMillisecond);

}  // namespace
