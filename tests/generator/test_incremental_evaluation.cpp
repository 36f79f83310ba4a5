/*
 * Proves that the score kept up to date exchange by exchange equals a full evaluation to the last
 * bit. A random period is built in the global state, recount() sets the starting score, and each
 * SwapCell on the roster is followed by swapped() with the same members and day. CalcEvaluation
 * then scores the whole roster again for comparison. The missing work days that both store per
 * member are compared as well.
 */
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "common/period_state.h"
#include "generator/evaluation.h"
#include "generator/generator_state.h"
#include "generator/incremental_evaluation.h"
#include "model/run_counting.h"
#include "model/work_arrays.h"
#include "support/period_fixture.h"

namespace {

// The seed drives both the period and the exchanges, so a failing case can be repeated with the
// same standard library.
struct ExactnessCase {
  const char* name;
  bool useInitValue;
  bool usePastTotal;
  int members;
  unsigned seed;
};

void PrintTo(const ExactnessCase& c, std::ostream* os) { *os << c.name; }

// Shift types numbered out of display order with a half day, two rest types
// and a priority shift; holiday-class days, fractional past totals, past
// holiday tallies, undecided cells and a previous period's last day.
void randomPeriod(const ExactnessCase& c, std::mt19937& rng) {
  model::resetPeriod();
  generator::resetState();
  model::PeriodState& p = model::period();
  testsupport::setShiftTypes({
      {3, "日勤", "日", 1, 8, {}, {}},
      {5, "半日", "半", 0.5, 4, {}, {}},
      {1, "夜勤", "夜", 1, 7.5, {}, {}},
      {7, "公休", "公", 0, {}, {}, {}},
      {2, "遅番", "遅", 1, 7.75, {}, {}},
      {6, "有休", "有", 0, {}, {}, {}},
  });
  std::vector<testsupport::Member> members;
  for (int i = 1; i <= c.members; ++i) members.push_back({100 + i, QString::number(i), -1, 8});
  testsupport::setMembers(members);
  p.RosterYear = 2024;
  p.RosterMonth = 5;
  p.Day_Cnt = 31;
  p.UseInitValue = c.useInitValue ? -1 : 0;
  p.UsePastTotal = c.usePastTotal ? -1 : 0;
  const float weights[] = {1, 2.5f, 1, 1, 2, 3};
  // Weights go by display row, not shift number: 2.5 belongs to row 2, which is shift 5.
  for (int r = 1; r <= 6; ++r) p.ShiftWeight[r] = weights[r - 1];
  p.WeightEachDaysNow = 10;
  p.WeightEachDays = 7;
  p.WeightHolidayWorkNow = 10;
  p.WeightHolidayWork = -3;
  p.WeightSingleWorkTotalNow = 1;
  p.WeightSingleRestTotalNow = 2;
  p.WeightSingleWorkSpreadNow = 3;
  p.WeightSingleRestSpreadNow = 1;
  p.PriorityShift = 1;
  p.PriorityRateNow = 10;
  p.PriorityRate = 4;
  for (int d = 1; d <= p.Day_Cnt; ++d) p.DayClass[d] = static_cast<int16_t>(d % 7 < 2 ? 2 : 0);
  // Day 15 was given class 2 by the loop (15 % 7 = 1), so this has to come after it.
  p.DayClass[15] = 1;
  // Repeated values are drawn more often: 0 and 3 come up 3 times in 14 each. 200 is no shift
  // number and makes an undecided cell.
  const int32_t values[] = {0, 0, 0, 3, 3, 3, 5, 1, 1, 7, 2, 2, 6, 200};
  std::uniform_int_distribution<size_t> pick(0, std::size(values) - 1);
  for (int m = 1; m <= c.members; ++m) {
    for (int d = 0; d <= p.Day_Cnt; ++d) p.Time_Table[m][d] = values[pick(rng)];
    // Adding 0.1, which a float cannot hold exactly, makes the totals sensitive to the order of
    // additions.
    for (int s : {1, 2, 3, 5}) p.Member_Sum_Past[m][s] = static_cast<float>(rng() % 40) / 4 + 0.1f;
    for (int s : {0, 1, 3, 7}) p.Member_Sum_K_Shift[m][s] = static_cast<float>(rng() % 5);
    p.PlanWorkDays[m] = static_cast<int>(18 + rng() % 6);
  }
  model::CalcMemberSum();
}

std::vector<uint32_t> missingDays() {
  std::vector<uint32_t> v;
  // Covers the whole column, not just the members in use, so a stray write shows. Bit patterns
  // also tell 0 from -0, which == does not.
  for (int m = 0; m <= model::kMaxMember; ++m)
    v.push_back(std::bit_cast<uint32_t>(model::period().Member_Sum[m][33]));
  return v;
}

class IncrementalExactness : public ::testing::TestWithParam<ExactnessCase> {
 protected:
  void TearDown() override { model::resetPeriod(); }
};

// Exchanges of every kind: same member, equal cells, day 0, work for rest,
// holiday-class days; each one is compared with a full evaluation.
TEST_P(IncrementalExactness, EqualsFullEvaluationAfterEveryExchange) {
  const ExactnessCase& c = GetParam();
  std::mt19937 rng(c.seed);
  randomPeriod(c, rng);
  model::PeriodState& p = model::period();
  generator::IncrementalEvaluation eval;
  // recount() has to come before the first swapped(), which builds on its result.
  ASSERT_EQ(std::bit_cast<uint32_t>(eval.recount()),
            std::bit_cast<uint32_t>(generator::CalcEvaluation()));
  std::uniform_int_distribution<int> member(1, c.members), day(0, p.Day_Cnt);
  for (int i = 0; i < 4000; ++i) {
    const int a = member(rng), b = member(rng), d = day(rng);
    // The roster is exchanged first; swapped() is then told what has changed.
    generator::SwapCell(a, b, d);
    const float incremental = eval.swapped(a, b, d);
    // Saved before CalcEvaluation, which writes the same column and would hide a wrong value.
    const std::vector<uint32_t> kept = missingDays();
    const float full = generator::CalcEvaluation();
    ASSERT_EQ(std::bit_cast<uint32_t>(incremental), std::bit_cast<uint32_t>(full))
        << "exchange " << i << ": " << a << " and " << b << " on day " << d << ", " << incremental
        << " against " << full;
    ASSERT_EQ(kept, missingDays()) << "exchange " << i;
    // Exchanges that are taken back leave the value where it was.
    if (i % 3 == 0) {
      // The same exchange again restores the roster. The evaluation is told of it too, or its
      // score would no longer match the table.
      generator::SwapCell(a, b, d);
      ASSERT_EQ(std::bit_cast<uint32_t>(eval.swapped(a, b, d)),
                std::bit_cast<uint32_t>(generator::CalcEvaluation()));
    }
  }
  // Each exchange has to leave the member sums current, without a pending recount.
  EXPECT_FALSE(p.SumsStale);
}

// The two-member case often draws the same member twice; the full roster reaches the upper bound
// of the member tables.
const ExactnessCase kExactnessCases[] = {
    {"WithInitValueAndPast", true, true, 40, 1},      {"WithoutInitValue", false, true, 40, 2},
    {"WithoutPastTotals", true, false, 40, 3},        {"TwoMembers", false, true, 2, 4},
    {"FullRoster", true, true, model::kMaxMember, 5},
};
INSTANTIATE_TEST_SUITE_P(Evaluation, IncrementalExactness, ::testing::ValuesIn(kExactnessCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IncrementalEvaluation, NothingToSpreadStaysZero) {
  model::resetPeriod();
  testsupport::setShiftTypes({{1, "日勤", "日", 1, 8, {}, {}}});
  generator::IncrementalEvaluation eval;
  EXPECT_EQ(eval.recount(), 0.0f);
  // No members are set, so rows 1 and 2 are outside the roster and the score must stay 0.
  EXPECT_EQ(eval.swapped(1, 2, 1), 0.0f);
  model::resetPeriod();
}

}  // namespace
