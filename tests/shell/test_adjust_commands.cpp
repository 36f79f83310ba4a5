// The adjustment commands on the roster of the screen: what they leave in
// the run switches and the stop flag, what they show, and the reserved-shift
// highlight.

#include <gtest/gtest.h>

#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "generator/attempt_fixture.h"
#include "generator/creation_load.h"
#include "generator/creation_run.h"
#include "generator/generator_state.h"
#include "generator/optimize_window.h"
#include "generator/rule_fixture.h"
#include "model/grid_bridge.h"
#include "model/period_store.h"
#include "model/roster_marks.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "shell/adjust_commands.h"
#include "support/period_db_fixture.h"

namespace {

model::PeriodState& p() { return model::period(); }

class AdjustCommands : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    generator::resetState();
    ASSERT_EQ(load(true), 1);
    model::LayoutSheetGrids(false);
    model::ClearRosterGrids(1);
    shell::state().StopFlag = 0;
  }
  void TearDown() override {
    generator::resetState();
    PeriodDb::TearDown();
  }
  static int workCells() {
    int n = 0;
    for (int m = 1; m <= p().Member_Cnt; ++m)
      for (int d = 1; d <= p().Day_Cnt; ++d) n += p().Time_Table[m][d] != 0;
    return n;
  }
  ui::ScopedScriptedUi m_ui;
};

TEST_F(AdjustCommands, DayAdjustmentRunsWhateverTheSettingAndPutsTheSwitchesBack) {
  db::SetDt(db::keys::T_基本設定::勤務日数調整, false);
  p().AdjustDays = 0;
  p().Background = 5;
  shell::state().StopFlag = 7;
  model::DayAdjCmd();
  EXPECT_GT(workCells(), 0);
  EXPECT_EQ(p().AdjustDays, 0);
  EXPECT_EQ(p().Background, 5);
  EXPECT_EQ(shell::state().StopFlag, 7);
  EXPECT_TRUE(m_ui->texts(QStringLiteral("splash")).contains(QStringLiteral("自動調整完了")));
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).last(), QStringLiteral("処理完了"));
}

TEST_F(AdjustCommands, StoppedTimeAdjustmentClearsTheStopAndSaysNoMore) {
  db::SetDt(db::keys::T_基本設定::勤務時間調整, true);
  m_ui->onDoEvents = [] { generator::PressOptimizeStop(); };
  model::TimeAdjCmd();
  EXPECT_EQ(shell::state().StopFlag, 0);
  EXPECT_FALSE(m_ui->texts(QStringLiteral("splash")).contains(QStringLiteral("自動調整完了")));
}

TEST_F(AdjustCommands, RestRunAdjustmentWithoutLongRunsOnlyRecountsAndRepaints) {
  for (int m = 1; m <= p().Member_Cnt; ++m)
    for (int d = 1; d <= p().Day_Cnt; ++d)
      model::SetSheetText(m, d, QStringLiteral("日"), false, 1);
  ASSERT_TRUE(model::PrepareAnalysis());
  p().MaxRestRun = 3;
  shell::state().StopFlag = -1;
  p().ReserveTableOrg.redim(p().Member_Cnt + 1, p().Day_Cnt + 1);
  p().ReserveTableOrg(2, 4) = 2;
  db::SetDt(db::keys::T_基本設定::予約罫線色, 3);
  model::AdjDayOffCntCmd();
  EXPECT_EQ(shell::state().StopFlag, 0);
  EXPECT_FALSE(
      m_ui->texts(QStringLiteral("splash")).contains(QStringLiteral("連続休み日数調整中・・")));
  const grid::Grid& g = model::sheets().flxSheet;
  EXPECT_FALSE(g.picture(g.fixedRows() + 1, g.fixedCols() + 3).empty());
  EXPECT_TRUE(g.picture(g.fixedRows(), g.fixedCols() + 3).empty());
}

