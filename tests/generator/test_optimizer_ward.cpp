// The optimiser and its moves on a ward whose start roster breaks no rule:
// what a run keeps, that it repeats with the series, that following the
// value incrementally changes no decision, and, routine by routine, the days
// before StartDayIdx, a stop from the pending events and the tallies at the
// end.

#include <gtest/gtest.h>

#include "common/file_routines.h"
#include "common/log_files.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "common/random_series.h"
#include "common/shell_state.h"
#include "generator/check_lists.h"
#include "generator/creation_load.h"
#include "generator/evaluation.h"
#include "generator/generator_state.h"
#include "generator/optimize_window.h"
#include "generator/optimizer_drivers.h"
#include "generator/optimizer_moves.h"
#include "generator/optimizer_rounds.h"
#include "generator/random_exchange.h"
#include "generator/work_day_adjustment.h"
#include "generator/work_day_equalisation.h"
#include "model/run_counting.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "model/tally_grids.h"
#include "shell/adjust_commands.h"
#include "support/period_db_fixture.h"
#include "ward_fixture.h"

namespace {

using namespace wardtest;

model::PeriodState& p() { return model::period(); }

QString violations() {
  int from = 1;
  return model::GetRuleViolationText(-1, from);
}

// Every text of the tally grids.
QStringList tallies() {
  QStringList texts;
  const model::SheetGrids& s = model::sheets();
  for (const grid::Grid* g : {&s.flxAllocate, &s.flxSummary, &s.flxSumPast, &s.flxSumTotal})
    for (int r = 0; r < g->rows(); ++r)
      for (int c = 0; c < g->cols(); ++c) texts << g->text(r, c);
  return texts;
}

class OptimizerWard : public WardTest {
 protected:
  void SetUp() override {
    WardTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(build(RotationWard()));
  }
  void TearDown() override {
    generator::resetState();
    WardTest::TearDown();
  }
  // The start roster on the screen, analysed as the drivers analyse it, and
  // a fixed negative series.
  void ready(int series = -4) {
    showStart();
    ASSERT_TRUE(model::PrepareAnalysis());
    shell::state().StopFlag = 0;
    p().RND_SEED = series;
    common::MyRandomize();
  }
  void expectCurrentSums() {
    const std::vector<float> sums = testsupport::sumsSnapshot();
    model::CalcMemberSum();
    EXPECT_EQ(testsupport::sumsSnapshot(), sums);
  }
};

TEST_F(OptimizerWard, StartRosterBreaksNoRuleAndLeavesRoomToImprove) {
  ready();
  EXPECT_EQ(violations(), QString());
  std::vector<model::RestRunEntry> longRests;
  EXPECT_EQ(model::GetDayOffOverList(longRests), 0);
  for (int m = 1; m <= 20; ++m)
    for (int d = 1; d <= 30; ++d) ASSERT_EQ(p().Time_Table[m][d], m_ward.start(m, d)) << m << d;
  EXPECT_GT(generator::CalcEvaluation(), 0);
}

TEST_F(OptimizerWard, ShiftSwapKeepsTheRulesAndTheSumsLowersTheValueAndRepeats) {
  ready();
  const float start = generator::CalcEvaluation();
  generator::OptimizeShiftSwap(3, true);
  const auto roster = p().Time_Table;
  EXPECT_EQ(violations(), QString());
  expectCurrentSums();
  EXPECT_LT(generator::CalcEvaluation(), start);
  ready();
  generator::OptimizeShiftSwap(3, true);
  EXPECT_EQ(p().Time_Table, roster);
}

// A whole round with every value counted afresh and one following the
// exchanges: the same exchanges, so the same roster and value.
TEST_F(OptimizerWard, RoundFollowingTheValueKeepsTheSameExchangesAsFullCounts) {
  const auto round = [&](bool afresh) {
    ready(-6);
    bool followed = false;
    m_ui->onDoEvents = [&] { followed |= generator::state().ActiveEvaluation != nullptr; };
    generator::state().CountAfresh = afresh;
    const float value = generator::OptimizeRounds(1, p().Day_Cnt, 1, true, 0);
    generator::state().CountAfresh = false;
    EXPECT_EQ(followed, !afresh);
    return value;
  };
  const float counted = round(true);
  const auto countedRoster = p().Time_Table;
  const float followed = round(false);
  EXPECT_EQ(followed, counted);
  EXPECT_EQ(p().Time_Table, countedRoster);
  ready();
  EXPECT_NE(p().Time_Table, countedRoster);
}

// A long run of exchanges lets events run only as the clock moves on: with a
// clock that stands still, once.
TEST_F(OptimizerWard, PendingEventsRunOnlyAsTheClockMovesOn) {
  ready();
  const int before = m_ui->doEventsCount;
  generator::OptimizePass(p().Day_Cnt, generator::CalcEvaluation(), 1);
  // Besides the redraw switches around each day.
  EXPECT_LT(m_ui->doEventsCount - before, 3 * p().Day_Cnt);
  int pumps = 0;
  m_ui->onDoEvents = [&] {
    ++pumps;
    m_ui->clockMs += 20;
  };
  ready();
  generator::OptimizePass(p().Day_Cnt, generator::CalcEvaluation(), 1);
  EXPECT_GT(pumps, 100);
}

TEST_F(OptimizerWard, RandomReplaceRunsDespiteAnEarlierStopReportsAndRepeats) {
  ready();
  const auto start = p().Time_Table;
  shell::state().StopFlag = -1;
  generator::RandomReplace(2);
  const auto roster = p().Time_Table;
  EXPECT_NE(roster, start);
  const QStringList splash = m_ui->texts(QStringLiteral("splash"));
  EXPECT_TRUE(splash.contains(QStringLiteral("ランダム入替中 1/2")));
  EXPECT_TRUE(splash.contains(QStringLiteral("ランダム入替中 2/2")));
  ready();
  generator::RandomReplace(2);
  EXPECT_EQ(p().Time_Table, roster);
  EXPECT_EQ(violations(), QString());
  expectCurrentSums();
}

// What each driver reports when it is not quiet, and whether the report
// goes to log_result.txt.
struct ReportCase {
  const char* name;
  std::function<void()> run;
  QString title;
  bool logged;
};
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class DriverReport : public OptimizerWard, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(DriverReport, ShowsItsTitleAndLogsAsItShould) {
  const ReportCase& c = GetParam();
  ready();
  c.run();
  const QStringList shown = m_ui->texts(QStringLiteral("messageWindow"));
  ASSERT_EQ(shown.size(), 1);
  const common::MsgBoxParam report = common::splitMsgBoxParam(shown.first());
  EXPECT_EQ(report.title, c.title);
  EXPECT_FALSE(report.text.isEmpty());
  EXPECT_EQ(common::GetFileLen(common::logFolder() + QStringLiteral("/log_result.txt")) > 0,
            c.logged);
}

const ReportCase kReports[] = {
    {"OptimizeShiftSwap", [] { generator::OptimizeShiftSwap(1, false); }, QStringLiteral("完了"),
     true},
    {"OptimizeDayOffSwap", [] { generator::OptimizeDayOffSwap(1, false, false); },
     QStringLiteral("完了"), false},
    {"RandomReplace", [] { generator::RandomReplace(1); }, QStringLiteral("ランダム入替完了"),
     true},
};
INSTANTIATE_TEST_SUITE_P(Optimizer, DriverReport, ::testing::ValuesIn(kReports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptimizerWard, RandomReplaceRoundsEndWithTheRoundThatWasStopped) {
  ready();
  m_ui->onDoEvents = [] { generator::PressOptimizeStop(); };
  generator::RandomReplaceRounds(3);
  const QStringList splash = m_ui->texts(QStringLiteral("splash"));
  EXPECT_TRUE(splash.contains(QStringLiteral("ランダム入替中 1/3")));
  EXPECT_FALSE(splash.contains(QStringLiteral("ランダム入替中 2/3")));
  EXPECT_EQ(shell::state().StopFlag, -1);
}

// Member 1 rests from day 12 through `last`; the days `blocked` of them take
// no shift, so no exchange there shortens the run. Each round moves the day
// off at the first day of every listed run; the rounds end when none is
// listed, after three at most. Each move shows in the status bar.
struct RestRunCase {
  const char* name;
  int last;
  std::vector<int> blocked;
  int moves;
  bool stillTooLong;
};
void PrintTo(const RestRunCase& c, std::ostream* os) { *os << c.name; }

class RestRunAdjustment : public OptimizerWard,
                          public ::testing::WithParamInterface<RestRunCase> {};

TEST_P(RestRunAdjustment, MovesTheFirstDaysOffForAtMostThreeRounds) {
  const RestRunCase& c = GetParam();
  ready();
  for (int d = 12; d <= c.last; ++d) p().Time_Table[1][d] = 0;
  for (int d : c.blocked) p().UnavailTable(1, d) = 31;
  model::CalcMemberSum();
  m_ui->shown.clear();
  generator::AdjDayOffCnt();
  // The progress text, an empty status per move, the progress text cleared.
  const QStringList status = m_ui->texts(QStringLiteral("status"));
  ASSERT_EQ(status.value(0), QStringLiteral("連続休み日数調整中・・"));
  int moves = -1;
  while (moves + 2 < status.size() && status[moves + 2].isEmpty()) ++moves;
  EXPECT_EQ(moves, c.moves);
  std::vector<model::RestRunEntry> runs;
  EXPECT_EQ(model::GetDayOffOverList(runs) > 0, c.stillTooLong);
  expectCurrentSums();
}

const RestRunCase kRestRuns[] = {
    {"FiveDaysShortenedInTwoRounds", 16, {}, 2, false},
    {"SixDaysShortenedInThreeRounds", 17, {}, 3, false},
    {"NeverShortenedEndsAfterThreeRounds", 17, {12, 13, 14, 15}, 3, true},
};
INSTANTIATE_TEST_SUITE_P(Optimizer, RestRunAdjustment, ::testing::ValuesIn(kRestRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// One routine of the optimiser's family, run on the analysed start roster.
struct RoutineCase {
  const char* name;
  std::function<void()> run;
  // Whether it lets events run in its loops, and whether a stop ends it at
  // the next test (false: it finishes its pass over the members).
  bool polls = true;
  bool endsAtOnce = true;
  // Whether it recounts the tallies (else they are left to its caller).
  bool recounts = true;
};
void PrintTo(const RoutineCase& c, std::ostream* os) { *os << c.name; }

class WardRoutine : public OptimizerWard, public ::testing::WithParamInterface<RoutineCase> {};

TEST_P(WardRoutine, LeavesTheDaysBeforeTheStartAndCurrentSumsAndTallies) {
  exec(QStringLiteral("UPDATE T_PrimeData SET 作成開始日=8"));
  ready();
  ASSERT_EQ(p().StartDayIdx, 8);
  const auto start = p().Time_Table;
  const QString broken = violations();
  GetParam().run();
  for (int m = 1; m <= 20; ++m)
    for (int d = 0; d < 8; ++d) EXPECT_EQ(p().Time_Table[m][d], start[m][d]) << m << ' ' << d;
  EXPECT_EQ(violations(), broken);
  expectCurrentSums();
  if (!GetParam().recounts) return;
  const QStringList shown = tallies();
  model::集計総更新(false);
  EXPECT_TRUE(shown == tallies());
}

// A stop pressed while events run: every exchange kept was judged, and
// those that end at the stop change at most the one judged move in hand.
TEST_P(WardRoutine, StopFromPendingEventsLeavesNoUnjudgedExchange) {
  const RoutineCase& c = GetParam();
  ready();
  const QString broken = violations();
  int pumps = 0;
  auto atStop = p().Time_Table;
  m_ui->onDoEvents = [&] {
    m_ui->clockMs += 20;
    if (++pumps != 8) return;
    generator::PressOptimizeStop();
    atStop = p().Time_Table;
  };
  c.run();
  EXPECT_EQ(violations(), broken);
  expectCurrentSums();
  if (!c.polls) return;
  EXPECT_GE(pumps, 8);
  int changed = 0;
  for (int m = 1; m <= p().Member_Cnt; ++m)
    for (int d = 1; d <= p().Day_Cnt; ++d) changed += p().Time_Table[m][d] != atStop[m][d];
  if (c.endsAtOnce) {
    EXPECT_LE(changed, 4);
  }
}

void adjustDays() {
  model::period().AdjustDays = -1;
  generator::AdjWorkDays(false);
}
void adjustHours() {
  model::PeriodState& s = model::period();
  s.AdjustHours = -1;
  for (int m = 1; m <= s.Member_Cnt; ++m) s.MemberList(m, model::membercol::予定総勤務時間) = 200;
  generator::AdjWorkHours(false);
}

const RoutineCase kRoutines[] = {
    {"AdjOveroff", [] { generator::AdjOveroff(0); }, false, true, false},
    {"RandomExchange", [] { generator::RandomExchange(model::period().Day_Cnt, 1); }, true, true,
     false},
    {"OptimizeSweepOfDrawnMembers", [] { generator::OptimizeSweep(20, 0, 0, false, 0); }, true,
     true, false},
    {"BreakLongRestRuns",
     [] {
       model::period().MaxRestRun = 1;
       generator::BreakLongRestRuns();
     },
     true, true, false},
    {"OptimizePass",
     [] { generator::OptimizePass(model::period().Day_Cnt, generator::CalcEvaluation(), 1); }},
    {"OptimizeRoundsWithWorkDayAdjustment",
     [] {
       model::period().AdjustDays = -1;
       generator::OptimizeRounds(2, model::period().Day_Cnt, 1, false, 0);
     },
     true, false},
    {"OptimizeDayOffSwap", [] { generator::OptimizeDayOffSwap(2, true, true); }},
    {"ShiftExchangeRound", [] { generator::ShiftExchangeRound(); }},
    {"OptimizeShiftSwap", [] { generator::OptimizeShiftSwap(3, true); }},
    {"RandomReplace", [] { generator::RandomReplace(2); }},
    {"RandomReplaceRounds", [] { generator::RandomReplaceRounds(2); }},
    {"AdjWorkDays", adjustDays, true, false, false},
    {"AdjWorkHours", adjustHours, true, true, false},
};
INSTANTIATE_TEST_SUITE_P(Optimizer, WardRoutine, ::testing::ValuesIn(kRoutines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
