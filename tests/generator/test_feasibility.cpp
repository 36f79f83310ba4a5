// The feasibility analysis: its figures from the loaded period, the verdict
// and default answer of its window, and the countdown on the services' clock.

#include <gtest/gtest.h>

#include <functional>

#include "attempt_fixture.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "common/shift_mask.h"
#include "generator/creation_load.h"
#include "generator/feasibility.h"
#include "support/case_printer.h"

namespace attempttest {
namespace {

model::PeriodState& p() { return model::period(); }
const generator::AnalysisFigures& figures() { return generator::state().Analysis; }
const generator::AnalysisWindowState& window() { return generator::frm分析結果(); }
// A failed ASSERT leaves this helper but not the calling test, which goes on and is still reported
// as failed. The setup lambdas use it because they are built with the case table, outside any
// fixture object.
void run(const QString& sql) { ASSERT_TRUE(db::Cn().Execute(sql)) << sql.toStdString(); }

// 12 members, 30 days, 5 a day needed, 9 planned days off: 150 needed of
// 252 member-days.
class Feasibility : public AttemptTest {
 protected:
  void SetUp() override {
    AttemptTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // the ward would be prepared on a broken base.
    if (HasFatalFailure()) return;
    prepare(feasibleWard());
    // The analysis works on the loaded period, so what prepare() sets up has to be loaded before a
    // test can change it.
    ASSERT_EQ(model::作成条件読込(false), 1);
  }
};

// setup may be null and changes the loaded period or its tables. The numbers are totals over the
// members: planned days off, unavailable days, available days and tolerance days.
struct FigureCase {
  const char* name;
  std::function<void()> setup;
  double rest, ng, avail, allow;
  QString lblDt3, lblDt4;
};
void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

class FigureCases : public Feasibility, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(FigureCases, FiguresAndTheirTexts) {
  const FigureCase& c = GetParam();
  if (c.setup) c.setup();
  generator::DspAnalysisResult();
  EXPECT_EQ(figures().AnlNeedTotal, 150);
  EXPECT_EQ(figures().AnlRestTotal, c.rest);
  EXPECT_EQ(figures().AnlNgTotal, c.ng);
  EXPECT_EQ(figures().AnlAvailDays, c.avail);
  EXPECT_EQ(figures().AnlAllowDays, c.allow);
  // The rates follow from the expected day counts: 150 / 252 is the 59.5% of the plain case, where
  // 12 * 9 = 108 days off leave 360 - 108 = 252.
  EXPECT_DOUBLE_EQ(figures().AnlNeedRate, 150 / c.avail);
  EXPECT_DOUBLE_EQ(figures().AnlNeedRateAllow, 150 / (c.avail + c.allow));
  EXPECT_EQ(window().lblDt[3], c.lblDt3);
  EXPECT_EQ(window().lblDt[4], c.lblDt4);
  // These rates all lie below 97%, so there is no verdict and the default answer is 0, go on.
  EXPECT_EQ(window().lblResult, QString());
  EXPECT_EQ(shell::state().DlgValue.toLong(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Members, FigureCases,
    ::testing::Values(FigureCase{"Plain", nullptr, 108, 0, 252, 0, QStringLiteral("252"),
                                 QStringLiteral("59.5%")},
                      FigureCase{"TenDaysAllUnavailableAndEightPlannedOff",
                                 [] {
                                   for (int d = 1; d <= 10; ++d)
                                     p().UnavailTable(1, d) = common::GetAllShiftRowMask();
                                   // Planned days off fall to 30 - 22 = 8, but 10 days are barred,
                                   // and the larger number is taken off. This member keeps 20
                                   // days, the others 21 each: 11 * 21 + 20 = 251.
                                   p().PlanWorkDays[1] = 22;
                                 },
                                 107, 10, 251, 0, QStringLiteral("251"), QStringLiteral("59.8%")},
                      FigureCase{"UnavailableDaysWithinThePlannedDaysOff",
                                 [] {
                                   // The 5 barred days fit into the 9 planned days off, so they
                                   // are reported but cost no available day.
                                   for (int d = 1; d <= 5; ++d)
                                     p().UnavailTable(2, d) = common::GetAllShiftRowMask();
                                   p().UnavailTable(2, 6) = 1;  // one shift only: still available
                                 },
                                 108, 5, 252, 0, QStringLiteral("252"), QStringLiteral("59.5%")},
                      FigureCase{
                          "ToleranceDaysOfEveryRowEvenUnreadOnes",
                          [] {
                            // The number is read out of text with a unit: 12 members with 2 days
                            // each give 24.
                            run(QStringLiteral("UPDATE T_Work_予定休み数 SET 許容日数='2日'"));
                            run(
                                QStringLiteral("INSERT INTO T_Work_予定休み数 (Id, 予定休み数, "
                                               "許容日数) VALUES (9999, 3, '4')"));
                            // Null adds nothing, so the total is 24 + 4 = 28, and the rate in
                            // brackets is 150 / (252 + 28) = 53.6%.
                            run(
                                QStringLiteral("INSERT INTO T_Work_予定休み数 (Id, 予定休み数, "
                                               "許容日数) VALUES (9998, 3, Null)"));
                          },
                          108, 0, 252, 28, QStringLiteral("252 (+28 許容日数計) "),
                          QStringLiteral("59.5% (53.6%)")},
                      FigureCase{"UnreadableToleranceTableCountsNone",
                                 [] { run(QStringLiteral("DROP TABLE T_Work_予定休み数")); }, 108,
                                 0, 252, 0, QStringLiteral("252"), QStringLiteral("59.5%")}),
    [](const auto& info) { return std::string(info.param.name); });

struct VerdictCase {
  const char* name;
  double rateAllow;
  double weekAvail;  // -1: no weekly limit
  QString verdict;
  long rateColor;
  QString ask;
  long dlgValue;
};
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class VerdictCases : public Feasibility, public ::testing::WithParamInterface<VerdictCase> {};

// Writes the figures directly and skips the analysis, so that the limits can be hit exactly. No
// button is pressed, so the answer is the window's default, and stop is reported when that default
// is 1.
TEST_P(VerdictCases, VerdictAndDefaultAnswer) {
  const VerdictCase& c = GetParam();
  generator::AnalysisFigures& a = generator::state().Analysis;
  // With 100 needed the weekly rate is 100 / weekAvail: 100 gives exactly 1, and 99.99 lies just
  // above it.
  a.AnlNeedTotal = 100;
  a.AnlAvailDays = 100;
  a.AnlNeedRate = a.AnlNeedRateAllow = c.rateAllow;
  a.AnlWeekAvail = c.weekAvail;
  const bool stop = generator::ShowAnalysisResult();
  EXPECT_EQ(window().lblResult, c.verdict);
  EXPECT_EQ(window().lblAsk2, c.ask);
  EXPECT_EQ(shell::state().DlgValue.toLong(), c.dlgValue);
  EXPECT_EQ(stop, c.dlgValue == 1);
  // Label 4 carries the plain rate and label 7 the weekly one.
  EXPECT_EQ(c.weekAvail < 0 ? window().lblDtColor[4] : window().lblDtColor[7], c.rateColor);
}

const QString kDoubtful = QStringLiteral("要求率が97%を超えているため、作成は微妙！");
const QString kFails = QStringLiteral("要求率が100%を超えているため、作成は失敗します！");
const QString kWeekDoubtful =
    QStringLiteral("週間勤務日数上限からの要求率が97%を超えているため、作成は微妙！");
const QString kWeekFails =
    QStringLiteral("週間勤務日数上限からの要求率が100%を超えているため、作成は失敗します！");
const QString kGo = QStringLiteral("開始まで "), kStop = QStringLiteral("中止まで ");
// Colour values keep red in the low byte.
constexpr long kRed = 0x0000FF, kMagenta = 0xFF00FF;

// The limits are strict: 0.97 gives no verdict, and 1.0 is still doubtful rather than failing. In
// the last case the weekly rate is 100 / 110, about 0.91, so the plain verdict for 0.98 stays and
// the weekly label keeps colour 0.
INSTANTIATE_TEST_SUITE_P(
    Rates, VerdictCases,
    ::testing::Values(
        VerdictCase{"Below97", 0.97, -1, QString(), 0, kGo, 0},
        VerdictCase{"ExactlyOne", 1.0, -1, kDoubtful, kMagenta, kGo, 0},
        VerdictCase{"JustAboveOne", 1.0001, -1, kFails, kRed, kStop, 1},
        VerdictCase{"WeeklyRateExactlyOne", 0.5, 100, kWeekDoubtful, kMagenta, kGo, 0},
        VerdictCase{"WeeklyRateAboveOne", 0.5, 99.99, kWeekFails, kRed, kStop, 1},
        VerdictCase{"WeeklyVerdictReplacesThePlainOne", 0.98, 110, kDoubtful, 0, kGo, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Feasibility, WeeklyLimitGivesTheWeeklyFigures) {
  generator::DspAnalysisResult();
  // 6 of 7 days of 12 members over 30 days.
  EXPECT_DOUBLE_EQ(figures().AnlWeekAvail, 6.0 / 7 * 360);
  // 6 / 7 * 360 is about 308.57, shown rounded as 309, and 150 / 308.57 gives 48.6%.
  EXPECT_DOUBLE_EQ(figures().AnlWeekRate, 150 / (6.0 / 7 * 360));
  EXPECT_EQ(window().lbl[6], QStringLiteral("週間勤務日数上限からの動員可能人日"));
  EXPECT_EQ(window().lblDt[6], QStringLiteral("309"));
  EXPECT_EQ(window().lblDt[7], QStringLiteral("48.6%"));
  // Base weekday 0 switches the weekly limit off. The second run has to put back -1 and clear the
  // caption left by the first.
  p().BaseWeekday = 0;
  generator::DspAnalysisResult();
  EXPECT_EQ(figures().AnlWeekAvail, -1);
  EXPECT_EQ(figures().AnlWeekRate, 0);
  EXPECT_EQ(window().lbl[6], QString());
}

TEST_F(Feasibility, NoDayToWorkIsNotFeasible) {
  // Every day becomes a planned day off, so the rate would be 150 / 0. The rate text stays empty,
  // and the verdict and default answer are those of a rate above 100%.
  for (int m = 1; m <= p().Member_Cnt; ++m) p().PlanWorkDays[m] = 0;
  EXPECT_TRUE(generator::DspAnalysisResult());
  EXPECT_EQ(figures().AnlAvailDays, 0);
  EXPECT_EQ(window().lblDt[4], QString());
  EXPECT_EQ(window().lblResult, kFails);
  EXPECT_EQ(window().lblAsk2, kStop);
}

TEST_F(Feasibility, NoRequirementIsToldAndTheDecisionLeftToTheUser) {
  for (auto& row : p().NeedTable) row.fill(0);
  // The clock must not move: with nothing required no countdown runs, and the call returns false
  // at once after the message.
  const qint64 start = m_ui->clockMs;
  EXPECT_FALSE(generator::DspAnalysisResult());
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")),
            QStringList{QStringLiteral("要員設定数が０人となっています。\r\nご確認ください！")});
  EXPECT_EQ(window().lblDt[0], QString());
  EXPECT_FALSE(window().pauseEnabled);
  EXPECT_EQ(m_ui->clockMs, start);
}

TEST_F(Feasibility, SecondAnalysisGivesTheSameFigures) {
  exec(QStringLiteral("UPDATE T_Work_予定休み数 SET 許容日数='1'"));
  // Together with the tolerance of 1 day this makes the totals non-zero, so a total that was not
  // reset between runs would double and show.
  p().UnavailTable(3, 4) = common::GetAllShiftRowMask();
  generator::DspAnalysisResult();
  // A copy is needed, because figures() refers to the live state and would be compared with itself
  // after the second run.
  const generator::AnalysisFigures first = figures();
  generator::DspAnalysisResult();
  EXPECT_EQ(figures().AnlRestTotal, first.AnlRestTotal);
  EXPECT_EQ(figures().AnlNgTotal, first.AnlNgTotal);
  EXPECT_EQ(figures().AnlAvailDays, first.AnlAvailDays);
  EXPECT_EQ(figures().AnlAllowDays, first.AnlAllowDays);
  EXPECT_EQ(figures().AnlNeedRateAllow, first.AnlNeedRateAllow);
}

struct CountdownCase {
  const char* name;
  long waitMs;  // -1: no 自動開始 row
  qint64 elapsed;
  QString firstText;
};
void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }

class CountdownCases : public Feasibility, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownCases, DefaultAnswerWhenTheCountdownEnds) {
  const CountdownCase& c = GetParam();
  if (c.waitMs < 0)
    exec(QStringLiteral("DELETE FROM T_動作_間 WHERE 間名='自動開始'"));
  else
    exec(QStringLiteral("UPDATE T_動作_間 SET 時間=%1 WHERE 間名='自動開始'").arg(c.waitMs));
  QStringList shown;
  // Runs each time the code under test processes events, and keeps each countdown text once. The
  // loaded check leaves out texts seen while the window is closed.
  m_ui->onDoEvents = [&] {
    if (window().loaded && (shown.isEmpty() || shown.last() != window().lblAskTime))
      shown << window().lblAskTime;
  };
  const qint64 start = m_ui->clockMs;
  EXPECT_FALSE(generator::DspAnalysisResult());
  EXPECT_EQ(m_ui->clockMs - start, c.elapsed);
  // value(0) yields an empty string when nothing was recorded, where at(0) would fail.
  EXPECT_EQ(shown.value(0), c.firstText);
  EXPECT_FALSE(window().loaded);
}

// A wait of 10000 ms first shows 9 seconds and ends after 9100 ms. Without the row the window
// closes after one step of 100 ms and shows no time.
INSTANTIATE_TEST_SUITE_P(Waits, CountdownCases,
                         ::testing::Values(CountdownCase{"TenSeconds", 10000, 9100,
                                                         QStringLiteral("9秒")},
                                           CountdownCase{"MissingPause", -1, 100, QString()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Feasibility, ClickOnTheWindowStopsTheCountdownWithoutChoosing) {
  // The click comes with the first event processing, so one step of 100 ms passes. The answer is
  // not checked here.
  m_ui->onDoEvents = [] { generator::StopCountdown(); };
  const qint64 start = m_ui->clockMs;
  generator::DspAnalysisResult();
  EXPECT_EQ(m_ui->clockMs - start, 100);
  EXPECT_TRUE(window().pauseEnabled);
  EXPECT_EQ(window().lblAskTime, QString());
}

TEST_F(Feasibility, AnswerButtonDecides) {
  // The ward is feasible and its default answer is to go on, so true can come only from the
  // pressed answer 1.
  m_ui->onDoEvents = [] { generator::PressAnalysisAnswer(1); };
  EXPECT_TRUE(generator::DspAnalysisResult());
  m_ui->onDoEvents = [] { generator::PressAnalysisAnswer(0); };
  EXPECT_FALSE(generator::DspAnalysisResult());
}

TEST_F(Feasibility, OnlyTheFirstPassPushesTheWindowToTheFront) {
  for (long pass : {1L, 2L}) {
    // The window state outlives a run, so the second pass has to turn the foreground mark off
    // again.
    generator::state().MakeLoopNo = pass;
    generator::DspAnalysisResult();
    EXPECT_EQ(window().foreground, pass == 1);
  }
}

}  // namespace
}  // namespace attempttest
