// The automatic backup's two settings in BackUp/設定.txt: reading by the
// rules of the file, and writing it anew.

#include <gtest/gtest.h>

#include <QDir>
#include <optional>

#include "common/cp932.h"
#include "common/program_folder_fixture.h"
#include "db/backup_settings.h"
#include "support/unanswering_files.h"

namespace {

class BackupSettingsTest : public ProgramFolderTest {
 protected:
  const QString file = QStringLiteral("Shift/BackUp/設定.txt");
};

TEST_F(BackupSettingsTest, FolderIsBackUpUnderTheDataRoot) {
  EXPECT_EQ(common::BackupFolder(), path(QStringLiteral("Shift/BackUp")));
}

TEST_F(BackupSettingsTest, MissingFileGivesTheDefaults) {
  const std::optional<common::BackupSetting> setting = common::ReadBackupSetting();
  ASSERT_TRUE(setting);
  EXPECT_EQ(setting->hours, 1);
  EXPECT_EQ(setting->generations, 5);
}

class BackupSettingsThatAnswerNothing
    : public BackupSettingsTest,
      public testing::WithParamInterface<testsupport::UnansweringFile> {};

// A file that is there and cannot be read, or that a save broken off left
// empty, tells nothing: no default stands for what it held.
TEST_P(BackupSettingsThatAnswerNothing, GivesNoSettingsAndSaysWhy) {
  ASSERT_TRUE(testsupport::putUnanswering(GetParam(), path(file)));
  QString why;
  EXPECT_EQ(common::ReadBackupSetting(&why), std::nullopt);
  EXPECT_TRUE(why.contains(path(file))) << why.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, BackupSettingsThatAnswerNothing,
                         testing::ValuesIn(testsupport::kUnansweringFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupSettingsTest, ReadsEachLineByTheRules) {
  struct Case {
    const char* content;
    int hours;
    int generations;
  };
  const Case cases[] = {
      {"最小更新時間 = 7\r\n最大世代数 = 3\r\n", 7, 3},
      {"最大世代数=12\r\n", 1, 12},                            // a missing key keeps its default
      {"最小更新時間 = 0\r\n最大世代数 = -4\r\n", 1, 1},       // at least 1
      {"最小更新時間 =   2.5\r\n最大世代数 = 3.5\r\n", 2, 4},  // halves to even
      {"最小更新時間 = 4時間=9\r\n", 4, 5},  // the numeric prefix; a second "=" ends it
      {"最小更新時間 = abc\r\n", 1, 5},      // no number is 0, raised to 1
      {"最小更新時間 = 2\r\n最小更新時間 = 6\r\n", 6, 5},  // a later line wins
      {" 最小更新時間\t= 8\r\nその他 = 9\r\n最小更新時間\r\n", 1,
       5},  // trimmed key; no "=" is empty
      // keys compare exactly (a file naming no key tells nothing)
      {"最小更新時間x = 8\r\n最大世代数 = 3\r\n", 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    put(file, cp932::encode(QString::fromUtf8(c.content)));
    const std::optional<common::BackupSetting> setting = common::ReadBackupSetting();
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->hours, c.hours);
    EXPECT_EQ(setting->generations, c.generations);
  }
}

// What an editor on Linux saves: UTF-8 with LF line ends, with or without
// its mark; CP932 stays what the program writes.
TEST_F(BackupSettingsTest, ReadsAFileSavedInUtf8OrCp932) {
  const QString lines = QStringLiteral("最小更新時間 = 3\n最大世代数 = 20\n");
  for (const QByteArray& content :
       {lines.toUtf8(), "\xEF\xBB\xBF" + lines.toUtf8(), cp932::encode(lines)}) {
    SCOPED_TRACE(content.toHex().toStdString());
    put(file, content);
    const std::optional<common::BackupSetting> setting = common::ReadBackupSetting();
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->hours, 3);
    EXPECT_EQ(setting->generations, 20);
  }
}

TEST_F(BackupSettingsTest, SaveWritesTwoLinesAnewAndMakesTheFolder) {
  ASSERT_EQ(common::SaveBackupSetting(7, 10), QString());
  EXPECT_EQ(bytes(file), cp932::encode(QStringLiteral("最小更新時間 = 7\r\n最大世代数 = 10\r\n")));
  ASSERT_EQ(common::SaveBackupSetting(2, 3), QString());
  const std::optional<common::BackupSetting> setting = common::ReadBackupSetting();
  ASSERT_TRUE(setting);
  EXPECT_EQ(setting->hours, 2);
  EXPECT_EQ(setting->generations, 3);
}

}  // namespace
