// The reads that fill the reserved, unavailable and planned-days grids and
// count their clashes, with another program holding the file: each answers
// "could not tell", never "none" (no reservation, no clash, no figure).

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "common/grid.h"
#include "conditions/plan_days_grid.h"
#include "conditions/reserve_grid.h"
#include "conditions/unavail_grid.h"
#include "support/failed_loads.h"
#include "support/period_db_fixture.h"

namespace {

struct GridRead {
  const char* name;
  // Lays the grid out as its window does (before the file is held).
  std::function<void(grid::Grid&)> setUp;
  // The read: true when it gave an answer.
  std::function<bool(grid::Grid&)> answered;
};
void PrintTo(const GridRead& r, std::ostream* os) { *os << r.name; }

void reservedGrid(grid::Grid& g) { conditions::SetUpReservedGrid(g); }
void unavailGrid(grid::Grid& g) {
  conditions::SetUpUnavailGrid(g, conditions::ReadUnavailLayout());
}

const GridRead kReads[] = {
    {"LoadReservedGrid", reservedGrid,
     [](grid::Grid& g) { return conditions::LoadReservedGrid(g).has_value(); }},
    {"CheckReservedClashes", reservedGrid,
     [](grid::Grid& g) { return conditions::CheckReservedClashes(g).has_value(); }},
    {"LoadUnavailable", unavailGrid,
     [](grid::Grid& g) {
       conditions::StoredUnavail stored;
       return conditions::LoadUnavailable(g, false, stored).has_value();
     }},
    {"CheckReserveOverlap", unavailGrid,
     [](grid::Grid& g) { return conditions::CheckReserveOverlap(g, false).has_value(); }},
    {"LoadPlanGrid", conditions::SetUpPlanGrid,
     [](grid::Grid& g) { return conditions::LoadPlanGrid(g); }},
};

class ConditionGridRead : public testsupport::PeriodDb,
                          public testing::WithParamInterface<GridRead> {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    load();
  }
};

TEST_P(ConditionGridRead, AnswersWhileTheFileIsFree) {
  grid::Grid g;
  GetParam().setUp(g);
  EXPECT_TRUE(GetParam().answered(g));
}

TEST_P(ConditionGridRead, CannotTellWhileAnotherProgramHoldsTheFile) {
  grid::Grid g;
  GetParam().setUp(g);
  testsupport::FailingLoad held(testsupport::LoadFailure::HeldDuringLoad, dbFile(), QString());
  EXPECT_FALSE(GetParam().answered(g));
}

INSTANTIATE_TEST_SUITE_P(Reads, ConditionGridRead, testing::ValuesIn(kReads),
                         [](const testing::TestParamInfo<GridRead>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
