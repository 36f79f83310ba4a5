// Whole creation runs with the working time adjusted, on a ward whose
// members have a planned total time and days off requested and reserved,
// read back from the stored roster: every request stays, no member ends
// above the planned time and no cell rule is broken, with the work days
// adjusted or not.

#include <gtest/gtest.h>

#include "attempt_fixture.h"
#include "generator/creation_run.h"
#include "model/period_store.h"
#include "support/roster_checker.h"

namespace attempttest {
namespace {

struct PlannedTimeCase {
  std::string name;
  int seed;         // 乱数系列
  bool adjustDays;  // 勤務日数調整
};
void PrintTo(const PlannedTimeCase& c, std::ostream* os) { *os << c.name; }

class PlannedTimeRun : public AttemptTest, public ::testing::WithParamInterface<PlannedTimeCase> {};

TEST_P(PlannedTimeRun, KeepsEveryRequestedDayOffAndThePlannedTime) {
  const PlannedTimeCase& c = GetParam();
  prepare(plannedtime::ward(c.seed), plannedtime::conditions(c.adjustDays));
  generator::RunCreation();
  ASSERT_EQ(model::SaveShiftData(true, true), 0);
  const plannedtime::StoredAgainstPlan found = plannedtime::storedAgainstPlan();
  EXPECT_GT(found.reserved, 0);
  EXPECT_EQ(found.lost, QStringList())
      << found.reserved - found.lost.size() << " of " << found.reserved << " kept";
  EXPECT_EQ(found.overPlan, QStringList()) << found.hoursOver << " hours above the plan";
  QStringList cellBreaks;
  for (const rostercheck::Break& b : rostercheck::CheckStoredRoster(db::Cn().handle()))
    if (rostercheck::isCellRule(b.rule)) cellBreaks << b.text();
  EXPECT_EQ(cellBreaks, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, PlannedTimeRun,
                         ::testing::Values(PlannedTimeCase{"Series1WorkDaysAdjusted", -1, true},
                                           PlannedTimeCase{"Series2WorkDaysAdjusted", -2, true},
                                           PlannedTimeCase{"Series3WorkDaysAdjusted", -3, true},
                                           PlannedTimeCase{"Series1WorkDaysNotAdjusted", -1, false},
                                           PlannedTimeCase{"Series2WorkDaysNotAdjusted", -2, false},
                                           PlannedTimeCase{"Series3WorkDaysNotAdjusted", -3,
                                                           false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace attempttest
