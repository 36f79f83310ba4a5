// A command watched as one read: "done" only when every read of the
// command succeeded; a command given while another waits (a click in the
// window it opened) fails on its own reads, and the waiting one on its own.

#include <gtest/gtest.h>

#include "common/command_reads.h"
#include "common/failed_reads.h"
#include "common/scripted_ui.h"

namespace {

void aReadFails() {
  common::NoteFailedRead(QStringLiteral("T_名簿"), QStringLiteral("database is locked"),
                         common::ReadFailure::InUse);
}

class CommandReads : public testing::Test {
 protected:
  // Whether a command's "done" was said.
  bool saidDone() {
    m_ui->shown.clear();
    common::TellDone(QStringLiteral("保存完了"), ui::vbOKOnly, QString());
    return m_ui->texts(QStringLiteral("msgBox")).contains(QStringLiteral("保存完了"));
  }
  ui::ScopedScriptedUi m_ui;
};

TEST_F(CommandReads, OutsideEveryCommandDoneIsSaid) {
  aReadFails();
  EXPECT_EQ(common::RunningCommand(), nullptr);
  EXPECT_TRUE(saidDone());
}

TEST_F(CommandReads, DoneIsSaidOnlyWhileEveryReadOfTheCommandSucceeded) {
  aReadFails();  // an earlier command's
  const common::CommandRead command;
  EXPECT_FALSE(command.failed());
  EXPECT_TRUE(saidDone());
  aReadFails();
  EXPECT_TRUE(command.failed());
  EXPECT_FALSE(saidDone());
  int ran = 0;
  EXPECT_FALSE(common::TellDone([&ran] { ++ran; }));
  EXPECT_EQ(ran, 0);
}

TEST_F(CommandReads, WhatFailedInACommandGivenWhileItWaitsIsNotItsOwn) {
  const common::CommandRead waiting;
  {
    const common::CommandRead inTheWindow;
    EXPECT_TRUE(inTheWindow.nested());
    aReadFails();
    EXPECT_TRUE(inTheWindow.failed());
    EXPECT_FALSE(saidDone());
  }
  EXPECT_FALSE(waiting.failed());
  EXPECT_TRUE(saidDone());
  aReadFails();
  EXPECT_TRUE(waiting.failed());
}

TEST_F(CommandReads, WhatWasToldIsNotLeftToTell) {
  const common::CommandRead command;
  aReadFails();
  EXPECT_TRUE(command.untoldText().contains(QStringLiteral("T_名簿")));
  common::NoteFailedReadsTold();
  EXPECT_EQ(command.untoldText(), QString());
  EXPECT_TRUE(command.failed());
  // The same thing failing again is named no more; nor another thing that
  // failed as the other program still holds the file (the box told what to
  // do about it); another thing that failed for another cause is.
  aReadFails();
  EXPECT_EQ(command.untoldText(), QString());
  common::NoteFailedRead(QStringLiteral("T_勤務表"), QStringLiteral("database is locked"),
                         common::ReadFailure::InUse);
  EXPECT_EQ(command.untoldText(), QString());
  common::NoteFailedRead(QStringLiteral("Q_勤務表"), QStringLiteral("no such table"),
                         common::ReadFailure::Missing);
  EXPECT_TRUE(command.untoldText().contains(QStringLiteral("Q_勤務表")));
  EXPECT_FALSE(command.untoldText().contains(QStringLiteral("T_勤務表")));
  EXPECT_FALSE(command.untoldText().contains(QStringLiteral("T_名簿")));
}

// Whether a read of the command failed because another program held the
// file, which leaves the boxes of the steps that failed after it to the
// command's own box.
TEST_F(CommandReads, AStepThatFailedAfterAHeldReadLeavesItsBoxToTheCommand) {
  const common::CommandRead command;
  common::NoteFailedRead(QStringLiteral("Q_勤務表"), QStringLiteral("no such table"),
                         common::ReadFailure::Missing);
  EXPECT_FALSE(common::CommandReadHeld());
  common::TellNotDone(QStringLiteral("失敗"), ui::vbOKOnly, QString());
  aReadFails();
  EXPECT_TRUE(common::CommandReadHeld());
  common::TellNotDone(QStringLiteral("初期化に失敗しました！"), ui::vbOKOnly, QString());
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")), QStringList{QStringLiteral("失敗")});
}

}  // namespace
