// The shell's procedures as core code reaches them headless: the recording
// default lists every call with its arguments in order, and an installed
// implementation takes over until it is taken out again.

#include <gtest/gtest.h>

#include "common/shell_procedures.h"

namespace {

using Call = ui::RecordingShellProcedures::Call;

// The recorder is shared by the tests, so its list is emptied on both sides of a test. Installing
// nullptr in TearDown brings the recorder back even when a test stops before doing so itself, and
// no pointer to a test's local object stays installed.
class ShellProceduresTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::resetRecordingShellProcedures(); }
  void TearDown() override {
    ui::installShellProcedures(nullptr);
    ui::resetRecordingShellProcedures();
  }
};

TEST_F(ShellProceduresTest, TheDefaultRecordsEveryCallInOrder) {
  ui::ShellProcedures& shell = ui::shellProcedures();
  shell.InitMenu(false);
  shell.初期化();
  shell.強制情報更新(true);
  shell.強制情報更新_後処理();
  EXPECT_FALSE(shell.ChangeDb("/data/拡張シフト表", "病棟A.mde"));
  // Headless nothing is unsaved: whatever replaces the roster goes on.
  EXPECT_EQ(shell.シフト保存確認(), 1);
  shell.SetCustomMenu();
  shell.mnu強制情報更新_Click();
  shell.cmd勤務表クリア_Click();
  shell.mnu前期データ更新_Click();
  shell.Sub_mnuOptimize_Click();
  shell.mnuRestoreBestTimeTable_Click();
  shell.強制情報更新(false);

  // Flags are recorded as the texts "True" and "False", strings as passed, and calls without
  // arguments with an empty list.
  const QList<Call> expected = {{"InitMenu", {"False"}},
                                {"初期化", {}},
                                {"強制情報更新", {"True"}},
                                {"強制情報更新_後処理", {}},
                                {"ChangeDb", {"/data/拡張シフト表", "病棟A.mde"}},
                                {"シフト保存確認", {}},
                                {"SetCustomMenu", {}},
                                {"mnu強制情報更新_Click", {}},
                                {"cmd勤務表クリア_Click", {}},
                                {"mnu前期データ更新_Click", {}},
                                {"Sub_mnuOptimize_Click", {}},
                                {"mnuRestoreBestTimeTable_Click", {}},
                                {"強制情報更新", {"False"}}};
  const QList<Call>& calls = ui::recordingShellProcedures().calls;
  // Must stop the test on a mismatch: the loop runs over calls but also indexes expected, and
  // would read past its end if more calls were recorded.
  ASSERT_EQ(calls.size(), expected.size());
  for (qsizetype i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].name, expected[i].name) << i;
    EXPECT_EQ(calls[i].args, expected[i].args) << calls[i].name.toStdString();
  }
}

TEST_F(ShellProceduresTest, ChangeDbAnswersAsScripted) {
  ui::recordingShellProcedures().changeDbOpens = true;
  EXPECT_TRUE(ui::shellProcedures().ChangeDb("/a", "b.mdb"));
  // The reset takes back the scripted answer as well as the list, so ChangeDb answers false again
  // and just the call after the reset is counted.
  ui::resetRecordingShellProcedures();
  EXPECT_FALSE(ui::shellProcedures().ChangeDb("/a", "b.mdb"));
  EXPECT_EQ(ui::recordingShellProcedures().calls.size(), 1);
}

// The installed object is local to the test and stays owned by it, so its calls can still be read
// once it has been taken out. The two calls made while it was installed are in its own list, and
// the later SetCustomMenu is in the recorder's.
TEST_F(ShellProceduresTest, AnInstalledShellAnswersInsteadOfTheRecorder) {
  ui::RecordingShellProcedures own;
  own.changeDbOpens = true;
  ui::installShellProcedures(&own);
  EXPECT_TRUE(ui::shellProcedures().ChangeDb("/a", "b.mdb"));
  ui::shellProcedures().初期化();
  ui::installShellProcedures(nullptr);
  ui::shellProcedures().SetCustomMenu();

  EXPECT_EQ(own.calls, (QList<Call>{{"ChangeDb", {"/a", "b.mdb"}}, {"初期化", {}}}));
  EXPECT_EQ(ui::recordingShellProcedures().calls, (QList<Call>{{"SetCustomMenu", {}}}));
}

}  // namespace
