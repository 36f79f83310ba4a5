// The past results, the analysis preparation and the fixed rest counts over
// the fixture period.

#include <gtest/gtest.h>

#include "common/period_state.h"
#include "generator/creation_load.h"
#include "generator/generator_state.h"
#include "model/fixed_rest.h"
#include "model/grid_bridge.h"
#include "model/period_reloads.h"
#include "model/run_counting.h"
#include "model/shell_services.h"
#include "model/work_arrays.h"
#include "support/period_db_fixture.h"

namespace {

using model::period;

class ShellServices : public testsupport::PeriodDb {};

TEST_F(ShellServices, AnalysisDescribesTheRosterOnTheScreen) {
  load();
  // Hand edits on the screen: member 101 works 日 on Saturday the 6th.
  model::SetSheetText(1, 6, QStringLiteral("日"), false);
  model::SetSheetText(4, 29, QStringLiteral("夜"), false);
  ASSERT_TRUE(model::PrepareAnalysis());
  model::PeriodState& p = period();
  EXPECT_EQ(p.Time_Table[1][6], 1);
  EXPECT_EQ(p.Time_Table[1][2], 2);  // the reservation shown since the load
  EXPECT_EQ(p.Time_Table[4][29], 2);
  // The previous period, and day 0 from it.
  EXPECT_EQ(p.PrevTimeTable[1][1], 2);
  EXPECT_EQ(p.PrevTimeTable[2][1], 4);
  EXPECT_EQ(p.Time_Table[1][0], 2);
  EXPECT_EQ(p.Time_Table[2][0], 4);
  // The past results.
  EXPECT_EQ(p.Member_Sum_Past[1][1], 2);
  EXPECT_EQ(p.Member_Sum_K[1], 4);
  EXPECT_EQ(p.Member_Sum_K_Past[1], 4);
  EXPECT_EQ(p.Member_Sum_K_Shift[2][4], 2);
  EXPECT_EQ(p.Member_Sum[0][0], 1);
  EXPECT_EQ(model::period().AllSecured, -1);
  EXPECT_EQ(model::period().MakeState, 0);
  // This period's holiday work is back in Member_Sum_K at the next rebuild,
  // on top of the past.
  ASSERT_TRUE(p.SumsStale);
  generator::SwapCell(3, 3, 10);
  EXPECT_EQ(p.Member_Sum_K[1], 4 + 1);
  EXPECT_EQ(p.Member_Sum_K[4], 1);
}

TEST_F(ShellServices, PastResultsFollowTheirSwitches) {
  exec(QStringLiteral("UPDATE T_基本設定 SET 初期値使用=0, 過去累計使用=0"));
  load();
  model::PeriodState& p = period();
  p.PrevTimeTable[1][1] = 3;
  p.Member_Sum_Past[1][1] = 9;
  p.Member_Sum_K[1] = 5;
  p.DayClass[6] = 0;
  model::過去結果読込();
  EXPECT_EQ(p.PrevTimeTable[1][1], 0);
  EXPECT_EQ(p.DayClass[6], 2);
  EXPECT_EQ(p.Member_Sum_Past[1][1], 9);
  EXPECT_EQ(p.Member_Sum_K[1], 5);
}

TEST_F(ShellServices, InstalledReloadsRunTheLoaders) {
  load();
  model::InstallPeriodReloads();
  period().DayClass[6] = 0;
  model::runReload(model::periodReloads().dayClasses);
  EXPECT_EQ(period().DayClass[6], 2);
  model::runReload(model::periodReloads().previousPeriod);
  EXPECT_EQ(period().PrevTimeTable[5][31], 3);
  model::runReload(model::periodReloads().pastResults);
  EXPECT_EQ(period().Member_Sum_K[2], 2);
}

TEST_F(ShellServices, FixedRestByMemberAndByDay) {
  load();
  std::vector<vb::Variant> byMember;
  // Member 102: all types unavailable on day 5, "??" reserved on day 3, but
  // 10 planned days off; member 106: a rest type reserved on day 1, 9 planned.
  EXPECT_EQ(model::CountFixedRestByMember(byMember), 8 + 10 + 9 + 0 + 8);
  ASSERT_EQ(byMember.size(), 7u);
  EXPECT_EQ(byMember[0].toDouble(), 35);
  EXPECT_EQ(byMember[2].toDouble(), 10);
  EXPECT_EQ(byMember[4].toDouble(), 0);
  EXPECT_TRUE(byMember[6].isEmpty());

  exec(QStringLiteral("UPDATE T_Work_予定休み数 SET 予定休み数=1 WHERE Id=102"));
  model::CountFixedRestByMember(byMember);
  EXPECT_EQ(byMember[2].toDouble(), 2);

  std::vector<vb::Variant> byDay;
  EXPECT_EQ(model::CountFixedRestByDay(byDay), 3);
  ASSERT_EQ(byDay.size(), 32u);
  EXPECT_EQ(byDay[1].toDouble(), 1);
  EXPECT_EQ(byDay[3].toDouble(), 1);
  EXPECT_EQ(byDay[5].toDouble(), 1);
  EXPECT_EQ(byDay[2].toDouble(), 0);
  EXPECT_TRUE(byDay[31].isEmpty());
}

// Unavailable masks are keyed by display row in memory: with shift type 3
// deleted, every remaining type (numbers 1, 2, 4: stored as 1 + 2 + 8) is
// rows 1 .. 3, and that day is still fixed at rest.
TEST_F(ShellServices, FixedRestWhenShiftNumbersHaveAGap) {
  exec(QStringLiteral("DELETE FROM T_勤務種別表 WHERE [No]=3"));
  exec(QStringLiteral("UPDATE T_Work_不可 SET 勤務=11 WHERE Id=102 AND 日付=5"));
  load();
  ASSERT_EQ(period().Shift_Cnt, 3);
  std::vector<vb::Variant> byDay;
  model::CountFixedRestByDay(byDay);
  EXPECT_EQ(byDay[5].toDouble(), 1);
}

}  // namespace
