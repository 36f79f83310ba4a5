// Whole creation attempts on small wards: a feasible one staffed under every
// rule and repeatable from a negative series, one that cannot be staffed,
// the question about an empty previous period, and the time limit.

#include <gtest/gtest.h>

#include "attempt_fixture.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "generator/alert_reports.h"
#include "generator/combination_rules.h"
#include "generator/feasibility.h"
#include "generator/flex_staffing.h"
#include "generator/make_attempt.h"
#include "generator/time_limit.h"

namespace attempttest {
namespace {

model::PeriodState& p() { return model::period(); }

TEST_F(AttemptTest, FeasibleWardIsStaffedUnderEveryRuleAndRepeatsFromItsSeries) {
  prepare(feasibleWard());
  ASSERT_EQ(generator::MakeAttempt(), -1);
  EXPECT_EQ(model::period().AllSecured, -1);
  EXPECT_EQ(generator::GetYoinShort(), QString());
  EXPECT_EQ(generator::GetFlexYoinShort(), QString());
  for (int d = 1; d <= p().Day_Cnt; ++d) {
    QString unmet;
    EXPECT_EQ(generator::ChkHissuCombo(d, unmet), -1) << d << unmet.toStdString();
    for (int m = 1; m <= p().Member_Cnt && d < p().Day_Cnt; ++m) {
      if (p().Time_Table[m][d] == kNight) {
        EXPECT_EQ(p().Time_Table[m][d + 1], kOff) << m << "/" << d;
      }
    }
  }
  EXPECT_EQ(broken(), QString());
  EXPECT_EQ(shell::state().StopFlag, 0);
  EXPECT_EQ(model::period().RunCount, 1);
  // What the grid shows is the roster.
  for (int m = 1; m <= p().Member_Cnt; ++m)
    for (int d = 1; d <= p().Day_Cnt; ++d) {
      const int32_t s = p().Time_Table[m][d];
      EXPECT_EQ(sheetText(m, d), s < 1 ? QString() : common::GetShiftAbbr(s)) << m << "/" << d;
    }
  const auto roster = p().Time_Table;
  ASSERT_EQ(generator::MakeAttempt(), -1);
  EXPECT_EQ(p().Time_Table, roster);
}

// With the roster kept (シフト表非初期化) an attempt builds on what the grid
// holds: every entry stays through the load, and an empty cell with a
// reserved shift takes it.
TEST_F(AttemptTest, AKeptRosterKeepsEveryEntryThroughTheLoad) {
  prepare(feasibleWard(),
          {QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (1002, 4, 4)")});
  ui::controlWindow().setMenuChecked(QStringLiteral("mnuReMake"), -1, true);
  // Member 1 by hand: five days on, two off, all month.
  QStringList entered;
  for (int d = 1; d <= p().Day_Cnt; ++d) {
    entered << ((d - 1) % 7 < 5 ? QStringLiteral("日") : QStringLiteral("公"));
    model::SetSheetText(1, d, entered.last(), false);
  }
  // The grid as the day staffing starts from it.
  QStringList loaded;
  QString reserved;
  generator::SetProgressWindowView([&](const generator::ProgressWindowState& w) {
    if (!w.visible || !loaded.isEmpty()) return;
    for (int d = 1; d <= p().Day_Cnt; ++d) loaded << sheetText(1, d);
    reserved = sheetText(2, 4);
  });
  ASSERT_EQ(generator::MakeAttempt(), -1);
  EXPECT_EQ(loaded, entered);
  EXPECT_EQ(reserved, QStringLiteral("公"));
}

TEST_F(AttemptTest, ProgressWindowCountsTheTriesAndEndsWithTheCountdownOnTheServicesClock) {
  prepare(feasibleWard());
  QStringList tries;
  int bar = 0;
  generator::SetProgressWindowView([&](const generator::ProgressWindowState& w) {
    if (tries.isEmpty() || tries.last() != w.txt試行) tries << w.txt試行;
    bar = std::max(bar, w.pbarValue);
  });
  const qint64 start = m_ui->clockMs;
  ASSERT_EQ(generator::MakeAttempt(), -1);
  EXPECT_EQ(tries.value(1), QStringLiteral("1  1/10"));
  EXPECT_EQ(bar, 30);
  EXPECT_EQ(generator::frm処理中().pbarMax, 31);
  // The countdown's tenths, down to the last step.
  EXPECT_TRUE(tries.contains(QStringLiteral("5.0")));
  EXPECT_EQ(tries.last(), QStringLiteral("0.0"));
  // The analysis countdown, the success pause and the five seconds.
  EXPECT_GE(m_ui->clockMs - start, 5000 + 1000);
  EXPECT_EQ(generator::frm処理中().txtErrVisible, false);
  EXPECT_FALSE(generator::frm処理中().visible);
  EXPECT_TRUE(m_ui->texts(QStringLiteral("splash")).contains(QStringLiteral("★★ 確保成功 ★★")));
}

TEST_F(AttemptTest, DayThatCannotBeStaffedShowsItsPartialColumnAndItsReasons) {
  testsupport::Ward w = feasibleWard();
  w.overloadDay = 5;
  prepare(w);
  EXPECT_EQ(generator::MakeAttempt(), 0);
  EXPECT_EQ(model::period().AllSecured, 0);
  EXPECT_EQ(generator::state().DayResult, 0);
  // The partial column of the last try is on the screen and in the roster;
  // later days are empty but for the 公 that 深 requires.
  int shown = 0;
  for (int m = 1; m <= p().Member_Cnt; ++m) {
    EXPECT_EQ(p().Time_Table[m][5], generator::state().LastDayColumn[m]);
    if (!sheetText(m, 5).isEmpty()) ++shown;
    EXPECT_EQ(sheetText(m, 6), p().Time_Table[m][5] == kNight ? QStringLiteral("公") : QString());
    EXPECT_EQ(sheetText(m, 7), QString());
  }
  EXPECT_GT(shown, 0);
  const QString log = logText(QStringLiteral("log_result.txt"));
  EXPECT_TRUE(log.contains(QStringLiteral("月日=04/05,勤務=1(日勤),適合無し")))
      << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("勤務番号　必要人数　確保人数")));
  EXPECT_TRUE(log.contains(QStringLiteral("       1　      15　")));
  EXPECT_TRUE(log.contains(QStringLiteral("→不可:")));
}

// Day 1 needs 日, which nobody may take after two days off; the previous
// period is empty while 初期値使用 is on.
class InitValueQuestion : public AttemptTest, public ::testing::WithParamInterface<int> {};

TEST_P(InitValueQuestion, AnswerDecidesWhetherTheAttemptGoesOn) {
  testsupport::Ward w = feasibleWard();
  w.autoRetry = -1;
  w.tryCount = 2;
  w.combinations.clear();
  prepare(w);
  exec(QStringLiteral("UPDATE T_基本設定 SET 初期値使用=-1"));
  exec(
      QStringLiteral("INSERT INTO T_KinsiPattern ([No], cnt, d1, d2, d3, d4, d5, d6, d7) VALUES "
                     "(1, 3, 0, 0, 1, 0, "
                     "0, 0, 0)"));
  model::ReadPrimeData();
  const int answer = GetParam();
  m_ui->msgBoxAnswers = {answer};
  // A second try of the period is stopped from its countdown.
  int tries = 0;
  m_ui->onDoEvents = [&] {
    if (generator::frm処理中().txt試行.startsWith(QStringLiteral("2  ")) && ++tries == 1)
      shell::state().StopFlag = -1;
  };
  EXPECT_EQ(generator::MakeAttempt(), -1);
  bool asked = false;
  for (const auto& s : m_ui->shown)
    if (s.title == QStringLiteral("確保失敗")) {
      asked = true;
      EXPECT_EQ(s.text, QStringLiteral(
                            "前期末のデータが無いのに「初期値使用」がオンになっています。\r\n\r\n"
                            "続行しますか？"));
    }
  EXPECT_TRUE(asked);
  EXPECT_TRUE(
      logText(QStringLiteral("log_result.txt"))
          .contains(QStringLiteral("★先月末勤務:無し 初期値使用:オン ＯＫ？\r\n　・禁止パターン")));
  // No stops at once; Yes tries the period again.
  EXPECT_EQ(model::period().RunCount, answer == ui::vbNo ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Answers, InitValueQuestion, ::testing::Values(ui::vbNo, ui::vbYes),
                         [](const auto& info) {
                           return std::string(info.param == ui::vbNo ? "No" : "Yes");
                         });

TEST_F(AttemptTest, StopInTheAnalysisWindowEndsTheRun) {
  prepare(feasibleWard());
  generator::SetAnalysisWindowView(
      [](const generator::AnalysisWindowState&) { generator::PressAnalysisAnswer(1); });
  EXPECT_EQ(generator::MakeAttempt(), 0);
  EXPECT_EQ(shell::state().StopFlag, -1);
  EXPECT_EQ(model::period().MakeState, 0);
  EXPECT_EQ(model::GetSheetText(1, 1).toString(), QString());
}

TEST_F(AttemptTest, TimeLimitOfZeroStopsARetryingAttemptAtItsFirstCheck) {
  testsupport::Ward w = feasibleWard();
  w.overloadDay = 2;
  w.autoRetry = -1;
  w.tryCount = 1;
  prepare(w);
  exec(QStringLiteral("UPDATE T_設定値 SET 作成時間上限=0"));
  model::ReadPrimeData();
  generator::state().MakeStartTick = m_ui->clockMs;
  EXPECT_EQ(generator::MakeAttempt(), -1);
  EXPECT_EQ(shell::state().StopFlag, -1);
  EXPECT_EQ(model::period().RunCount, 1);
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox"))
                .count(QStringLiteral("制限時間の0分が過ぎました！\r\n処理を中止します。")),
            1);
  EXPECT_EQ(generator::frm処理中().txt残分, QStringLiteral("0:00"));
}

}  // namespace
}  // namespace attempttest
