// share_path.txt: reading it in any of three character sets, telling a
// network path and a file that cannot be read, and replacing it after the
// user's Ok.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

#include "common/cp932.h"
#include "common/share_path.h"
#include "program_folder_fixture.h"

namespace {

class SharePathTest : public ProgramFolderTest {
 protected:
  const QString file = QStringLiteral("share_path.txt");
};

TEST_F(SharePathTest, ReadsThePathInEachCharset) {
  QDir().mkpath(path(QStringLiteral("共有/データ")));
  const QString folder = path(QStringLiteral("共有/データ"));
  // With its byte-order mark.
  const auto utf16 = [](const QString& text) {
    QStringEncoder encoder(QStringEncoder::Utf16, QStringEncoder::Flag::WriteBom);
    return QByteArray(encoder.encode(text));
  };
  struct Case {
    const char* what;
    QByteArray content;
    QString path;
    int result;
  };
  const Case cases[] = {
      {"UTF-8 with a line end", (folder + "\r\n").toUtf8(), folder, 0},
      {"UTF-16", utf16(folder), folder, 0},
      {"Shift-JIS with Japanese names", cp932::encode(folder), folder, 0},
      {"quoted between blanks and tabs", ("  \"" + folder + "\"\t \r\n").toUtf8(), folder, 0},
      {"a missing local folder, read as Shift-JIS", cp932::encode("/nowhere/共有"), "/nowhere/共有",
       0},
      // A folder that is not there is read in the code its bytes are in.
      {"a missing local folder in UTF-8", QByteArray("/nowhere/共有"), "/nowhere/共有", 0},
      {"a missing local folder in UTF-8 with its mark", "\xEF\xBB\xBF/nowhere/共有\r\n",
       "/nowhere/共有", 0},
      {"a missing local folder in UTF-16", utf16("/nowhere/共有"), "/nowhere/共有", 0},
      // A relative folder lies under the program folder, not the current one.
      {"a folder below the program folder in UTF-8 with its mark", "\xEF\xBB\xBF共有/データ",
       "共有/データ", 0},
      {"a folder below the program folder in Shift-JIS", cp932::encode("共有/データ"),
       "共有/データ", 0},
      {"an unreachable network folder", "\\\\server\\share", "\\\\server\\share", -1},
      {"an unreachable network folder with slashes", "//server/share", "//server/share", -1},
      {"an empty file", "", "", 0},
      // What a crash leaves: no folder is named, not even the one beside
      // the program.
      {"three NUL bytes", QByteArray(3, '\0'), "", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(file, c.content);
    QString read = "x";
    EXPECT_EQ(common::ShareFileRead(read), c.result);
    EXPECT_EQ(read, c.path);
  }
  QFile::remove(path(file));
  QString read = "x";
  EXPECT_EQ(common::ShareFileRead(read), 0);
  EXPECT_EQ(read, "");
  EXPECT_TRUE(m_ui->shown.empty());
}

// A file that is there but whose reading fails names no folder, not even
// the one beside the program: it is told apart from an empty file, naming
// the file, and shows nothing itself.
TEST_F(SharePathTest, AFileThatCannotBeReadIsNoEmptyOne) {
  // Its reads fail with an I/O error.
  ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), path(file)));
  QString read = "x", why;
  EXPECT_EQ(common::ShareFileRead(read, &why), -2);
  EXPECT_EQ(read, "");
  EXPECT_TRUE(why.startsWith(path(file))) << why.toStdString();
  EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(SharePathTest, ARelativeRootLiesUnderTheProgramFolder) {
  EXPECT_EQ(common::SharedRoot("共有/データ"), path("共有/データ"));
  EXPECT_EQ(common::SharedRoot("/srv/共有"), "/srv/共有");
  EXPECT_EQ(common::SharedRoot("\\\\pc\\data"), "\\\\pc\\data");
  EXPECT_EQ(common::SharedRoot(""), "");
}

TEST_F(SharePathTest, NetworkPaths) {
  EXPECT_TRUE(common::IsNetworkPath("\\\\pc\\data"));
  EXPECT_TRUE(common::IsNetworkPath("//pc/data"));
  EXPECT_FALSE(common::IsNetworkPath(path("Shift")));
  EXPECT_FALSE(common::IsNetworkPath("relative/path"));
}

