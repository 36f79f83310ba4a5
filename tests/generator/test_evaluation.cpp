/*
 * Checks the roster scoring functions by value: small rosters go into the shared period state, and
 * each result is compared with a figure worked out by hand. load() rebuilds the period from
 * scratch, the case then adjusts weights, past totals or day classes, and one evaluation function
 * is called. The state is global, so the tests with hand-built periods reset it when they finish.
 * Further tests cover periods with nothing to spread, the missing planned work days that
 * CalcEvaluation stores per member, and shift type weights read from the database.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/period_state.h"
#include "generator/evaluation.h"
#include "generator/generator_state.h"
#include "model/run_counting.h"
#include "support/period_db_fixture.h"
#include "support/period_fixture.h"

namespace {

// Work type 1 (日), rest type 2 (公) and, in the three-type periods, work
// type 3 (夜) shown before the others.
const std::vector<testsupport::ShiftType> kTwoTypes = {
    {1, "日勤", "日", 1, 8, {}, {}},
    {2, "公休", "公", 0, 0, {}, {}},
};
const std::vector<testsupport::ShiftType> kThreeTypes = {
    {3, "夜勤", "夜", 1, 8, {}, {}},
    {1, "日勤", "日", 1, 8, {}, {}},
    {2, "公休", "公", 0, 0, {}, {}},
};

struct Period {
  std::vector<testsupport::ShiftType> types;
  // One text per member, one character per day from day 0: "0" day off, a
  // digit the shift number, "?" undecided.
  std::vector<const char*> roster;
};

// Every weight 0 but those a case sets.
void clearWeights(model::PeriodState& p) {
  p.WeightEachDaysNow = p.WeightEachDays = p.WeightHolidayWorkNow = p.WeightHolidayWork = 0;
  p.WeightSingleWorkTotalNow = p.WeightSingleRestTotalNow = 0;
  p.WeightSingleWorkSpreadNow = p.WeightSingleRestSpreadNow = 0;
  p.PriorityShift = p.PriorityRate = p.PriorityRateNow = 0;
}

// Types, members and roster go in before CalcMemberSum, which totals what is already there. A
// case's settings run after load(), so a setting that altered the roster would leave those sums
// out of date.
void load(const Period& period) {
  model::resetPeriod();
  generator::resetState();
  model::PeriodState& p = model::period();
  testsupport::setShiftTypes(period.types);
  std::vector<testsupport::Member> members;
  for (size_t i = 0; i < period.roster.size(); ++i)
    members.push_back({static_cast<int>(101 + i), QString::number(i), -1, 0});
  testsupport::setMembers(members);
  testsupport::setRoster(period.roster);
  // ShiftWeight is indexed by display row from 1, so the types have to be set first.
  for (int r = 1; r <= p.Shift_Cnt; ++r) p.ShiftWeight[r] = 1;
  // Fixes the weekdays, which the rest-weekday cases count days off by: 1 April 2024 is a Monday.
  p.RosterYear = 2024;
  p.RosterMonth = 4;
  clearWeights(p);
  model::CalcMemberSum();
}

// settings may be empty and runs after load(); value then calls the function under test.
struct ValueCase {
  const char* name;
  Period period;
  std::function<void(model::PeriodState&)> settings;
  std::function<double()> value;
  double expected;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

// From day 1 on the members work 3 and 5 days. Each lies 1 from the mean of 4, and that deviation
// divided by the two shift types gives the 0.5 many cases start from.
const Period kExample{kTwoTypes, {"011100000", "011111000"}};
// Days 2 and 3 are holiday-class days.
const Period kHolidays{kThreeTypes, {"01100", "01000"}};

float asSingle(const vb::Variant& v) { return v.toSingle(); }
double total() { return generator::CalcEvaluation(); }
double shiftNow(int q) { return asSingle(generator::ShiftDevNow(q)); }
double shiftTotal(int q) { return asSingle(generator::ShiftDevTotal(q)); }
double holidayNow() { return asSingle(generator::HolidayDevNow()); }
double holidayTotal() { return asSingle(generator::HolidayDevTotal()); }
double runs(const char* kind) { return generator::SingleRunCount(QString::fromUtf8(kind)); }

void holidays(model::PeriodState& p) {
  p.DayClass[2] = 1;
  p.DayClass[3] = 2;
}

class Value : public ::testing::TestWithParam<ValueCase> {
 protected:
  void TearDown() override { model::resetPeriod(); }
};

TEST_P(Value, IsAsComputedByHand) {
  const ValueCase& c = GetParam();
  load(c.period);
  // Cases without settings hold an empty std::function, and calling one throws.
  if (c.settings) c.settings(model::period());
  // Exact equality with no tolerance, so expected thirds and sevenths are written as float
  // divisions.
  EXPECT_EQ(static_cast<float>(c.value()), static_cast<float>(c.expected));
}

// In the undecided case the members have 2 and 3 days, each 0.5 from the mean, and two types make
// that 0.25. In the first rest-weekday case one member is off on days 1 and 2 and the other on
// neither: two weekdays deviate by 0.5 each, and their sum of 1 is divided by 7.
const ValueCase kValueCases[] = {
    {"TwoMembersOnThreeAndFiveDays", kExample, {}, [] { return shiftNow(-1); }, 0.5},
    {"TermOneIsWeighted", kExample, [](auto& p) { p.WeightEachDaysNow = 10; }, total, 5},
    {"WeightOfTwoAndAHalf", kExample, [](auto& p) { p.ShiftWeight[1] = 2.5f; },
     [] { return shiftNow(-1); }, 1.25},
    {"OneTypeStillDividedByAllTypes", kExample, {}, [] { return shiftNow(1); }, 0.5},
    {"RestTypeAloneIsZero", kExample, {}, [] { return shiftNow(2); }, 0},
    {"PastTotalsEvenOut", kExample,
     [](auto& p) {
       // Flags hold -1 for on. Member 1's 3 days plus 2 past days equal member 2's 5, so the
       // deviation is 0.
       p.UsePastTotal = -1;
       p.Member_Sum_Past[1][1] = 2;
     },
     [] { return shiftTotal(-1); }, 0},
    {"PastTotalsUnused", kExample, [](auto& p) { p.Member_Sum_Past[1][1] = 2; },
     [] { return shiftTotal(-1); }, 0.5},
    {"PastOfRestTypeIgnored", kExample,
     [](auto& p) {
       p.UsePastTotal = -1;
       p.Member_Sum_Past[1][2] = 4;
     },
     [] { return shiftTotal(-1); }, 0.5},
    {"UndecidedIsNoWork", {kTwoTypes, {"0?11", "0111"}}, {}, [] { return shiftNow(-1); }, 0.25},
    {"EvenRosterScoresZero",
     {kThreeTypes, {"013021302", "013021302"}},
     [](auto& p) {
       // Identical rows have no deviation whatever the weights. The run total weights stay 0
       // because those terms count runs instead of comparing members.
       holidays(p);
       p.WeightEachDaysNow = p.WeightEachDays = p.WeightHolidayWorkNow = p.WeightHolidayWork = 10;
       p.WeightSingleWorkSpreadNow = p.WeightSingleRestSpreadNow = 1;
     },
     total,
     0},
    {"OneMemberCountsRunsOnly",
     {kTwoTypes, {"0110100"}},
     [](auto& p) {
       // A single member cannot deviate, so the weights of 10 and 7 add nothing. Day 4 is a lone
       // work day and day 3 a lone day off: 1 * 3 + 1 * 5 = 8.
       p.WeightEachDaysNow = p.WeightEachDays = 10;
       p.WeightSingleWorkTotalNow = 3;
       p.WeightSingleRestTotalNow = 5;
       p.WeightSingleWorkSpreadNow = p.WeightSingleRestSpreadNow = 7;
     },
     total,
     8},
    {"DayOneNotJudgedWithoutInitValue", {kTwoTypes, {"10111"}}, {}, [] { return runs("休み"); }, 0},
    {"DayOneJudgedAgainstDayZero",
     {kTwoTypes, {"10111"}},
     [](auto& p) { p.UseInitValue = -1; },
     [] { return runs("休み"); },
     1},
    {"DayBeforeLastJudged", {kTwoTypes, {"0000010"}}, {}, [] { return runs("勤務"); }, 1},
    {"LastDayNeverJudged", {kTwoTypes, {"0000001"}}, {}, [] { return runs("勤務"); }, 0},
    {"SpreadOfOneDayRuns",
     {kTwoTypes, {"00100", "00000"}},
     {},
     [] { return asSingle(generator::SingleRunSpread(QStringLiteral("勤務"))); },
     0.5},
    {"ZeroWeightsRemoveTerms", kExample, {}, total, 0},
    {"NegativeWeightKeepsItsSign", kExample, [](auto& p) { p.WeightEachDaysNow = -4; }, total, -2},
    {"RestTypePriorityAddsNothing", kExample,
     [](auto& p) {
       p.WeightEachDaysNow = 10;
       p.PriorityShift = 2;
       p.PriorityRateNow = p.PriorityRate = 10;
     },
     total, 5},
    {"PriorityWithoutShiftTypeAddsNothing", kExample,
     [](auto& p) {
       p.WeightEachDaysNow = 10;
       p.PriorityShift = 9;
       p.PriorityRateNow = p.PriorityRate = 10;
     },
     total, 5},
    {"WorkPriorityCountedAgain", kExample,
     [](auto& p) {
       p.WeightEachDaysNow = 10;
       // The priority shift is scored again on its own: 0.5 * 3 for this period and 0.5 * -1 with
       // past totals, on top of the plain 5.
       p.PriorityShift = 1;
       p.PriorityRateNow = 3;
       p.PriorityRate = -1;
     },
     total, 5 + 1.5 - 0.5},
    {"HolidaysSumEveryColumn", kHolidays, holidays, holidayNow, 1},
    {"HolidaysWithPastAverageTypeColumns", kHolidays, holidays, holidayTotal,
     static_cast<double>(2.0f / 3.0f)},
    {"PastHolidaysEvenOut", kHolidays,
     [](auto& p) {
       holidays(p);
       // The column is the shift number, although shift 1 stands in display row 2. Work is now 1
       // against 1, and the days off, 1 against 2, give 0.5, which is not divided by the three
       // types.
       p.Member_Sum_K_Shift[2][1] = 1;
     },
     holidayTotal, 0.5},
    {"PastDaysOffCountInColumnZero", kHolidays,
     [](auto& p) {
       holidays(p);
       // Days off become 2 against 2, leaving shift 1's 0.5 divided by three types. Without past
       // tallies both parts add up: 0.5 + 0.5 / 3 = 2/3.
       p.Member_Sum_K_Shift[1][0] = 1;
     },
     holidayTotal, static_cast<double>(0.5f / 3.0f)},
    {"HolidayTermsWeighted", kHolidays,
     [](auto& p) {
       holidays(p);
       p.WeightHolidayWorkNow = 3;
       p.WeightHolidayWork = 3;
       p.WeightEachDaysNow = p.WeightEachDays = 0;
     },
     total, static_cast<float>(3.0 + static_cast<double>(2.0f / 3.0f) * 3)},
    {"RestWeekdaysOfDaysOff",
     {kTwoTypes, {"000", "011"}},
     {},
     [] { return asSingle(generator::RestWeekdayDevNow()); },
     static_cast<double>(1.0f / 7.0f)},
    {"RestTypeIsNoRestWeekday",
     {kTwoTypes, {"022", "011"}},
     {},
     [] { return asSingle(generator::RestWeekdayDevNow()); },
     0},
};

INSTANTIATE_TEST_SUITE_P(Evaluation, Value, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Evaluation, NothingToSpreadGivesZeroAndWritesNothing) {
  for (const Period& period : {Period{kTwoTypes, {}}, Period{{}, {"0111", "0100"}}}) {
    load(period);
    model::PeriodState& p = model::period();
    p.WeightEachDaysNow = 10;
    // A marker in the column CalcEvaluation fills, to show that it returns before storing
    // anything.
    p.Member_Sum[1][33] = 42;
    EXPECT_EQ(generator::CalcEvaluation(), 0.0f);
    EXPECT_EQ(p.Member_Sum[1][33], 42.0f);
    // The deviations come back empty rather than 0, which keeps this case apart from an even
    // roster.
    EXPECT_TRUE(generator::ShiftDevNow(-1).isEmpty());
    EXPECT_TRUE(generator::ShiftDevTotal(-1).isEmpty());
    EXPECT_TRUE(generator::HolidayDevNow().isEmpty());
    EXPECT_TRUE(generator::HolidayDevTotal().isEmpty());
    EXPECT_TRUE(generator::RestWeekdayDevNow().isEmpty());
    EXPECT_TRUE(generator::SingleRunSpread(QStringLiteral("休み")).isEmpty());
  }
  model::resetPeriod();
}

// Column 33 takes planned minus worked days, counted by each type's day value. Member 2 works a
// half day and four whole days, 4.5 against a plan of 4, so the result may be negative.
TEST(Evaluation, StoresMissingPlannedWorkDays) {
  load({{{1, "日勤", "日", 1, 8, {}, {}}, {4, "半日", "半", 0.5, 4, {}, {}}},
        {"011100000", "041111000", "000000000"}});
  model::PeriodState& p = model::period();
  p.PlanWorkDays[1] = 6;
  p.PlanWorkDays[2] = 4;
  p.PlanWorkDays[3] = 0;
  p.Member_Sum[4][33] = 42;  // beyond the members
  generator::CalcEvaluation();
  EXPECT_EQ(p.Member_Sum[1][33], 3.0f);
  EXPECT_EQ(p.Member_Sum[2][33], -0.5f);
  EXPECT_EQ(p.Member_Sum[3][33], 0.0f);
  EXPECT_EQ(p.Member_Sum[4][33], 42.0f);
  model::resetPeriod();
}

class OptimiserWeight : public testsupport::PeriodDb {};

// 最適化加重 as the loader reads it: 2.5 weighs 2.5, 1 and empty weigh 1.
TEST_F(OptimiserWeight, ScalesTheDeviationOfItsType) {
  exec(QStringLiteral("UPDATE T_勤務種別表 SET 最適化加重=2.5 WHERE [No]=1"));
  exec(QStringLiteral("UPDATE T_勤務種別表 SET 最適化加重=1 WHERE [No]=2"));
  // This is the fixture's load(), not the one above. The weights are updated first because they
  // are read while loading.
  ASSERT_GT(load(), 0);
  model::PeriodState& p = model::period();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d) p.Time_Table[m][d] = 0;
  // The same spread for 日 (1), 夜 (2) and 半 (3): the first member works
  // each of them once.
  p.Time_Table[1][1] = 1;
  p.Time_Table[1][2] = 2;
  p.Time_Table[1][3] = 3;
  const float night = generator::ShiftDevNow(2).toSingle();
  // With a deviation of 0 the ratios below would hold for any weight.
  ASSERT_GT(night, 0.0f);
  EXPECT_FLOAT_EQ(generator::ShiftDevNow(1).toSingle(), 2.5f * night);
  EXPECT_EQ(generator::ShiftDevNow(3).toSingle(), night);
  // -1 adds up the types: 2.5 + 1 + 1 = 4.5.
  EXPECT_FLOAT_EQ(generator::ShiftDevNow(-1).toSingle(), 4.5f * night);
}

}  // namespace