TEST_F(AdjustCommands, HighlightWithoutBorderColourClearsThePictures) {
  p().ReserveTableOrg.redim(p().Member_Cnt + 1, p().Day_Cnt + 1);
  p().ReserveTableOrg(2, 4) = 2;
  grid::Grid& g = model::sheets().flxSheet;
  model::予約勤務強調表示(g, 3);
  ASSERT_FALSE(g.picture(g.fixedRows() + 1, g.fixedCols() + 3).empty());
  model::予約勤務強調表示(g, 0);
  EXPECT_TRUE(g.picture(g.fixedRows() + 1, g.fixedCols() + 3).empty());
}

// The working-time adjustment from the menu, switched on after a creation
// that adjusted the work days alone: it adds work up to each member's
// planned total time and no further, and gives away no requested day off.
class TimeAdjustmentOfAFinishedRoster : public attempttest::AttemptTest,
                                        public ::testing::WithParamInterface<int> {};

TEST_P(TimeAdjustmentOfAFinishedRoster, FillsUpToThePlannedTimeAndKeepsTheRequests) {
  prepare(attempttest::plannedtime::ward(GetParam()),
          attempttest::plannedtime::conditions(true, false));
  generator::RunCreation();
  ASSERT_EQ(p().MakeState, 1);
  db::SetDt(db::keys::T_基本設定::勤務時間調整, true);
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  const attempttest::plannedtime::StoredAgainstPlan created =
      attempttest::plannedtime::storedAgainstPlan();
  ASSERT_EQ(created.lost, QStringList());
  model::TimeAdjCmd();
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  const attempttest::plannedtime::StoredAgainstPlan found =
      attempttest::plannedtime::storedAgainstPlan();
  EXPECT_EQ(found.lost, QStringList())
      << found.reserved - found.lost.size() << " of " << found.reserved << " kept";
  EXPECT_EQ(found.overPlan, QStringList()) << found.hoursOver << " hours above the plan";
  // It did fill: members below the plan were given work.
  int raised = 0;
  for (const auto& [m, h] : found.hours) raised += h > created.hours.at(m);
  EXPECT_GT(raised, 0);
}

INSTANTIATE_TEST_SUITE_P(Series, TimeAdjustmentOfAFinishedRoster, ::testing::Values(-1, -2, -3),
                         [](const auto& info) { return "Series" + std::to_string(-info.param); });

// The same command on a ward whose 明 is a work type of 0 hours, after a
// creation that adjusted the work days alone: the members stand at their
// full planned time, and a day off is never given up for a shift that adds
// no hours.
class TimeAdjustmentOnAZeroHourWard
    : public attempttest::AttemptTest,
      public ::testing::WithParamInterface<attempttest::zerohour::Case> {};

TEST_P(TimeAdjustmentOnAZeroHourWard, FillsOnlyWhatAddsHoursAndKeepsThePlannedDaysOff) {
  namespace zerohour = attempttest::zerohour;
  const zerohour::Case& c = GetParam();
  prepare(zerohour::ward(c.members, c.seed), zerohour::conditions(c.members, true, false));
  generator::RunCreation();
  ASSERT_EQ(p().MakeState, 1);
  db::SetDt(db::keys::T_基本設定::勤務時間調整, true);
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  ASSERT_EQ(zerohour::shortOfDaysOff(c.members), QStringList());
  const attempttest::plannedtime::StoredAgainstPlan created =
      attempttest::plannedtime::storedAgainstPlan(zerohour::kPlannedHours);
  zerohour::HoursFillWatch watch(*m_ui);
  model::TimeAdjCmd();
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  EXPECT_EQ(watch.runs, 1);
  zerohour::expectOnlyFillsAddingHours(watch, c.members);
  const attempttest::plannedtime::StoredAgainstPlan found =
      attempttest::plannedtime::storedAgainstPlan(zerohour::kPlannedHours);
  // A night on the last day counts its 16 hours for one work day: the
  // creation may leave a member above the plan, but no fill raises one there.
  QStringList raisedOverPlan;
  for (const auto& [m, h] : found.hours)
    if (h > created.hours.at(m) && h > zerohour::kPlannedHours)
      raisedOverPlan << QStringLiteral("%1 %2").arg(m).arg(h);
  EXPECT_EQ(raisedOverPlan, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeAdjustmentOnAZeroHourWard,
                         ::testing::ValuesIn(attempttest::zerohour::kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
