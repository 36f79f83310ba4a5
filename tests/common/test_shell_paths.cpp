#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/scripted_ui.h"
#include "common/shell_paths.h"
#include "common/shell_state.h"
#include "common/system_info.h"
#include "common/vb_error.h"
#include "support/module_state.h"

namespace {

// A program folder "app" with the folders "sub" and "html", beside "data".
class ShellPathsTest : public ::testing::Test {
 protected:
  // A failed ASSERT_TRUE leaves SetUp at once and gtest skips the test body, so no test runs on an
  // invalid folder. The program folder is set after resetAllState so that the reset cannot undo
  // it.
  void SetUp() override {
    ASSERT_TRUE(m_tmp.isValid());
    m_root = m_tmp.path();
    QDir(m_root).mkpath("app/sub");
    QDir(m_root).mkpath("app/html");
    QDir(m_root).mkpath("data");
    m_app = m_root + "/app";
    testsupport::resetAllState();
    shell::setProgramFolder(m_app);
  }
  void TearDown() override { testsupport::resetAllState(); }

  // QTemporaryDir removes its whole tree when the fixture object is destroyed. gtest makes a new
  // fixture object for each test, so files do not carry over.
  QTemporaryDir m_tmp;
  QString m_root, m_app;
};

// Gives 0 when the call raises nothing, so a missing error shows up as a plain mismatch with the
// expected number. Exceptions of other types pass through and gtest reports them as failures.
int errorNumber(const std::function<void()>& call) {
  try {
    call();
  } catch (const vb::Error& e) {
    return e.number();
  }
  return 0;
}

// Backslashes count as separators, and ".." is folded away: "..\html" on app/sub becomes app/html.
// The folder "log" does not exist, yet paths below it resolve. Balanced quotes are stripped, with
// blanks around them, while a lone quote gives empty text. A relative base such as "sub" is itself
// taken from the program folder, and an empty path gives the base.
TEST_F(ShellPathsTest, ResolvePathJoinsRelativePathsAndKeepsAbsoluteOnes) {
  const struct {
    QString path, base, expected;
  } cases[] = {
      {"x.txt", "", m_app + "/x.txt"},
      {".\\log\\a.txt", m_app, m_app + "/log/a.txt"},
      {"./log/a.txt", m_app + "/", m_app + "/log/a.txt"},
      {"/data/a.txt", m_app, "/data/a.txt"},
      {"\\data\\a.txt", m_app, "/data/a.txt"},
      {"\\\\server\\share\\a.txt", m_app, "/server/share/a.txt"},
      {"..\\html", m_app + "/sub", m_app + "/html"},
      {"../html/", m_app + "/sub", m_app + "/html"},
      {"sub/../html/p.htm", m_app, m_app + "/html/p.htm"},
      {m_app + "/sub/../html/p.htm", m_root + "/data", m_app + "/html/p.htm"},
      {"\"x.txt\"", m_app, m_app + "/x.txt"},
      {"  \"x.txt\"  ", m_app, m_app + "/x.txt"},
      {"\"x.txt", m_app, ""},
      {"\"", m_app, ""},
      {"y.txt", "sub", m_app + "/sub/y.txt"},
      {"", m_app + "/sub", m_app + "/sub"},
  };
  for (const auto& c : cases) {
    // ResolvePath takes the caller's variable and may write to it, so it gets a copy and the case
    // table stays as written.
    QString base = c.base;
    EXPECT_EQ(common::ResolvePath(c.path, base), c.expected)
        << c.path.toStdString() << " | " << c.base.toStdString();
  }
}

TEST_F(ShellPathsTest, ResolvePathFillsAnEmptyBaseWithTheProgramFolder) {
  QString base;
  common::ResolvePath("x.txt", base);
  EXPECT_EQ(base, m_app);
}

// The current folder belongs to the whole process, so it is put back at the end; otherwise later
// tests would start in a temporary folder that has been deleted.
TEST_F(ShellPathsTest, ResolvePathNeitherUsesNorChangesTheCurrentFolder) {
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(m_root + "/data"));
  QString base;
  // The assignment inside the call yields the variable itself, which is what the writable base
  // parameter needs.
  EXPECT_EQ(common::ResolvePath("..\\html\\x.txt", base = m_app + "/sub"), m_app + "/html/x.txt");
  // Compared with the canonical path because the temporary folder may be reached through a
  // symbolic link, which the current path shows resolved.
  EXPECT_EQ(QDir::currentPath(), QDir(m_root + "/data").canonicalPath());
  EXPECT_EQ(common::ResolvePath("x.txt", base = QString()), m_app + "/x.txt");
  QDir::setCurrent(before);
}

