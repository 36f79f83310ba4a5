/*
 * Checks the page DspInBrowser writes for the browser: the folder it lands in, who may read it,
 * its exact bytes, and the address handed to the UI. Before each test the fixture points the
 * environment at a temporary home and sets a temporary program folder; afterwards it restores both
 * the variables and the shell state. The UI is a scripted one, and the folder test reads the
 * opened address from it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "common/cp932.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "export/browser_view.h"
#include "support/case_printer.h"

namespace {

// A home folder of the test's own, so that the desktop and cache folders
// are temporary too.
class BrowserView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_home.isValid());
    ASSERT_TRUE(m_program.isValid());
    // The old values are taken before anything is changed. If an assertion above fails, the list
    // stays empty and TearDown, which gtest still runs, has nothing to restore.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
      m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // With these two unset the defaults under HOME apply, such as .cache; a value from the user's
    // session could lead out of the temporary home.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CACHE_HOME");
    shell::resetState();
    shell::setProgramFolder(m_program.path());
    QDir().mkpath(m_program.path() + QStringLiteral("/parts/html-parts"));
    // The one parts file put into the program folder; the folder test looks for its copy beside
    // the page.
    QFile css(m_program.path() + QStringLiteral("/parts/html-parts/style2.css"));
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    css.write("td{}");
  }
  void TearDown() override {
    for (const Saved& s : m_saved) {
      if (s.set)
        qputenv(s.name, s.value);
      else
        qunsetenv(s.name);
    }
    shell::resetState();
  }

  // qgetenv gives an empty array both for an unset variable and for an empty one, so the flag
  // keeps them apart for TearDown.
  struct Saved {
    const char* name;
    QByteArray value;
    bool set;
  };
  std::vector<Saved> m_saved;
  QTemporaryDir m_home;
  QTemporaryDir m_program;
  ui::ScopedScriptedUi m_ui;
};

struct FolderCase {
  const char* name;
  bool desktop;
  const char* folder;  // under the home folder
};
void PrintTo(const FolderCase& c, std::ostream* os) { testsupport::printFields(os, c.name); }

class BrowserFolder : public BrowserView, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(BrowserFolder, HoldsThePageForTheOwnerOnlyAndOpensItsAddress) {
  const FolderCase& c = GetParam();
  // Made before the call, since the choice depends on it: with a desktop folder the page goes
  // under Desktop, without one under .cache.
  if (c.desktop) {
    ASSERT_TRUE(QDir().mkpath(m_home.path() + QStringLiteral("/Desktop")));
  }
  exporting::DspInBrowser(QStringLiteral("<table></table>"), QStringLiteral("シフト表"),
                          QStringLiteral("2024年04月"), QString());
  const QString folder = m_home.path() + u'/' + QString::fromUtf8(c.folder);
  EXPECT_EQ(exporting::browserFolder(), folder);
  const QString page = folder + QStringLiteral("/tmp-シフト表.html");
  EXPECT_TRUE(QFile::exists(page));
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/html-parts/style2.css")));
  const auto perms = QFile::permissions(folder);
  // Masking with all six group and other bits must leave nothing; the owner's bits are not looked
  // at.
  EXPECT_EQ(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeGroup |
                     QFileDevice::ExeOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
  EXPECT_EQ(m_ui->opened, QStringList{QUrl::fromLocalFile(page).toString()});
  EXPECT_TRUE(m_ui->opened.front().startsWith(QStringLiteral("file:///")));
}

INSTANTIATE_TEST_SUITE_P(Cases, BrowserFolder,
                         ::testing::Values(FolderCase{"Desktop", true, "Desktop/tmp-Tessaly"},
                                           FolderCase{"CacheWithoutDesktop", false,
                                                      ".cache/tmp-Tessaly"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowserView, PageIsCp932WithEscapedTitlesAndReferencesForMissingCharacters) {
  ASSERT_TRUE(QDir().mkpath(m_home.path() + QStringLiteral("/Desktop")));
  exporting::DspInBrowser(QStringLiteral("<p>𠮷é～</p>"), QStringLiteral("R&D"),
                          QStringLiteral("<b>4月</b>"), QStringLiteral("body{width:3500px;}"));
  QFile f(exporting::browserFolder() + QStringLiteral("/tmp-R&D.html"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The title is escaped in the head and the heading but goes raw into the file name, while the
  // body keeps its tags. 𠮷 is U+20BB7, 134071 in decimal, and é is 233; CP932 has neither, so both
  // become numeric references, while ～ is encoded as it is.
  EXPECT_EQ(bytes, cp932::encode(QStringLiteral(
                       "<!DOCTYPE html>\r\n<html lang='ja'>\r\n<head>\r\n"
                       "<meta content='text/html; charset=Shift_JIS' http-equiv='Content-Type'>\r\n"
                       "<title>R&amp;D</title >\r\n"
                       "<link rel='stylesheet' type='text/css' href='html-parts/style.css'>\r\n"
                       "<script type='text/javascript' src='html-parts/jquery.js'></script>\r\n"
                       "<script type='text/javascript' src='html-parts/js.js'></script>\r\n"
                       "<style>\r\ntable,td{\r\nborder: 1px silver solid;\r\n"
                       "border-collapse: collapse;\r\n}\r\nbody{width:3500px;}\r\n</style>\r\n"
                       "</head>\r\n<body>\r\n<h2>R&amp;D</h2>\r\n"
                       "<div>&lt;b&gt;4月&lt;/b&gt;</div>\r\n"
                       "<p>&#134071;&#233;～</p>\r\n</body>\r\n</html>\r\n")));
  EXPECT_FALSE(bytes.contains('?'));
}

}  // namespace
