// Whole creation runs with the working time adjusted, on a ward whose
// members have a planned total time and days off requested and reserved,
// read back from the stored roster: every request stays, no member ends
// above the planned time, no cell rule is broken and every run or week
// over its limit is reported, with the work days adjusted or not, with and
// without a weekly limit and unavailable shifts; on a ward whose 明 is a
// shift of no hours, every fill adds hours; and the days off typed into a
// kept roster stay too.

#include <gtest/gtest.h>

#include "attempt_fixture.h"
#include "generator/creation_run.h"
#include "model/period_store.h"
#include "support/roster_checker.h"
#include "support/run_reports.h"

namespace attempttest {
namespace {

struct PlannedTimeCase {
  std::string name;
  int seed;         // 乱数系列
  bool adjustDays;  // 勤務日数調整
  bool limits;      // a weekly work-day limit and unavailable shifts too
};
void PrintTo(const PlannedTimeCase& c, std::ostream* os) { *os << c.name; }

class PlannedTimeRun : public AttemptTest, public ::testing::WithParamInterface<PlannedTimeCase> {};

TEST_P(PlannedTimeRun, KeepsEveryRequestedDayOffAndThePlannedTime) {
  const PlannedTimeCase& c = GetParam();
  prepare(plannedtime::ward(c.seed, c.limits),
          plannedtime::conditions(c.adjustDays, true, c.limits));
  generator::RunCreation();
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  const plannedtime::StoredAgainstPlan found = plannedtime::storedAgainstPlan();
  EXPECT_GT(found.reserved, 0);
  EXPECT_EQ(found.lost, QStringList())
      << found.reserved - found.lost.size() << " of " << found.reserved << " kept";
  EXPECT_EQ(found.overPlan, QStringList()) << found.hoursOver << " hours above the plan";
  // No reserved or unavailable cell, forbidden pair or missing successor;
  // a run or week over its limit is one the program reported.
  const rostercheck::RunReports reports = rostercheck::CollectRunReports();
  ASSERT_TRUE(reports.read);
  QStringList cellBreaks, unreported;
  for (const rostercheck::Break& b : rostercheck::CheckStoredRoster(db::Cn().handle())) {
    if (rostercheck::isCellRule(b.rule))
      cellBreaks << b.text();
    else if (!rostercheck::isReported(b, reports))
      unreported << b.text();
  }
  EXPECT_EQ(cellBreaks, QStringList());
  EXPECT_EQ(unreported, QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlannedTimeRun,
    ::testing::Values(
        PlannedTimeCase{"Series1WorkDaysAdjusted", -1, true, false},
        PlannedTimeCase{"Series2WorkDaysAdjusted", -2, true, false},
        PlannedTimeCase{"Series3WorkDaysAdjusted", -3, true, false},
        PlannedTimeCase{"Series1WorkDaysNotAdjusted", -1, false, false},
        PlannedTimeCase{"Series2WorkDaysNotAdjusted", -2, false, false},
        PlannedTimeCase{"Series3WorkDaysNotAdjusted", -3, false, false},
        PlannedTimeCase{"Series1WorkDaysAdjustedWeekLimitUnavailable", -1, true, true},
        PlannedTimeCase{"Series2WorkDaysNotAdjustedWeekLimitUnavailable", -2, false, true},
        PlannedTimeCase{"Series3WorkDaysNotAdjustedWeekLimitUnavailable", -3, false, true}),
    [](const auto& info) { return info.param.name; });

// On a ward whose 明 is a work type of 0 hours and whose members are planned
// at full time, every fill of the hours adjustment adds hours: no day off is
// given up for a shift of no hours, and every member keeps the planned days
// off.
class ZeroHourShiftRun : public AttemptTest,
                         public ::testing::WithParamInterface<zerohour::Case> {};

TEST_P(ZeroHourShiftRun, FillsOnlyWhatAddsHoursAndKeepsThePlannedDaysOff) {
  const zerohour::Case& c = GetParam();
  prepare(zerohour::ward(c.members, c.seed), zerohour::conditions(c.members, false, true));
  zerohour::HoursFillWatch watch(*m_ui);
  generator::RunCreation();
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  EXPECT_GT(watch.runs, 0);
  zerohour::expectOnlyFillsAddingHours(watch, c.members);
  EXPECT_EQ(plannedtime::storedAgainstPlan(zerohour::kPlannedHours).overPlan, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, ZeroHourShiftRun, ::testing::ValuesIn(zerohour::kCases),
                         [](const auto& info) { return info.param.name; });

// With the roster kept (シフト表非初期化), the days off typed into it are
// held for the run as reserved ones are: the hours adjustment leaves them.
class PlannedTimeKeptRoster : public AttemptTest {};

TEST_F(PlannedTimeKeptRoster, KeepsItsTypedDaysOffThroughTheHoursAdjustment) {
  prepare(plannedtime::ward(-1), plannedtime::conditions(false));
  ui::controlWindow().setMenuChecked(QStringLiteral("mnuReMake"), -1, true);
  std::vector<std::pair<int, int>> typed;
  for (int m = 1; m <= 12; ++m) {
    const int d = m * 5 % 30 + 2;
    typed.emplace_back(m, d);
    model::SetSheetText(m, d, common::GetShiftAbbr(plannedtime::kRequested), false);
  }
  generator::RunCreation();
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  std::map<std::pair<int, int>, int> stored = plannedtime::storedCells();
  QStringList lost;
  for (const auto& [m, d] : typed)
    if (stored[{m, d}] != plannedtime::kRequested)
      lost << QStringLiteral("%1/%2 %3").arg(m).arg(d).arg(stored[{m, d}]);
  EXPECT_EQ(lost, QStringList());
}

}  // namespace
}  // namespace attempttest