// Two different errors: a base that does not exist is "file not found", while a base that exists
// but whose "../missing" leads to no folder is "path not found".
TEST_F(ShellPathsTest, ResolvePathRaisesForMissingFolders) {
  QString base = m_root + "/nowhere";
  EXPECT_EQ(errorNumber([&] { common::ResolvePath("x.txt", base); }), vb::errFileNotFound);
  base = m_app + "/sub";
  EXPECT_EQ(errorNumber([&] { common::ResolvePath("../missing/x.txt", base); }),
            vb::errPathNotFound);
}

// Folders are compared as whole names: app/subway does not lie in app/sub although the text starts
// alike, so it takes one step up and gives "../subway/x.txt". An empty base stands for the program
// folder, and a path equal to the base gives empty text.
TEST_F(ShellPathsTest, MakeRelativePathStepsFromTheBase) {
  const struct {
    QString path, base, expected;
  } cases[] = {
      {m_app + "/parts/bg.png", "", "parts/bg.png"},
      {m_app + "\\parts\\bg.png", m_app + "/", "parts/bg.png"},
      {"\"" + m_app + "/parts/bg.png\"", "\"" + m_app + "\"", "parts/bg.png"},
      {m_root + "/data/x.txt", "", "../data/x.txt"},
      {m_app + "/subway/x.txt", m_app + "/sub", "../subway/x.txt"},
      {m_app + "/html/x.txt", m_app + "/sub", "../html/x.txt"},
      {m_app, "", ""},
      {"parts/bg.png", "", "parts/bg.png"},            // not on the base's root
      {"\\\\server\\x.txt", "", "\\\\server\\x.txt"},  // a network path
  };
  for (const auto& c : cases)
    EXPECT_EQ(common::MakeRelativePath(c.path, c.base), c.expected) << c.path.toStdString();
}

TEST_F(ShellPathsTest, MakeRelativePathRaisesForAMissingBase) {
  EXPECT_EQ(errorNumber([&] { common::MakeRelativePath(m_app + "/x", m_root + "/nowhere"); }),
            vb::errFileNotFound);
}

// Works on the text alone, so the folders need not exist and no fixture is used. A trailing
// separator is dropped before the last name is cut off: "/a/b/" gives "/a". The root and a bare
// name have no parent and give empty text.
TEST(ShellPaths, ParentFolderAsTheFileSystemObjectGivesIt) {
  const struct {
    QString path, parent;
  } cases[] = {{"/a/b", "/a"}, {"/a/b/", "/a"}, {"\\a\\b", "/a"}, {"/a", "/"},
               {"/", ""},      {"a", ""},       {"a\\b", "a"},    {"", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(common::GetParentFolderFso(c.path), c.parent) << c.path.toStdString();
}

// Texts with a scheme go out unchanged. A relative path is first resolved against the program
// folder, and the blank in "/tmp/a b.html" is not escaped.
TEST_F(ShellPathsTest, ShellOpenHandsAddressesAndPathsToTheDesktop) {
  ui::ScopedScriptedUi ui;
  common::ShellOpen("https://example.org/manual/a.html");
  common::ShellOpen("mailto:someone@example.org");
  common::ShellOpen("ShiftHtml\\index.html");
  common::ShellOpen("/tmp/a b.html");
  EXPECT_EQ(ui->opened,
            QStringList({"https://example.org/manual/a.html", "mailto:someone@example.org",
                         m_app + "/ShiftHtml/index.html", "/tmp/a b.html"}));
}

// Reading answers with the default passed as last argument, keeping its type: 25 comes back as a
// number, not as text.
TEST(Registry, FindsNothingAndWritesNothing) {
  EXPECT_FALSE(common::SetRegistry());
  EXPECT_FALSE(common::SetRegValue(0, "Software\\ODBC\\ODBC.INI\\AccessDb32", "Driver",
                                   common::REG_SZ, "x"));
  EXPECT_EQ(
      common::GetRegValue(0, "Software\\ODBC\\ODBC.INI\\AccessDb32", "Driver", common::REG_SZ, ""),
      vb::Variant(""));
  EXPECT_EQ(common::GetRegValue(0, "k", "v", common::REG_DWORD, 25), vb::Variant(25));
}

// The user's folders follow HOME; the user-dirs file is looked for in
// XDG_CONFIG_HOME, which points at an empty folder, so the defaults apply.
class UserFoldersTest : public ::testing::Test {
 protected:
  // Both old values are read before either variable is overwritten, because TearDown restores from
  // them.
  void SetUp() override {
    ASSERT_TRUE(m_home.isValid());
    m_oldHome = qgetenv("HOME");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + "/.config").toUtf8());
  }
  void TearDown() override {
    qputenv("HOME", m_oldHome);
    // qgetenv gives an empty array for an unset variable too. Unsetting it again matters, since
    // setting it to empty text would leave a variable behind that was not there before.
    if (m_oldConfig.isEmpty())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", m_oldConfig);
  }
  QTemporaryDir m_home;
  QByteArray m_oldHome, m_oldConfig;
};

