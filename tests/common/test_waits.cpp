/*
 * Runs the wait loops and the change list against a scripted UI whose clock moves only as the code
 * under test advances it, so no test really sleeps. The wait tests compare the simulated time and
 * the number of event rounds with tables of cases. The list tests work on the change list in the
 * shared shell state, which is reset before and after each test.
 */
#include <gtest/gtest.h>

#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "common/waits.h"
#include "support/module_state.h"

namespace {

class WaitsTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::resetAllState(); }
  void TearDown() override { testsupport::resetAllState(); }
  ui::ScopedScriptedUi m_ui;
};

TEST_F(WaitsTest, WaitMsStepsTenMillisecondsAndRunsEventsBeforeEach) {
  const struct {
    // A started step is always completed: 11 ms takes two steps and ends at 20. Zero and negative
    // waits still take one.
    long ms;
    qint64 clock;
  } cases[] = {{0, 10}, {-50, 10}, {10, 10}, {11, 20}, {25, 30}, {1000, 1000}};
  for (const auto& c : cases) {
    m_ui->clockMs = 0;
    m_ui->doEventsCount = 0;
    common::WaitMs(c.ms);
    EXPECT_EQ(m_ui->clockMs, c.clock) << c.ms;
    EXPECT_EQ(m_ui->doEventsCount, c.clock / 10) << c.ms;
  }
}

TEST_F(WaitsTest, WaitMsEndsAfterFirstStepWhenStopFlagIsSet) {
  shell::state().StopFlag = -1;
  common::WaitMs(1000);
  EXPECT_EQ(m_ui->clockMs, 10);
}

TEST_F(WaitsTest, WaitMsEndsAfterTheStepInWhichAStopButtonWasPressed) {
  // Events run before the clock moves: the fifth round sees 40 and sets the flag, and its own step
  // still ends at 50.
  m_ui->onDoEvents = [&] {
    if (m_ui->clockMs == 40) shell::state().StopFlag = -1;
  };
  common::WaitMs(1000);
  EXPECT_EQ(m_ui->clockMs, 50);
}

TEST_F(WaitsTest, DelayMsCountsTheCallersVariableDownAndIgnoresStopFlag) {
  shell::state().StopFlag = -1;
  const struct {
    int ms, left;
    // 25 goes 15, 5, -5 in three steps, while 20 stops at exactly 0 after two.
    qint64 clock;
  } cases[] = {{25, -5, 30}, {0, -10, 10}, {-3, -13, 10}, {20, 0, 20}};
  for (const auto& c : cases) {
    m_ui->clockMs = 0;
    int ms = c.ms;
    common::DelayMs(ms);
    EXPECT_EQ(ms, c.left) << c.ms;
    EXPECT_EQ(m_ui->clockMs, c.clock) << c.ms;
  }
}

TEST_F(WaitsTest, ColAddKeepsEachNameOnce) {
  common::ColAdd("勤務種別");
  common::ColAdd("文字色");
  common::ColAdd("勤務種別");
  EXPECT_EQ(shell::state().ChangeList, QStringList({"勤務種別", "文字色"}));
}

TEST_F(WaitsTest, ColJoinNamesOnlyWhatTheListHolds) {
  common::ColAdd("文字色");
  common::ColAdd("予約設定");
  const struct {
    QStringList names;
    QString joined;
  } cases[] = {{{"勤務種別", "文字色"}, "文字色"},
               {{"予約設定", "文字色"}, "予約設定,文字色"},
               {{"名簿データ"}, ""},
               {{}, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(common::ColJoin(c.names), c.joined) << c.names.join('|').toStdString();
}

TEST_F(WaitsTest, ColClearEmptiesTheListAndClearsDbReplaced) {
  common::ColAdd("休み色");
  shell::state().DbReplaced = -1;
  common::ColClear();
  EXPECT_TRUE(shell::state().ChangeList.isEmpty());
  EXPECT_EQ(shell::state().DbReplaced, 0);
  EXPECT_EQ(common::ColJoin({"休み色"}), "");
}

}  // namespace
