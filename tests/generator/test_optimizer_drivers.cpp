// The optimiser drivers on the roster of the screen: what they give back,
// their reports, and which stop survives them.

#include <gtest/gtest.h>

#include <random>

#include "common/control_window.h"
#include "common/file_routines.h"
#include "common/log_files.h"
#include "common/period_state.h"
#include "common/random_series.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "generator/check_lists.h"
#include "generator/creation_load.h"
#include "generator/evaluation.h"
#include "generator/generator_state.h"
#include "generator/optimize_window.h"
#include "generator/optimizer_drivers.h"
#include "model/grid_bridge.h"
#include "model/shell_services.h"
#include "rule_fixture.h"
#include "support/period_db_fixture.h"

namespace {

model::PeriodState& p() { return model::period(); }

// Runs the drivers on a period loaded from the test database, with the sheet grids laid out and
// the stop flag cleared, so that a flag seen after a driver comes from the test itself.
class OptimizerDrivers : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so this one has to check
    // and leave by itself.
    if (HasFatalFailure()) return;
    generator::resetState();
    ASSERT_EQ(load(true), 1);
    model::LayoutSheetGrids(false);
    shell::state().StopFlag = 0;
  }
  void TearDown() override {
    generator::resetState();
    PeriodDb::TearDown();
  }
  // Day, night and half-day cells and days off from a fixed series, on the
  // screen.
  void showRoster() {
    // The generator is created anew on each call, so calling showRoster() again restores the same
    // roster. Types 1 and 0 stand twice in the list and come up about a third of the time each,
    // types 2 and 3 about a sixth each.
    std::mt19937 draws(3);
    const int32_t kinds[] = {1, 1, 2, 3, 0, 0};
    for (int m = 1; m <= p().Member_Cnt; ++m)
      for (int d = 1; d <= p().Day_Cnt; ++d) {
        const int32_t s = kinds[draws() % 6];
        model::SetSheetText(m, d, s == 0 ? QString() : common::GetShiftAbbr(s), false, s);
      }
  }
  // Setting the negative seed again before MyRandomize starts the same series over, which the
  // repeat check needs.
  void seed() {
    p().RND_SEED = -4;
    common::MyRandomize();
  }
  ui::ScopedScriptedUi m_ui;
};

TEST_F(OptimizerDrivers, ShiftSwapLowersTheValueRepeatsAndGivesTheSwitchesBack) {
  showRoster();
  ASSERT_TRUE(model::PrepareAnalysis());
  int from = 1;
  // The call takes its start in from, which is set to 1 again before the second call so that both
  // texts cover the same range.
  const QString brokenBefore = model::GetRuleViolationText(-1, from);
  const float start = generator::CalcEvaluation();
  const int adjustDays = p().AdjustDays, background = p().Background;
  seed();
  generator::OptimizeShiftSwap(3, true);
  const auto roster = p().Time_Table;
  // Equality is allowed because a run may find no exchange that lowers the value.
  EXPECT_LE(generator::CalcEvaluation(), start);
  // Every exchange was judged: nothing broken that was not broken before.
  from = 1;
  EXPECT_EQ(model::GetRuleViolationText(-1, from), brokenBefore);
  EXPECT_EQ(p().Background, background);
  EXPECT_EQ(p().AdjustDays, adjustDays);
  EXPECT_TRUE(m_ui->texts(QStringLiteral("messageWindow")).isEmpty());
  // A repeat needs both starting points back, the roster and the random series; either one alone
  // could lead to other exchanges.
  showRoster();
  seed();
  generator::OptimizeShiftSwap(3, true);
  EXPECT_EQ(p().Time_Table, roster);
}

// With false as the second argument the driver reports: something is shown, the result log has
// content and its menu entry is enabled.
TEST_F(OptimizerDrivers, ShiftSwapReportsAndWritesTheResultLog) {
  showRoster();
  generator::OptimizeShiftSwap(1, false);
  ASSERT_EQ(m_ui->shown.size() > 0, true);
  EXPECT_GT(common::GetFileLen(common::logFolder() + QStringLiteral("/log_result.txt")), 0);
  EXPECT_TRUE(ui::controlWindow().menuEnabled(QStringLiteral("mnu実行結果ログ表示"), -1));
}

// One row for each way to stop. runStopped picks StopRun over the optimiser window's button, and
// flagAfter is the StopFlag expected once the driver has returned.
struct StopCase {
  const char* name;
  bool runStopped;
  int flagAfter;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class OptimizerStop : public OptimizerDrivers, public ::testing::WithParamInterface<StopCase> {};

// The optimiser window's stop ends only the optimiser; a stop of the run
// stays after it.
TEST_P(OptimizerStop, ShiftSwapKeepsOnlyTheRunStop) {
  const StopCase& c = GetParam();
  showRoster();
  const int adjustDays = p().AdjustDays;
  p().Background = 0;
  // The stop comes in the first DoEvents call, so the driver is already running, and later calls
  // do nothing. After the window's button StopFlag must be 0 again, after StopRun it must still be
  // -1. AdjustDays and Background must come back in both cases.
  m_ui->onDoEvents = [&] {
    if (m_ui->doEventsCount != 1) return;
    if (c.runStopped)
      generator::StopRun();
    else
      generator::PressOptimizeStop();
  };
  generator::OptimizeShiftSwap(3, true);
  EXPECT_EQ(shell::state().StopFlag, c.flagAfter);
  EXPECT_EQ(p().AdjustDays, adjustDays);
  EXPECT_EQ(p().Background, 0);
}

const StopCase kStopCases[] = {{"OptimiserWindowStop", false, 0}, {"RunStop", true, -1}};
INSTANTIATE_TEST_SUITE_P(Drivers, OptimizerStop, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Zero rounds give back 0 rather than an evaluation, so a caller can't read that result as the
// roster's value.
TEST_F(OptimizerDrivers, DayOffSwapWithNoRoundsOnlyPutsTheWindowBack) {
  showRoster();
  const auto roster = p().Time_Table;
  EXPECT_EQ(generator::OptimizeDayOffSwap(0, false, false), 0);
  EXPECT_EQ(p().Time_Table, roster);
  EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(OptimizerDrivers, DayOffSwapLowersTheValueAndKeepsTheStart) {
  showRoster();
  ASSERT_TRUE(model::PrepareAnalysis());
  const float start = generator::CalcEvaluation();
  // With the start at 6, days 0 to 5 are fixed. They are compared with the roster copied before
  // the run, while later days may change.
  p().StartDayIdx = 6;
  const auto roster = p().Time_Table;
  const float reached = generator::OptimizeDayOffSwap(2, true, true);
  EXPECT_LE(reached, start);
  for (int m = 1; m <= p().Member_Cnt; ++m)
    for (int d = 0; d < 6; ++d) EXPECT_EQ(p().Time_Table[m][d], roster[m][d]);
  EXPECT_FALSE(generator::frm最適化().loaded);
}

}  // namespace