TEST_F(SharePathTest, UpdateWritesOnOkOnly) {
  put(file, "/old/folder");
  m_ui->messageWindowAnswers = {QStringLiteral("Cancel")};
  EXPECT_EQ(common::UpdateSharePath("/新/folder"), ui::vbCancel);
  EXPECT_EQ(bytes(file), "/old/folder");
  ASSERT_EQ(m_ui->shown.size(), 1u);
  EXPECT_EQ(m_ui->shown[0].kind, "messageWindow");
  EXPECT_EQ(m_ui->shown[0].size, QSize(600, 300));
  const QString request = m_ui->shown[0].text;
  EXPECT_TRUE(request.startsWith(
      "share_path.txt のデータを更新します。\r\n\r\n現在：\r\n　/old/folder\r\n\r\n"
      "更新後：\r\n　/新/folder\r\n\r\nよろしいですか？｡ "));
  EXPECT_TRUE(request.contains("共有ファイルパスの更新"));

  m_ui->messageWindowAnswers = {QStringLiteral("Ok"), QStringLiteral("Ok")};
  EXPECT_EQ(common::UpdateSharePath("/新/folder"), ui::vbOK);
  EXPECT_EQ(bytes(file), cp932::encode("/新/folder"));
  EXPECT_EQ(common::UpdateSharePath(""), ui::vbOK);
  EXPECT_EQ(bytes(file), "");
  EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
}

TEST_F(SharePathTest, AFailedWriteIsShownAndAnswersCancel) {
  // A folder in the file's place cannot be replaced by a file.
  ASSERT_TRUE(QDir().mkpath(path(file)));
  m_ui->messageWindowAnswers = {QStringLiteral("Ok")};
  EXPECT_EQ(common::UpdateSharePath("/新/folder"), ui::vbCancel);
  EXPECT_TRUE(m_ui->texts("msgBox").contains(QStringLiteral("75 パス名が無効です。")));
  EXPECT_TRUE(QFileInfo(path(file)).isDir());
}

TEST_F(SharePathTest, TheFileIsReplacedByTheGivenBytesAsTheyAre) {
  put(file, "/old/folder");
  const QByteArray utf8 = QStringLiteral("\"/共有\"\r\n").toUtf8();
  EXPECT_TRUE(common::WriteShareFile(utf8));
  EXPECT_EQ(bytes(file), utf8);
  EXPECT_EQ(common::ShareFileName(), path(file));
  EXPECT_TRUE(m_ui->shown.empty());
}

// The database of a data root: the exact spelling when it is there, whatever
// stray copies in other letters lie beside it; another spelling only
// without it; the ".mde" before the ".mdb".
TEST_F(SharePathTest, TheRootDatabaseIsTheExactSpellingBeforeAnyOther) {
  const struct {
    const char* what;
    QStringList files;  // under the root
    const char* folder;
    const char* name;
  } cases[] = {
      {"the exact name beside one in capitals",
       {"App_Data/shift_db.mde", "App_Data/Shift_DB.mde"},
       "App_Data",
       "shift_db.mde"},
      {"the exact folder beside one in capitals",
       {"App_Data/shift_db.mde", "APP_DATA/shift_db.mde"},
       "App_Data",
       "shift_db.mde"},
      {"only other letters", {"APP_DATA/Shift_Db.mde"}, "APP_DATA", "Shift_Db.mde"},
      {"an .mde in other letters before the exact .mdb",
       {"App_Data/Shift_Db.mde", "App_Data/shift_db.mdb"},
       "App_Data",
       "Shift_Db.mde"},
      {"only the .mdb",
       {"App_Data/shift_db.mdb", "App_Data/Shift_DB.mdb"},
       "App_Data",
       "shift_db.mdb"},
      {"none", {"App_Data/other.mde"}, "App_Data", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString root = path(QString::fromUtf8(c.what));
    for (const QString& file : c.files) put(QString::fromUtf8(c.what) + u'/' + file, "db");
    const common::RootDatabase found = common::FindRootDatabase(root);
    EXPECT_EQ(found.folder, root + u'/' + QString::fromUtf8(c.folder));
    EXPECT_EQ(found.name, QString::fromUtf8(c.name));
  }
}

}  // namespace
