// The progress window of a creation attempt: the countdown of the time
// limit on the services' clock, its remaining-time text and the stop button.

#include <gtest/gtest.h>

#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "generator/generator_state.h"
#include "generator/time_limit.h"
#include "support/module_state.h"

namespace {

// The clock is scripted and the attempt starts at its current value, so the elapsed time is
// exactly what a test passes to advance(). State is global and is reset on both sides of each
// test.
class TimeLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAllState();
    m_ui->clockMs = 50000;
    generator::state().MakeStartTick = m_ui->clockMs;
  }
  void TearDown() override { testsupport::resetAllState(); }
  void advance(qint64 ms) { m_ui->clockMs += ms; }
  // Picks the time-out messages by title, so other dialogs do not disturb the count.
  QStringList limitMessages() {
    QStringList found;
    for (const auto& s : m_ui->shown)
      if (s.title == QStringLiteral("制限時間オーバー")) found << s.text;
    return found;
  }
  ui::ScopedScriptedUi m_ui;
};

struct TextCase {
  float seconds;
  const char* text;
};

TEST(RemainingTime, MinutesTruncatedSecondsRounded) {
  const TextCase cases[] = {{119.6f, "1:0"}, {725, "12:5"},  {59.5f, "0:0"},
                            {60.5f, "1:0"},  {61.5f, "1:2"}, {1800, "30:0"}};
  for (const TextCase& c : cases)
    EXPECT_EQ(generator::RemainingTimeText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST_F(TimeLimit, ZeroStopsTheRunAtTheFirstTickAndTellsOnce) {
  model::period().TimeLimit = 0;
  generator::LoadProgressWindow();
  generator::RunEvents();
  EXPECT_EQ(shell::state().StopFlag, 0);  // the timer has not ticked yet
  advance(200);
  generator::RunEvents();
  EXPECT_EQ(shell::state().StopFlag, -1);
  EXPECT_EQ(limitMessages(),
            QStringList{QStringLiteral("制限時間の0分が過ぎました！\r\n処理を中止します。")});
  EXPECT_EQ(generator::frm処理中().txt残分, QStringLiteral("0:00"));
  // With the flag cleared by hand, a later tick must neither repeat the message nor stop the run
  // again.
  shell::state().StopFlag = 0;
  advance(1000);
  generator::RunEvents();
  EXPECT_EQ(limitMessages().size(), 1);
  EXPECT_EQ(shell::state().StopFlag, 0);
}

TEST_F(TimeLimit, RemainingTimeFollowsTheClockEveryTwoHundredMilliseconds) {
  model::period().TimeLimit = 2;
  generator::LoadProgressWindow();
  // 120 - 0.4 = 119.6 seconds remain, shown as 1:0.
  advance(400);
  generator::CheckTimeLimit();
  EXPECT_EQ(generator::frm処理中().txt残分, QStringLiteral("1:0"));
  // Only 199 ms after the last update, so the text stays; a fresh one would read 1:59.
  advance(199);
  generator::CheckTimeLimit();
  EXPECT_EQ(generator::frm処理中().txt残分, QStringLiteral("1:0"));
  // 400 + 199 + 64401 = 65000 ms have passed, which leaves 55 seconds.
  advance(64401);
  generator::CheckTimeLimit();
  EXPECT_EQ(generator::frm処理中().txt残分, QStringLiteral("0:55"));
  EXPECT_EQ(shell::state().StopFlag, 0);
}

// The limit is zero and a second has passed, but without a loaded window no tick checks it.
TEST_F(TimeLimit, NoCountdownWithoutTheWindow) {
  model::period().TimeLimit = 0;
  advance(1000);
  generator::RunEvents();
  EXPECT_EQ(shell::state().StopFlag, 0);
}

// Answering no leaves the run going and the button usable; yes raises the stop flag and disables
// the button.
TEST_F(TimeLimit, StopButtonAsksFirst) {
  generator::LoadProgressWindow();
  m_ui->msgBoxAnswers = {ui::vbNo};
  generator::PressProgressStop();
  EXPECT_EQ(shell::state().StopFlag, 0);
  EXPECT_TRUE(generator::frm処理中().cmd中止Enabled);
  m_ui->msgBoxAnswers = {ui::vbYes};
  generator::PressProgressStop();
  EXPECT_EQ(shell::state().StopFlag, -1);
  EXPECT_FALSE(generator::frm処理中().cmd中止Enabled);
  ASSERT_FALSE(m_ui->shown.empty());
  EXPECT_EQ(m_ui->shown.back().title, QStringLiteral("中止の確認"));
}

}  // namespace