// Downloads is looked for beside Documents, so the Documents path is asserted first. The second
// call finds the new folder, which shows that the earlier empty answer is not kept.
TEST_F(UserFoldersTest, DownloadsOnlyWhenItExistsBesideDocuments) {
  ASSERT_EQ(common::GetShellFolderPath(common::CSIDL_PERSONAL), m_home.path() + "/Documents");
  EXPECT_EQ(common::GetDownloadsFolder(), "");
  QDir(m_home.path()).mkdir("Downloads");
  EXPECT_EQ(common::GetDownloadsFolder(), m_home.path() + "/Downloads");
}

// One trailing slash or backslash is cut from the caller's text even when no name is found.
// "Desktop//" therefore becomes "Desktop/", which still has a separator and matches no special
// folder, and "/" becomes empty.
TEST_F(UserFoldersTest, SpecialFolderNameIgnoresCaseAndDropsOneTrailingSeparator) {
  const QString home = m_home.path();
  const struct {
    QString path, name, after;
  } cases[] = {
      {(home + "/Desktop/").toUpper(), "デスクトップ", (home + "/Desktop").toUpper()},
      {home + "/Documents", "マイドキュメント", home + "/Documents"},
      {home + "/Public\\", "共有ドキュメント", home + "/Public"},
      {home + "/Desktop//", "", home + "/Desktop/"},
      {home + "/Music", "", home + "/Music"},
      {"/", "", ""},
  };
  for (const auto& c : cases) {
    QString path = c.path;
    EXPECT_EQ(common::SpecialFolderName(path), c.name) << c.path.toStdString();
    EXPECT_EQ(path, c.after);
  }
}

TEST(SystemInfo, ReportsTheMachinesFacts) {
  // The pattern is anchored at both ends, so "6.1" passes and a version with a suffix such as
  // "6.1-x" fails.
  EXPECT_TRUE(QRegularExpression("^\\d+(\\.\\d+)*$").match(common::GetWinVersion()).hasMatch())
      << common::GetWinVersion().toStdString();
  EXPECT_FALSE(common::GetOsName().isEmpty());
  // A 64-bit process is never a WoW64 process; for a 32-bit build the answer depends on the
  // system, so nothing is expected.
  if (sizeof(void*) == 8) {
    EXPECT_FALSE(common::IsWow64());
  }
  EXPECT_EQ(common::GetShellSpecialFolder(2), QDir::tempPath());
  EXPECT_EQ(common::GetSpecialFolderPath(common::CSIDL_PROGRAM_FILES), "");
  common::SetProcessPriority(common::IDLE_PRIORITY_CLASS);  // leaves the priority as it is
}

}  // namespace
