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
  const common::BackupSettingRead read = common::ReadBackupSetting();
  EXPECT_EQ(read.hours, 1);
  EXPECT_EQ(read.generations, 5);
  EXPECT_EQ(read.unread, "");
}

class BackupSettingsThatAnswerNothing
    : public BackupSettingsTest,
      public testing::WithParamInterface<testsupport::UnansweringFile> {};

// A file that is there and cannot be read, or that a save broken off left
// empty, tells nothing: no default stands for what it held.
TEST_P(BackupSettingsThatAnswerNothing, GivesNoSettingsAndSaysWhy) {
  ASSERT_TRUE(testsupport::putUnanswering(GetParam(), path(file)));
  const common::BackupSettingRead read = common::ReadBackupSetting();
  EXPECT_EQ(read.hours, std::nullopt);
  EXPECT_EQ(read.generations, std::nullopt);
  EXPECT_TRUE(read.unread.contains(path(file))) << read.unread.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, BackupSettingsThatAnswerNothing,
                         testing::ValuesIn(testsupport::kUnansweringFiles),
                         [](const auto& info) { return std::string(info.param.name); });

class BackupSettingSlips : public BackupSettingsTest,
                           public testing::WithParamInterface<testsupport::UnansweringFile> {};

// A key misspelt, a value that is no number or below 1: that setting is
// not read, and the line is named; the other one is read.
TEST_P(BackupSettingSlips, LeaveTheirSettingUnreadAndNameTheLine) {
  ASSERT_TRUE(testsupport::putUnanswering(GetParam(), path(file)));
  const common::BackupSettingRead read = common::ReadBackupSetting();
  const bool hoursSlipped = QString::fromUtf8(GetParam().told).contains(u"最小更新時間");
  EXPECT_EQ(read.hours, hoursSlipped ? std::nullopt : std::optional(3));
  EXPECT_EQ(read.generations, hoursSlipped ? std::optional(7) : std::nullopt);
  EXPECT_TRUE(read.unread.startsWith(path(file))) << read.unread.toStdString();
  EXPECT_TRUE(read.unread.contains(QString::fromUtf8(GetParam().told)))
      << read.unread.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Slips, BackupSettingSlips,
                         testing::ValuesIn(testsupport::kBackupSettingSlips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupSettingsTest, ReadsEachLineByTheRules) {
  struct Case {
    const char* content;
    std::optional<int> hours;
    std::optional<int> generations;
    const char* unread = "";  // a line of what could not be read
  };
  const Case cases[] = {
      {"最小更新時間 = 7\r\n最大世代数 = 3\r\n", 7, 3},
      {"最小更新時間 =   2.5\r\n最大世代数 = 3.5\r\n", 2, 4},  // halves to even
      {"最小更新時間 = 4時間=9\r\n最大世代数 = 3\r\n", 4,
       3},  // the numeric prefix; a second "=" ends it
      {"最小更新時間 = 2\r\n最小更新時間 = 6\r\n最大世代数 = 3\r\n", 6, 3},  // a later line wins
      {"最大世代数 = 99999\r\n最小更新時間 = 1\r\n", 1, 32767},  // held as a 16-bit number
      // trimmed keys; other keys are passed over
      {" 最小更新時間\t= 8\r\nその他 = 9\r\n最大世代数=12\r\n", 8, 12},
      // a missing key is not read, and the lines of other keys are named
      {"最大世代数=12\r\n", std::nullopt, 12, "「最小更新時間 = 」の行がありません。"},
      {"最小更新時間x = 8\r\n最大世代数 = 3\r\n", std::nullopt, 3,
       "1 行目「最小更新時間x = 8」：設定の項目ではありません。"},
      // no number, or one below 1, is no setting
      {"最小更新時間 = abc\r\n最大世代数 = 3\r\n", std::nullopt, 3,
       "1 行目「最小更新時間 = abc」：値が数字で始まっていません。"},
      {"最小更新時間 = 0.5\r\n最大世代数 = -4\r\n", std::nullopt, std::nullopt,
       "2 行目「最大世代数 = -4」：値が 1 より小さい数です。"},
      {"最小更新時間 = 2\r\n最大世代数 = 3\r\n最小更新時間\r\n", std::nullopt, 3,
       "3 行目「最小更新時間」：値が数字で始まっていません。"},  // no "=" is an empty value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    put(file, cp932::encode(QString::fromUtf8(c.content)));
    const common::BackupSettingRead read = common::ReadBackupSetting();
    EXPECT_EQ(read.hours, c.hours);
    EXPECT_EQ(read.generations, c.generations);
    if (*c.unread)
      EXPECT_TRUE(read.unread.split(QStringLiteral("\r\n")).contains(QString::fromUtf8(c.unread)))
          << read.unread.toStdString();
    else
      EXPECT_EQ(read.unread, "");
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
    const common::BackupSettingRead read = common::ReadBackupSetting();
    EXPECT_EQ(read.hours, 3);
    EXPECT_EQ(read.generations, 20);
    EXPECT_EQ(read.unread, "");
  }
}

TEST_F(BackupSettingsTest, SaveWritesTwoLinesAnewAndMakesTheFolder) {
  ASSERT_EQ(common::SaveBackupSetting(7, 10), QString());
  EXPECT_EQ(bytes(file), cp932::encode(QStringLiteral("最小更新時間 = 7\r\n最大世代数 = 10\r\n")));
  ASSERT_EQ(common::SaveBackupSetting(2, 3), QString());
  const common::BackupSettingRead read = common::ReadBackupSetting();
  EXPECT_EQ(read.hours, 2);
  EXPECT_EQ(read.generations, 3);
}

}  // namespace
