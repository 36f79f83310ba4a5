// The judged exchanges of the optimiser, the random exchange and the
// work-day equalisation: what each keeps on small rosters, that the sums
// stay those of a full recount, that days before StartDayIdx stay, and that
// the incremental evaluation keeps the same exchanges as a full count.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>

#include "common/random_series.h"
#include "generator/evaluation.h"
#include "generator/incremental_evaluation.h"
#include "generator/optimize_window.h"
#include "generator/optimizer_moves.h"
#include "generator/optimizer_rounds.h"
#include "generator/random_exchange.h"
#include "generator/work_day_equalisation.h"
#include "rule_fixture.h"

namespace {

using namespace rulestest;

// One member's days 1 .. 30: '.' a day off, 'D' the day shift, 'N' the night.
void days(int member, const char* cells) {
  // Character d - 1 stands for day d, so a row needs exactly 30 characters. Day 0 is not written.
  ASSERT_EQ(std::strlen(cells), 30u);
  for (int d = 1; d <= 30; ++d) {
    const char c = cells[d - 1];
    p().Time_Table[member][d] = c == 'D' ? kDay : c == 'N' ? kNight : 0;
  }
}
// The inverse of days(). A shift other than day or night becomes '?', which matches no expected
// row, so a stray value fails the comparison instead of passing as a day off.
std::string row(int member) {
  std::string s;
  for (int d = 1; d <= 30; ++d) {
    const int32_t v = p().Time_Table[member][d];
    s += v == kDay ? 'D' : v == kNight ? 'N' : v == 0 ? '.' : '?';
  }
  return s;
}
const char* const kAllDay = "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDD";
// Members who work every day have no day off to trade, which leaves the members set up before them
// as the only partners for a rest-day exchange.
void workingFrom(int firstMember) {
  for (int m = firstMember; m <= 7; ++m) days(m, kAllDay);
}

// setup and run are stored as functions because the period they touch is only prepared in the
// fixture's SetUp. setup runs before ready(), run after it. A move without a result returns 0, and
// one that returns a bool is mapped to 1 or 0.
struct MoveCase {
  const char* name;
  std::function<void()> setup;
  // Runs the move; its result as a number.
  std::function<double()> run;
  double result;
  // Members 1 .. n afterwards; "" unchecked.
  std::vector<std::string> rows;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class OptimizerMoves : public RuleTest, public ::testing::WithParamInterface<MoveCase> {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    model::LayoutSheetGrids(false);
  }
  ui::ScopedScriptedUi m_ui;
};

TEST_P(OptimizerMoves, KeepsTheJudgedExchangesAndCurrentSums) {
  const MoveCase& c = GetParam();
  c.setup();
  ready();
  const auto before = p().Time_Table;
  EXPECT_DOUBLE_EQ(c.run(), c.result);
  for (int m = 1; m <= static_cast<int>(c.rows.size()); ++m) {
    if (!c.rows[m - 1].empty()) {
      EXPECT_EQ(row(m), c.rows[m - 1]) << m;
    }
  }
  for (int m = 1; m <= p().Member_Cnt; ++m)
    for (int d = 0; d < p().StartDayIdx; ++d) EXPECT_EQ(p().Time_Table[m][d], before[m][d]);
  // The snapshot holds the sums as the move left them. CalcMemberSum then counts them anew from
  // the roster, so a move that changed cells without carrying the sums along fails here.
  const std::vector<float> sums = testsupport::sumsSnapshot();
  model::CalcMemberSum();
  EXPECT_EQ(testsupport::sumsSnapshot(), sums);
}

void plan(int member, int workDays) { p().PlanWorkDays[member] = workDays; }

const MoveCase kMoveCases[] = {
    {"AdjOveroffWithinOneDayDoesNothing",
     [] {
       // Member 1 works 29 days as planned and member 2 works 28 of 29. Being one day short is not
       // enough for an exchange, so the result is false.
       days(1, "DDDDDDDDDDDDDDDDDDDDDDDDDDDDD.");
       days(2, "DDDDDDDDDDDDDDDDDDDDDDDDDDDD..");
       workingFrom(3);
       plan(1, 29);
       plan(2, 29);
     },
     [] { return generator::AdjOveroff(-1) ? 1.0 : 0.0; },
     0,
     {"DDDDDDDDDDDDDDDDDDDDDDDDDDDDD.", "DDDDDDDDDDDDDDDDDDDDDDDDDDDD..", kAllDay, kAllDay, kAllDay,
      kAllDay, kAllDay}},
    // The list's last member gives until the gap is below two days; a giver
    // may not end above its plan.
    {"AdjOveroffGivesFromTheLastOfTheListToTheMostUnder",
     [] {
       // Member 2 works 26 days against a plan of 28. Taking the shift of member 7 on day 1 brings
       // it to 27, one day short, and the exchanges end there.
       days(2, "..DDDDDDDDDDDDDDDDDDDDDDDDDD..");
       days(1, kAllDay);
       workingFrom(3);
       plan(2, 28);
     },
     [] { return generator::AdjOveroff(-1) ? 1.0 : 0.0; },
     1,
     {kAllDay, "D.DDDDDDDDDDDDDDDDDDDDDDDDDD..", kAllDay, kAllDay, kAllDay, kAllDay,
      ".DDDDDDDDDDDDDDDDDDDDDDDDDDDDD"}},
    {"AdjOveroffLeavesTheDaysBeforeTheStart",
     [] {
       // The same shortfall, but days 1 and 2 lie before StartDayIdx 10. The first day off that
       // member 2 can still give up is day 29, so the exchange with member 7 happens there.
       days(2, "..DDDDDDDDDDDDDDDDDDDDDDDDDD..");
       days(1, kAllDay);
       workingFrom(3);
       plan(2, 28);
       p().StartDayIdx = 10;
     },
     [] { return generator::AdjOveroff(0) ? 1.0 : 0.0; },
     1,
     {kAllDay, "..DDDDDDDDDDDDDDDDDDDDDDDDDDD.", kAllDay, kAllDay, kAllDay, kAllDay,
      "DDDDDDDDDDDDDDDDDDDDDDDDDDDD.D"}},
    {"AdjOveroffKeepsNoExchangeTheJudgeRefuses",
     [] {
       // Member 2 has only days 1, 2, 29 and 30 off, and each has an entry in ReserveTable. No
       // exchange is accepted on any of them, so the call returns false although member 2 is two
       // days short.
       days(2, "..DDDDDDDDDDDDDDDDDDDDDDDDDD..");
       days(1, kAllDay);
       workingFrom(3);
       plan(2, 28);
       for (int d : {1, 2, 29, 30}) p().ReserveTable(2, d) = 1;
     },
     [] { return generator::AdjOveroff(-1) ? 1.0 : 0.0; },
     0,
     {kAllDay, "..DDDDDDDDDDDDDDDDDDDDDDDDDD..", kAllDay, kAllDay, kAllDay, kAllDay, kAllDay}},
    {"RestDayExchangeLeavesAMemberWhoWorks",
     [] {
       // Day 5 is a day off for member 2 but not for member 1, who is the one asked for. Nothing
       // moves and the value passed in, 7, comes back.
       days(1, "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDD");
       days(2, "DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD");
       workingFrom(3);
     },
     [] { return generator::RestDayExchange(1, 5, false, 7.0f); },
     7,
     {kAllDay, "DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD"}},
    {"RestDayExchangeMovesTheDayOffWhereTheJudgeAllows",
     [] {
       // Member 1 is off on day 5 and member 2 on day 10. Both days are exchanged, so each member
       // keeps one day off and each day keeps its staff. Without evaluation the 7 passed in comes
       // back unchanged.
       days(1, "DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD");
       days(2, "DDDDDDDDD.DDDDDDDDDDDDDDDDDDDD");
       workingFrom(3);
     },
     [] { return generator::RestDayExchange(1, 5, false, 7.0f); },
     7,
     {"DDDDDDDDD.DDDDDDDDDDDDDDDDDDDD", "DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD"}},
    {"RestDayExchangeEvaluatedKeepsNothingThatIsNotBelowTheBest",
     [] {
       // The same exchange is open, but with evaluation it has to get below the best value passed
       // in. Nothing gets below 0, so the roster is put back and 0 returned.
       days(1, "DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD");
       days(2, "DDDDDDDDD.DDDDDDDDDDDDDDDDDDDD");
       workingFrom(3);
     },
     [] { return generator::RestDayExchange(1, 5, true, 0.0f); },
     0,
     {"DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD", "DDDDDDDDD.DDDDDDDDDDDDDDDDDDDD"}},
    {"BreakLongRestRunsTradesADayOfTheRunForTheSameShift",
     [] {
       // Member 1 rests on days 1 to 4, one more than the limit of 3. Day 1 goes to member 2, who
       // was working it, and member 1 takes over the day off of member 2 on day 10. The run
       // shrinks to days 2 to 4 and both days keep one day shift between the two.
       days(1, "....DDDDDDDDDDDDDDDDDDDDDDDDDD");
       days(2, "DDDDDDDDD.DDDDDDDDDDDDDDDDDDDD");
       workingFrom(3);
       p().MaxRestRun = 3;
     },
     [] {
       generator::BreakLongRestRuns();
       return 0.0;
     },
     0,
     {"D...DDDDD.DDDDDDDDDDDDDDDDDDDD", ".DDDDDDDDDDDDDDDDDDDDDDDDDDDDD"}},
    {"BreakLongRestRunsNeedsTheSameShiftOnTheOtherDay",
     [] {
       // On day 10 member 1 has a night while member 2 works day 1 as a day shift. Trading would
       // turn a day shift into a night on one day and the reverse on the other, so the run of four
       // stays.
       days(1, "....NNNNNNNNNNNNNNNNNNNNNNNNNN");
       days(2, "DDDDDDDDD.DDDDDDDDDDDDDDDDDDDD");
       workingFrom(3);
       p().MaxRestRun = 3;
     },
     [] {
       generator::BreakLongRestRuns();
       return 0.0;
     },
     0,
     {"....NNNNNNNNNNNNNNNNNNNNNNNNNN", "DDDDDDDDD.DDDDDDDDDDDDDDDDDDDD"}},
    {"BreakLongRestRunsWithoutALimitDoesNothing",
     [] {
       // The roster of the first case, this time with MaxRestRun left as the fixture has it. The
       // run of four days off is not touched.
       days(1, "....DDDDDDDDDDDDDDDDDDDDDDDDDD");
       days(2, "DDDDDDDDD.DDDDDDDDDDDDDDDDDDDD");
       workingFrom(3);
     },
     [] {
       generator::BreakLongRestRuns();
       return 0.0;
     },
     0,
     {"....DDDDDDDDDDDDDDDDDDDDDDDDDD", "DDDDDDDDD.DDDDDDDDDDDDDDDDDDDD"}},
    {"OptimizeSweepForOneMemberKeepsEveryAllowedMove",
     [] {
       // Limited to member 1 and day 5, the sweep ends in the same exchange as RestDayExchange
       // and, without evaluation, hands back the 3 it was given.
       days(1, "DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD");
       days(2, "DDDDDDDDD.DDDDDDDDDDDDDDDDDDDD");
       workingFrom(3);
     },
     [] { return generator::OptimizeSweep(1, 1, 5, false, 3.0f); },
     3,
     {"DDDDDDDDD.DDDDDDDDDDDDDDDDDDDD", "DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD"}},
    {"BestSwapOnDayNeverStartsFromTheLastMember",
     [] {
       // A swap looks for its partner among later members, so member 7 has none, even with member
       // 6 off on the same day. The unchanged 1e6 shows that nothing was tried; a float holds that
       // number exactly, so it equals the double.
       days(6, "DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD");
       days(7, "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN");
     },
     [] { return generator::BestSwapOnDay(1, 7, 5, 1e6f, false); },
     1e6,
     {}},
    {"BestSwapOnDayInModeThreeDoesNothing",
     [] {
       // Members 1 and 2 differ on day 5 and the limit of 1e6 is generous, so the mode alone keeps
       // the swap from happening.
       days(1, "DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD");
       days(2, "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN");
     },
     [] { return generator::BestSwapOnDay(3, 1, 5, 1e6f, false); },
     1e6,
     {"DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD", "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"}},
};

INSTANTIATE_TEST_SUITE_P(Moves, OptimizerMoves, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A roster of day, night, half and rest cells drawn from a fixed series.
void mixedRoster() {
  // A fixed seed and a plain remainder give the same roster with every standard library, which a
  // distribution class would not. The day shift stands twice among the five kinds and so fills
  // about two fifths of the cells.
  std::mt19937 draws(7);
  const int32_t kinds[] = {kDay, kDay, kNight, kHalf, 0};
  for (int m = 1; m <= 7; ++m)
    for (int d = 1; d <= 30; ++d) p().Time_Table[m][d] = kinds[draws() % 5];
}

class OptimizerRoster : public RuleTest {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    model::LayoutSheetGrids(false);
  }
  ui::ScopedScriptedUi m_ui;
};

// Every member's best exchange on every day, once valued by full counts and
// once by the incremental evaluation: the same exchanges and values.
TEST_F(OptimizerRoster, IncrementalEvaluationKeepsTheSameExchanges) {
  mixedRoster();
  ready();
  const auto start = p().Time_Table;
  // Each call gets the value returned by the one before, so a single differing decision changes
  // what follows. All 210 values are kept, which shows where two sweeps part and not just that
  // they do.
  const auto sweep = [] {
    std::vector<float> values;
    float best = generator::CurrentEvaluation();
    for (int d = 1; d <= 30; ++d)
      for (int m = 1; m <= 7; ++m)
        values.push_back(best = generator::BestSwapOnDay(1, m, d, best, false));
    return values;
  };
  const std::vector<float> counted = sweep();
  const auto countedRoster = p().Time_Table;
  // Both the roster and what ready() derives from it go back to the start before recount(),
  // because the incremental evaluation takes its first state from the period as it stands then.
  p().Time_Table = start;
  ready();
  generator::IncrementalEvaluation incremental;
  incremental.recount();
  // The moves find the evaluator through this pointer to a local object, so it is cleared once the
  // sweep is over. The later CalcEvaluation call then stands for a full count.
  generator::state().ActiveEvaluation = &incremental;
  const std::vector<float> followed = sweep();
  generator::state().ActiveEvaluation = nullptr;
  EXPECT_EQ(followed, counted);
  EXPECT_EQ(p().Time_Table, countedRoster);
  // Without at least one kept exchange the two sweeps would agree without having tested anything.
  EXPECT_NE(p().Time_Table, start);
  EXPECT_EQ(generator::CalcEvaluation(), followed.back());
}

// Every member's days off moved on every day, by their value or not (as
// the random exchange does), some of them back onto their own day: the
// incremental evaluation stays with the roster after each call.
void expectIncrementalEvaluationFollowsDaysOffMoved(bool byValue) {
  const auto start = p().Time_Table;
  generator::IncrementalEvaluation incremental;
  incremental.recount();
  generator::state().ActiveEvaluation = &incremental;
  // By value, the start at 1e9 lets the first allowed exchange count as an improvement; from then
  // on each call has to beat the last result. Without value, 0 is passed and ignored.
  float best = 1e9f;
  for (int d = 1; d <= 30; ++d)
    for (int m = 1; m <= 7; ++m) {
      best = generator::RestDayExchange(m, d, byValue, byValue ? best : 0);
      // The bits are compared, not the numbers: the incremental value has to be the very float
      // that a full count gives, so rounding drift from adding and subtracting shows at the first
      // call that causes it.
      ASSERT_EQ(std::bit_cast<uint32_t>(incremental.value()),
                std::bit_cast<uint32_t>(generator::CalcEvaluation()))
          << "member " << m << ", day " << d;
    }
  generator::state().ActiveEvaluation = nullptr;
  EXPECT_NE(p().Time_Table, start);
}

TEST_F(OptimizerRoster, IncrementalEvaluationFollowsDaysOffMovedWithoutValue) {
  mixedRoster();
  ready();
  expectIncrementalEvaluationFollowsDaysOffMoved(false);
}

TEST_F(OptimizerRoster, IncrementalEvaluationFollowsDaysOffMovedByTheirValue) {
  mixedRoster();
  ready();
  expectIncrementalEvaluationFollowsDaysOffMoved(true);
}

TEST_F(OptimizerRoster, PassLowersTheValueAndRepeatsWithTheSeries) {
  mixedRoster();
  ready();
  const auto start = p().Time_Table;
  const float before = generator::CalcEvaluation();
  // Each run puts back the roster, the derived data and the random series, since the result
  // depends on all three. The same seed has to give the same value and the same roster.
  const auto pass = [&] {
    p().Time_Table = start;
    ready();
    p().RND_SEED = -5;
    common::MyRandomize();
    return generator::OptimizePass(30, before, 1);
  };
  const float first = pass();
  const auto roster = p().Time_Table;
  EXPECT_LT(first, before);
  EXPECT_EQ(generator::CalcEvaluation(), first);
  EXPECT_EQ(pass(), first);
  EXPECT_EQ(p().Time_Table, roster);
}

TEST_F(OptimizerRoster, StopDuringAPassLeavesNoUnjudgedExchange) {
  mixedRoster();
  ready();
  int calls = 0;
  // The clock moves 20 ms on each call, so any waiting on it comes to an end, and the stop is
  // pressed on the 40th call, in the middle of the pass.
  m_ui->onDoEvents = [&] {
    m_ui->clockMs += 20;
    if (++calls == 40) generator::PressOptimizeStop();
  };
  const float before = generator::CalcEvaluation();
  const float best = generator::OptimizePass(30, before, 1);
  EXPECT_EQ(shell::state().StopFlag, -1);
  // The returned best has to be the value of the roster left behind. An exchange that was being
  // tried when the stop came would make the two differ. The flag stays at -1 for the caller to
  // see.
  EXPECT_EQ(generator::CalcEvaluation(), best);
  EXPECT_LT(best, before);
  const std::vector<float> sums = testsupport::sumsSnapshot();
  model::CalcMemberSum();
  EXPECT_EQ(testsupport::sumsSnapshot(), sums);
}

TEST_F(OptimizerRoster, RoundsLowerTheValueKeepTheStartAndRepeat) {
  mixedRoster();
  p().StartDayIdx = 4;
  ready();
  const auto start = p().Time_Table;
  const float before = generator::CalcEvaluation();
  // As for a single pass, the roster and the series are set back before each run. With StartDayIdx
  // at 4, days 0 to 3 must come out as they went in.
  const auto rounds = [&] {
    p().Time_Table = start;
    ready();
    p().RND_SEED = -9;
    common::MyRandomize();
    return generator::OptimizeRounds(3, 30, 1, false, 0);
  };
  const float after = rounds();
  const auto roster = p().Time_Table;
  EXPECT_LE(after, before);
  EXPECT_EQ(generator::CalcEvaluation(), after);
  for (int m = 1; m <= 7; ++m)
    for (int d = 0; d < 4; ++d) EXPECT_EQ(roster[m][d], start[m][d]);
  const std::vector<float> sums = testsupport::sumsSnapshot();
  model::CalcMemberSum();
  EXPECT_EQ(testsupport::sumsSnapshot(), sums);
  EXPECT_FALSE(generator::frm最適化().loaded);
  EXPECT_EQ(rounds(), after);
  EXPECT_EQ(p().Time_Table, roster);
}

// Both ways of doing nothing return 0, not the roster's value: no rounds asked for, and a stop
// flag that is already set on entry. The window is not left loaded in either case.
TEST_F(OptimizerRoster, RoundsDoNothingWhenStoppedOrAskedForNone) {
  mixedRoster();
  ready();
  const auto start = p().Time_Table;
  EXPECT_EQ(generator::OptimizeRounds(0, 30, 1, false, 0), 0);
  shell::state().StopFlag = -1;
  EXPECT_EQ(generator::OptimizeRounds(3, 30, 1, false, 0), 0);
  EXPECT_EQ(p().Time_Table, start);
  EXPECT_FALSE(generator::frm最適化().loaded);
}

// 確保優先 decides whose lone days refuse an exchange: members 1 and 2
// differ on day 5 alone, where the exchange leaves member 2 a lone day off.
struct LoneCase {
  const char* name;
  int kakuho;
  // Whether the exchange stays when member 2 is drawn first, and second.
  bool keptWhenFirst, keptWhenSecond;
};
void PrintTo(const LoneCase& c, std::ostream* os) { *os << c.name; }

class RandomExchangeLone : public OptimizerRoster,
                           public ::testing::WithParamInterface<LoneCase> {};

TEST_P(RandomExchangeLone, TestsTheMembersThatTheSettingSelects) {
  const LoneCase& c = GetParam();
  days(1, "DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD");
  days(2, kAllDay);
  // Both counts are cut to 2, so the draws can only name members 1 and 2 and the result for a seed
  // can be predicted.
  p().Member_Cnt = p().Member_Cnt2 = 2;
  p().KakuhoPriority = c.kakuho;
  ready();
  model::sheets().flxSheet.setRedraw(false);
  // Twelve series are tried to meet the possible orders of drawing. The rows are written anew for
  // each, because a kept exchange would otherwise change the next starting roster.
  for (int seed = -1; seed >= -12; --seed) {
    days(1, "DDDD.DDDDDDDDDDDDDDDDDDDDDDDDD");
    days(2, kAllDay);
    ready();
    p().RND_SEED = seed;
    common::MyRandomize();
    // These lines draw the two members ahead of the call: a draw of 0.7 gives 2 * 0.7 = 1.4, cut
    // to 1, plus 1, so member 2. MyRandomize then starts the series over, and RandomExchange meets
    // the same two numbers first.
    const int a = static_cast<int>(2 * common::MyRnd()) + 1;
    const int b = static_cast<int>(2 * common::MyRnd()) + 1;
    common::MyRandomize();
    // The days run from the second argument up to but not including the first, so 6 and 5 mean day
    // 5 alone, the one day on which the members differ.
    generator::RandomExchange(6, 5);
    const bool kept = row(2)[4] == '.';
    // Drawing the same member twice exchanges nothing. Otherwise the outcome depends on whether
    // member 2, who would get the lone day off, came first or second.
    const bool expected = a == b ? false : a == 2 ? c.keptWhenFirst : c.keptWhenSecond;
    EXPECT_EQ(kept, expected) << "series " << seed;
  }
  // Redrawing was switched off before the calls and has to be off still, so the exchange leaves
  // the caller's setting alone.
  EXPECT_FALSE(model::sheets().flxSheet.redraw());
  EXPECT_FALSE(generator::frm最適化().loaded);
}

// Under 0 the lone day of member 2 refuses the exchange in either order. Under 1 only the member
// drawn second is tested, so it stays when member 2 came first. Under 2 it stays in both orders.
const LoneCase kLoneCases[] = {
    {"BothTested", 0, false, false},
    {"SecondTested", 1, true, false},
    {"NoneTested", 2, true, true},
};
INSTANTIATE_TEST_SUITE_P(RandomExchange, RandomExchangeLone, ::testing::ValuesIn(kLoneCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptimizerRoster, RandomExchangeOverNoDaysShowsNothing) {
  mixedRoster();
  ready();
  const auto start = p().Time_Table;
  generator::RandomExchange(5, 5);
  EXPECT_EQ(p().Time_Table, start);
  EXPECT_TRUE(m_ui->texts(QStringLiteral("status")).isEmpty());
}

TEST_F(OptimizerRoster, RandomExchangeKeepsDaysBeforeTheStartAndCurrentSums) {
  mixedRoster();
  p().StartDayIdx = 12;
  ready();
  const auto start = p().Time_Table;
  p().RND_SEED = -3;
  common::MyRandomize();
  // The range asked for begins at day 1, but StartDayIdx 12 takes precedence and days 0 to 11
  // stay. The roster must still differ somewhere, which shows that exchanges did happen after the
  // start.
  generator::RandomExchange(30, 1);
  for (int m = 1; m <= 7; ++m)
    for (int d = 0; d < 12; ++d) EXPECT_EQ(p().Time_Table[m][d], start[m][d]);
  EXPECT_NE(p().Time_Table, start);
  const std::vector<float> sums = testsupport::sumsSnapshot();
  model::CalcMemberSum();
  EXPECT_EQ(testsupport::sumsSnapshot(), sums);
  EXPECT_EQ(m_ui->texts(QStringLiteral("status")).first(), QStringLiteral("ランダム交換中・・・"));
}

}  // namespace
