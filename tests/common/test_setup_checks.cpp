/*
 * Checks the start-up question about a setup program that was not run, the list of missing
 * controls, and some small text and date helpers. The setup tests lay files in a program folder
 * and queue the user's answer before the call, then look at what was shown. ChkSetupRun returns
 * false without a setup program as well as after the question, so the tests also check whether a
 * message appeared.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "common/period_state.h"
#include "common/program_end.h"
#include "common/program_folder_fixture.h"
#include "common/scripted_ui.h"
#include "common/setup_checks.h"
#include "common/shell_state.h"
#include "common/system_info.h"
#include "common/vb_date.h"
#include "support/module_state.h"

namespace {

// A file that the system folder certainly holds, "" when it holds none.
QString presentSystemFile() {
  // Sorting by name makes the choice the same on each call while the folder is unchanged.
  const QStringList files =
      QDir(common::GetShellSpecialFolder(1)).entryList(QDir::Files, QDir::Name);
  return files.isEmpty() ? QString() : files.first();
}

const QString kMissing = "tessaly-no-such-control.ocx";

class SetupCheckTest : public ProgramFolderTest {
 protected:
  // Lays one control that is missing from the system folder and, where possible, one that is
  // present, so that a listing has something to leave out.
  void layControls() {
    put("parts/ocxs/" + kMissing, "");
    if (!presentSystemFile().isEmpty()) put("parts/ocxs/" + presentSystemFile(), "");
  }
};

TEST_F(SetupCheckTest, NoSetupProgramMeansNothingToCheck) {
  layControls();
  EXPECT_FALSE(common::ChkSetupRun());
  EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(SetupCheckTest, CountsAsRunWithoutAsking) {
  put("セットアップ.exe", "");
  // Three reasons are tried in turn, each enough for true: no folder "ocxs", debug mode, and a
  // setup log.
  EXPECT_TRUE(common::ChkSetupRun());  // no folder "ocxs"
  layControls();
  shell::state().DebugMode = -1;
  EXPECT_TRUE(common::ChkSetupRun());
  // Debug mode goes off again so that the log file alone explains the next result.
  shell::state().DebugMode = 0;
  put("setup_log.txt", "");
  EXPECT_TRUE(common::ChkSetupRun());
  EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(SetupCheckTest, AsksWithTheSetupFilesNameAndGoesOnAtYes) {
  layControls();
  put("セットアップ.exe", "");
  m_ui->msgBoxAnswers.push_back(ui::vbYes);
  // Yes lets the program go on, but the setup still counts as not run.
  EXPECT_FALSE(common::ChkSetupRun());
  ASSERT_EQ(m_ui->shown.size(), 1u);
  EXPECT_EQ(m_ui->shown[0].title, "「セットアップ.exe」未実行");
  EXPECT_EQ(m_ui->shown[0].text,
            "「セットアップ.exe」が、実行されていないようです。\r\n\r\n"
            "続行しても正常な動作が出来ない可能性があります。\r\n\r\n続行しますか？");
  // The second button is the default, so No is preselected.
  EXPECT_EQ(m_ui->shown[0].style, ui::vbYesNo | ui::vbDefaultButton2 | ui::vbSystemModal);
}

using SetupCheckDeathTest = SetupCheckTest;

// GoogleTest runs suites whose name ends in DeathTest before the others. The exit happens in a
// child process, so the test program itself goes on.
TEST_F(SetupCheckDeathTest, NoEndsTheProgram) {
  layControls();
  put("セットアップ.exe", "");
  m_ui->msgBoxAnswers.push_back(ui::vbNo);
  EXPECT_EXIT(common::ChkSetupRun(), ::testing::ExitedWithCode(0), "");
}

TEST_F(SetupCheckTest, NoGoesThroughTheEndOfTheProgram) {
  layControls();
  put("セットアップ.exe", "");
  m_ui->msgBoxAnswers.push_back(ui::vbNo);
  QList<int> ends;
  // With a hook set, the end of the program is only reported and ChkSetupRun returns to the test.
  common::setEndProgramHook([&ends](int code) { ends << code; });
  EXPECT_FALSE(common::ChkSetupRun());
  EXPECT_TRUE(common::ProgramEnded());
  // The hook refers to the local list and must go before that does. Removing it also resets
  // ProgramEnded.
  common::setEndProgramHook({});
  EXPECT_EQ(ends, QList<int>{0});
  EXPECT_FALSE(common::ProgramEnded());
}

TEST_F(SetupCheckTest, MissingControlsAreListedOnePerLine) {
  EXPECT_EQ(common::GetMissingOcx(), "");  // no folder "ocxs"
  layControls();
  // The path is the one in the system folder, and even the last entry ends with a line end.
  EXPECT_EQ(common::GetMissingOcx(), common::GetShellSpecialFolder(1) + "/" + kMissing + "\r\n");
}

TEST(SmallRoutines, AddLineNumbers) {
  // A trailing line end opens another, empty line that gets its own number, but an empty text gets
  // none.
  const struct {
    QString text, format, expected;
  } cases[] = {{"a\r\nb\r\nc", "000", "001 a\r\n002 b\r\n003 c"},
               {"x", "0", "1 x"},
               {"a\r\n", "000", "001 a\r\n002 "},
               {"", "000", ""}};
  for (const auto& c : cases) EXPECT_EQ(common::AddLineNumbers(c.text, c.format), c.expected);
}

TEST(SmallRoutines, ByteLenCountsFullWidthTwice) {
  // Two full-width characters of 2 bytes and three letters: 2 * 2 + 3 = 7.
  EXPECT_EQ(common::ByteLen("日本abc"), 7);
  EXPECT_EQ(common::ByteLen("ｱｲ"), 2);  // half-width kana
  // A number is measured by its text, "-12".
  EXPECT_EQ(common::ByteLen(vb::Variant(-12)), 3);
  EXPECT_EQ(common::ByteLen(vb::Variant::null()), 0);
}

TEST(SmallRoutines, IsDigits) {
  const struct {
    QString text;
    bool digits;
  } cases[] = {{"0123", true},  {"12a", false}, {"", false},
               {"１２", false}, {" 1", false},  {"-1", false}};
  for (const auto& c : cases) EXPECT_EQ(common::IsDigits(c.text), c.digits) << c.text.toStdString();
}

TEST(SmallRoutines, BaseStartDateRollsOver) {
  testsupport::resetAllState();
  model::period().RosterYear = 2024;
  model::period().RosterMonth = 2;
  model::period().PeriodStartDay = 31;
  // February 2024 has 29 days, so day 31 runs over to 2 March.
  EXPECT_EQ(common::GetBaseStartDate(), vb::DateSerial(2024, 3, 2));
  model::period().PeriodStartDay = 1;
  EXPECT_EQ(common::GetBaseStartDate(), vb::DateSerial(2024, 2, 1));
  testsupport::resetAllState();
}

}  // namespace
