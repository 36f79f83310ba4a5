// The web-site writer on a small period: the site's tree for a choice of
// groups, the frame pages byte for byte, the page frame and the table rows
// of a grid, a stop while it runs, and what it refuses to delete.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>
#include <functional>

#include "app/qt_test_support.h"
#include "common/file_routines.h"
#include "common/grid.h"
#include "common/lock_file.h"
#include "common/period_state.h"
#include "common/vb_format.h"
#include "db/db_connections.h"
#include "qtui/progress_windows.h"
#include "reports/site_pages.h"
#include "reports/website.h"
#include "support/case_printer.h"
#include "support/damaged_files.h"
#include "support/killed_child.h"
#include "website_fixture.h"

namespace {

using sitetest::SiteDb;

// The text with every "\n" made CR LF.
QString crlf(const char* text) {
  return QString::fromUtf8(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

const char* const kHead =
    "<!DOCTYPE html>\n"
    "<html lang='ja'>\n"
    "<HEAD>\n"
    "<META http-equiv='Content-Type' content='text/html; charset=Shift_JIS'>\n"
    "<META http-equiv='Content-Style-Type' content='text/css'>\n"
    "<link rel='stylesheet' type='text/css' href='html-parts/style.css'>\n"
    "<script type='text/javascript' src='html-parts/jquery.js'></script>\n"
    "<script type='text/javascript' src='html-parts/js.js'></script>\n"
    "\n";

const char* const kIndex =
    "<TITLE>シフト表</TITLE>\n"
    "</HEAD>\n"
    "<FRAMESET rows='40,*' frameborder='NO' border='0'>\n"
    "<FRAME name='top' src='top.html' scrolling='no'>\n"
    "<FRAME name='bottom' src='bottom.html'>\n"
    "<NOFRAMES>\n"
    "<BODY>\n"
    "<P>このページを表示するには、フレームをサポートしているブラウザが必要です。</P>\n"
    "</BODY>\n"
    "</NOFRAMES>\n"
    "</FRAMESET>\n"
    "</HTML>";

const char* const kTopStart =
    "<TITLE>シフト表</TITLE>\n"
    "<link rel='stylesheet' type='text/css' href='html-parts/style.css'>\n"
    "</HEAD>\n"
    "<BODY id='frame-top'>\n"
    "<TABLE id='menu-top'>\n"
    "<TBODY>\n"
    "<TR>\n"
    "<TD><FONT color='#009900'><A href='bottom.html' target='bottom'>2024年04月</A></FONT></TD>\n";
const char* const kTopEnd =
    "</TR>\n"
    "</TBODY>\n"
    "</TABLE>\n"
    "</BODY>\n"
    "</HTML>\n";

// The menu links of every group, in the menu's order.
const QStringList kAllLinks = {
    "<TD><A href='shift/index.html' target='bottom'>総合シフト表</A></TD>",
    "<TD><A href='shift_betu/1.html' target='bottom'>シフト別人員</A></TD>",
    "<TD><A href='shift_list/1.html' target='bottom'>シフト一覧</A></TD>",
    "<TD><A href='hibetu_shift/1.html' target='bottom'>日別シフト</A></TD>",
    "<TD><A href='jikantai_betu/1.html' target='bottom'>時間帯表</A></TD>",
    "<TD><A href='kojin_betu/1.html' target='bottom'>個人別シフト</A></TD>",
    "<TD><A href='fuka/index.html' target='bottom'>不可勤務</A></TD>",
    "<TD><A href='yoyaku/index.html' target='bottom'>予約勤務</A></TD>",
    "<TD><A href='syubetu/index.html' target='bottom'>勤務種別</A></TD>",
    "<TD><A href='yoin/index.html' target='bottom'>要員設定</A></TD>",
    "<TD><A href='setting/index.html' target='bottom'>各種設定</A></TD>",
};

const QStringList kGroupFolders = {"fuka/",    "hibetu_shift/", "jikantai_betu/", "kojin_betu/",
                                   "setting/", "shift/",        "shift_betu/",    "shift_list/",
                                   "syubetu/", "yoin/",         "yoyaku/"};
const QStringList kSiteFiles = {"bottom.html",
                                "html-parts/",
                                "html-parts/jquery.js",
                                "html-parts/js.js",
                                "html-parts/kinmu_shift.gif",
                                "html-parts/style.css",
                                "html-parts/style2.css",
                                "index.html",
                                "top.html"};

// The pages and pictures the chosen groups leave in their folders on the
// fixture's period (3 shift types, 30 days, 3 members).
QStringList groupFiles(const char* item) {
  const auto numbered = [](const char* folder, int n) {
    QStringList l;
    for (int i = 1; i <= n; ++i) l << QStringLiteral("%1/%2.html").arg(folder).arg(i);
    return l;
  };
  const auto pictures = [](const char* folder, const QStringList& files) {
    QStringList l = {QStringLiteral("%1/index.html").arg(folder)};
    for (const QString& f : files) l << QStringLiteral("%1/shift_%2.gif").arg(folder, f);
    return l;
  };
  const QStringList perGroup[] = {
      {"shift/index.html"},
      numbered("shift_betu", 3),
      numbered("hibetu_shift", 30),
      numbered("jikantai_betu", 30),
      numbered("kojin_betu", 3) << "kojin_betu/print.html",
      {"fuka/index.html"},
      {"yoyaku/index.html"},
      numbered("shift_list", 2),
      pictures("syubetu", {"syubetu", "seigenu"}),
      pictures("yoin",
               {"yoin", "yoin-kinsi", "yoin-hissu", "yoin-youbi", "yoin-script", "yoin-kobetu"}),
      pictures("setting",
               {"hiduke", "sakusei", "dousa", "kyujitu", "holiday", "alldata", "customize"}),
  };
  const QString chosen = QString::fromUtf8(item);
  QStringList l = {"syubetu/shifts.html"};
  for (int g = 0; g < chosen.size(); ++g)
    if (chosen[g] == u'1') l << perGroup[g];
  return l;
}

QStringList sorted(QStringList l) {
  l.sort();
  return l;
}

// The page decoded as CP932 and encoded again gives the same bytes.
bool decodesWithoutLoss(const QByteArray& bytes) {
  const QString text = cp932::decode(bytes);
  return !text.contains(QChar::ReplacementCharacter) && cp932::encode(text) == bytes;
}

class Website : public SiteDb {
 protected:
  QStringList boxes() { return m_ui->texts(QStringLiteral("msgBox")); }
  // The first message box (the windows the site shows also write the status
  // bar).
  ui::ScriptedUi::Shown firstBox() {
    for (const auto& s : m_ui->shown)
      if (s.kind == u"msgBox") return s;
    return {};
  }
  QString page(const QString& name) { return cp932::decode(bytes(name)); }
  QStringList menu() {
    QStringList l;
    for (const QString& line : page(QStringLiteral("top.html")).split("\r\n"))
      if (line.startsWith(QStringLiteral("<TD><A "))) l << line;
    return l;
  }
  // Presses the progress window's cancel button once it shows `title`.
  void cancelAt(const QString& title) {
    m_ui->onDoEvents = [title] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<qtui::ProgressWindow*>(w);
            p && p->isVisible() && p->lblName->text() == title)
          p->cmdCancel->click();
    };
  }
  static bool progressShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<qtui::ProgressWindow*>(w) && w->isVisible()) return true;
    return false;
  }
};

struct TreeCase {
  const char* name;
  const char* item;
  QStringList tree;  // besides the group folders, when any group is chosen
  QStringList links;
  const char* elapsed;  // the pictures' waits add up
};
void PrintTo(const TreeCase& c, std::ostream* os) { testsupport::printFields(os, c.name, c.item); }

class WebsiteTree : public Website, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(WebsiteTree, HoldsEveryGroupFolderAndTheMenuOfTheChosenGroups) {
  const TreeCase& c = GetParam();
  store(QString::fromUtf8(c.item), out());
  ASSERT_TRUE(QDir().mkpath(site() + QStringLiteral("/old")));
  reports::CreateWebsite();

  EXPECT_EQ(tree(), sorted(c.tree));
  // The new site took the place of the last one, nothing left beside it.
  EXPECT_EQ(QDir(out()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("ShiftHtml")});
  EXPECT_FALSE(progressShown());
  if (c.links.isEmpty()) {
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(m_ui->opened, QStringList());
    return;
  }
  EXPECT_EQ(menu(), c.links);
  EXPECT_EQ(m_ui->opened,
            QStringList{QUrl::fromLocalFile(site() + QStringLiteral("/index.html")).toString()});
  const QString size = vb::Format(vb::Variant(static_cast<double>(common::GetFolderSize(site()))),
                                  QStringLiteral("#,##0"));
  EXPECT_EQ(boxes(), QStringList{QStringLiteral("作成時間：") + QString::fromUtf8(c.elapsed) +
                                 QStringLiteral("\r\n合計ファイルサイズ：") + size +
                                 QStringLiteral(" バイト")});
  EXPECT_EQ(firstBox().style, ui::vbOKOnly | ui::vbSystemModal);
  EXPECT_EQ(firstBox().title, QStringLiteral("Tessaly"));
}

const QStringList kWholeSite = kSiteFiles + kGroupFolders;

INSTANTIATE_TEST_SUITE_P(
    Choices, WebsiteTree,
    ::testing::Values(
        TreeCase{"AllGroups", "11111111111", kWholeSite + groupFiles("11111111111"), kAllLinks,
                 "0分2秒"},
        TreeCase{"GroupOneAlone", "1", kWholeSite + groupFiles("1"), {kAllLinks[0]}, "0分0秒"},
        TreeCase{"GroupEightAlone",
                 "00000001",
                 kWholeSite + groupFiles("00000001"),
                 {kAllLinks[2]},
                 "0分0秒"},
        TreeCase{"TheDefault",
                 "11100000100",
                 kWholeSite + groupFiles("11100000100"),
                 {kAllLinks[0], kAllLinks[1], kAllLinks[3], kAllLinks[8]},
                 "0分0秒"},
        TreeCase{"NoGroup", "00000000000", {}, {}, ""}, TreeCase{"NothingStored", "", {}, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Website, WritesTheFramePagesByteForByteWithTheTimeItTook) {
  store(QStringLiteral("11111111111"), out());
  shell::state().MyVersion = QStringLiteral("Ver2.5 3");
  bool moved = false;
  m_ui->onDoEvents = [&] {
    if (!moved) m_ui->clockMs += 75000;
    moved = true;
  };
  reports::CreateWebsite();

  // 75 s and 1.8 s of waits for the pictures to settle.
  // Pages that decode to the text and encode back to their bytes are those
  // bytes: the comparisons show texts.
  for (const char* name : {"index.html", "top.html", "bottom.html"})
    EXPECT_TRUE(decodesWithoutLoss(bytes(QString::fromUtf8(name)))) << name;
  EXPECT_EQ(page(QStringLiteral("index.html")), crlf(kHead) + crlf(kIndex));
  EXPECT_EQ(page(QStringLiteral("top.html")),
            crlf(kHead) + crlf(kTopStart) + kAllLinks.join("\r\n") + "\r\n" + crlf(kTopEnd));
  EXPECT_EQ(page(QStringLiteral("bottom.html")),
            (crlf("<!DOCTYPE html>\n"
                  "<html lang='ja'>\n"
                  "<head>\n"
                  "<meta http-equiv='Content-Type' content='text/html; "
                  "charset=Shift_JIS'>\n"
                  "<link rel='stylesheet' type='text/css' href='html-parts/style.css'>\n"
                  "<script type='text/javascript' src='html-parts/jquery.js'></script>\n"
                  "<script type='text/javascript' src='html-parts/js.js'></script>\n"
                  "<TITLE></TITLE>\n"
                  "</HEAD>\n"
                  "<BODY id='main_body'>\n"
                  "<div  id='main_title'>\n"
                  "   <IMG src='html-parts/kinmu_shift.gif'>\n"
                  "</div>\n"
                  "<div id='main_info'>\n"
                  "   期間：2024/04/01～2024/04/30<br><br>\n"
                  "   要員：3名<br><br>\n"
                  "   2024/03/25 09:06作成<br><br>\n"
                  "   Tessaly 　Ver2.5 3<br>\n"
                  "   作成時間：1分17秒\n"
                  "</div>\n"
                  "</BODY>\n"
                  "</HTML>")));
  EXPECT_TRUE(boxes().value(0).startsWith(QStringLiteral("作成時間：1分17秒\r\n")));
}

struct StopCase {
  const char* name;
  const char* title;  // shown when the cancel button is pressed
};
void PrintTo(const StopCase& c, std::ostream* os) { testsupport::printFields(os, c.name, c.title); }

class WebsiteStop : public Website, public ::testing::WithParamInterface<StopCase> {};

TEST_P(WebsiteStop, KeepsTheLastSiteAsItWasAndNothingOfItsOwn) {
  store(QStringLiteral("11111111111"), out());
  reports::CreateWebsite();
  const QStringList last = tree();
  ASSERT_TRUE(last.contains(QStringLiteral("shift_betu/3.html")));
  m_ui->shown.clear();
  m_ui->opened.clear();
  cancelAt(QString::fromUtf8(GetParam().title));
  reports::CreateWebsite();

  EXPECT_EQ(tree(), last);
  EXPECT_EQ(QDir(out()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("ShiftHtml")});
  EXPECT_EQ(boxes(), QStringList{QStringLiteral("キャンセルされました！")});
  EXPECT_EQ(firstBox().title, QStringLiteral("処理中止"));
  EXPECT_EQ(m_ui->opened, QStringList());
  EXPECT_FALSE(progressShown());
}

INSTANTIATE_TEST_SUITE_P(Groups, WebsiteStop,
                         ::testing::Values(StopCase{"DuringGroupOne", "総合シフト表"},
                                           StopCase{"DuringGroupTwo", "シフト別人員"},
                                           // From group 7 on the run goes on to the end of the
                                           // groups, and stops there.
                                           StopCase{"DuringGroupNine", "勤務種別表"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  std::function<void(const QString& out, const QString& elsewhere)> prepare;
  const char* message;
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
  testsupport::printFields(os, c.name, c.message);
}

class WebsiteRefuses : public Website, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(WebsiteRefuses, LeavesWhatIsThereAsItIs) {
  const QString elsewhere = m_dir.path() + QStringLiteral("/elsewhere");
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  QFile keep(elsewhere + QStringLiteral("/keep.txt"));
  ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
  keep.close();
  store(QStringLiteral("1"), out());
  GetParam().prepare(out(), elsewhere);
  reports::CreateWebsite();

  EXPECT_TRUE(QFileInfo::exists(elsewhere + QStringLiteral("/keep.txt")));
  EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/index.html")));
  EXPECT_EQ(boxes(), QStringList{QString::fromUtf8(GetParam().message)});
  EXPECT_EQ(m_ui->shown.at(0).title, QStringLiteral("エラー発生！"));
  EXPECT_EQ(m_ui->opened, QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Sites, WebsiteRefuses,
    ::testing::Values(RefusalCase{"SiteFolderIsALink",
                                  [](const QString& out, const QString& elsewhere) {
                                    QFile::link(elsewhere, out + QStringLiteral("/ShiftHtml"));
                                  },
                                  "75 パス名が無効です。"},
                      RefusalCase{"SiteFolderIsAFile",
                                  [](const QString& out, const QString&) {
                                    QFile f(out + QStringLiteral("/ShiftHtml"));
                                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                                  },
                                  "75 パス名が無効です。"},
                      RefusalCase{"OutputFolderIsMissing",
                                  [](const QString& out, const QString&) {
                                    ASSERT_EQ(db::SetDt(db::keys::T_保守::HTML_PATH,
                                                        out + QStringLiteral("/missing")),
                                              QString());
                                  },
                                  "76 パスが見つかりません。"}),
    [](const auto& info) { return std::string(info.param.name); });

// What builds ended before their end left beside the site: each build
// removes it first, the folders a build running meanwhile holds aside, and
// a link as a link.
TEST_F(Website, RemovesTheHiddenFoldersThatEndedBuildsLeft) {
  store(QStringLiteral("1"), out());
  const QString elsewhere = m_dir.path() + QStringLiteral("/elsewhere");
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  ASSERT_TRUE(testsupport::writeBytes(elsewhere + QStringLiteral("/keep.txt"), "kept"));
  for (const char* left :
       {".ShiftHtml-new-1/shift", ".ShiftHtml-new-7", ".ShiftHtml-old-3/fuka", ".ShiftHtml-new-9"})
    ASSERT_TRUE(QDir().mkpath(out() + u'/' + QString::fromUtf8(left)));
  ASSERT_TRUE(testsupport::writeBytes(out() + QStringLiteral("/.ShiftHtml-new-1/shift/index.html"),
                                      "part"));
  ASSERT_TRUE(QFile::link(elsewhere, out() + QStringLiteral("/.ShiftHtml-new-5")));
  // Another build writes its site into .ShiftHtml-new-9 meanwhile.
  const int running = ::open(QFile::encodeName(out() + QStringLiteral("/.ShiftHtml-new-9")),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(running, 0);
  ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), 0);
  reports::CreateWebsite();
  ::close(running);

  EXPECT_EQ(QDir(out()).entryList(
                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name),
            QStringList({QStringLiteral(".ShiftHtml-new-9"), QStringLiteral("ShiftHtml")}));
  EXPECT_EQ(testsupport::readBytes(elsewhere + QStringLiteral("/keep.txt")), "kept");
  EXPECT_EQ(tree(), sorted(kWholeSite + groupFiles("1")));
}

// The build killed (kill -9) in a child process at every mark it passes
// (each pause for events, each box) and at random moments of its processor
// time after one: after every kill the folder served holds one whole site,
// the last one or the new one, and the next build leaves no hidden folder
// of the killed ones. Kills at marks, not at times, so that a busy machine
// moves none of them: the first mark comes before the new site is written,
// the box that says it is made after it took the last one's place.
class WebsiteKilled : public Website {
 protected:
  // Builds the site in a child process that kills itself `afterUs` µs of
  // its processor time after it passes its `mark`-th mark (never for mark
  // 0). The marks the whole build passed, or -1 when it was killed.
  qint64 buildInChild(int mark = 0, qint64 afterUs = 0) {
    // No connection, and no lock of a file, is shared with the child.
    db::CnCloseAll();
    db::lockfile::releaseAll();
    return testsupport::runInChild([this, mark, afterUs]() -> qint64 {
      int passed = 0;
      const auto pass = [&passed, mark, afterUs] {
        if (++passed == mark) testsupport::killAfterProcessorUs(afterUs);
      };
      m_ui->onDoEvents = pass;
      m_ui->onMsgBox = [&pass](const ui::ScriptedUi::Shown&) { pass(); };
      reports::CreateWebsite();
      return passed;
    });
  }
  // Every file of the site, with its bytes.
  QMap<QString, QByteArray> siteFiles() {
    QMap<QString, QByteArray> files;
    for (const QString& name : tree())
      if (!name.endsWith(u'/')) files[name] = bytes(name);
    return files;
  }
  QStringList hiddenFolders() const {
    return QDir(out())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)
        .filter(QRegularExpression(QStringLiteral("^\\.")));
  }
};

TEST_F(WebsiteKilled, LeavesAWholeSiteAndTheNextBuildNoHiddenFolder) {
  store(QStringLiteral("1"), out());
  reports::CreateWebsite();
  const QMap<QString, QByteArray> last = siteFiles();
  const QString kept = m_dir.path() + QStringLiteral("/last");
  ASSERT_FALSE(common::CopyFolder(site(), kept));
  store(QStringLiteral("11100000000"), out());
  const qint64 usedBefore = testsupport::childrenProcessorUs();
  const qint64 marks = buildInChild();
  const qint64 processorUs = testsupport::childrenProcessorUs() - usedBefore;
  ASSERT_GE(marks, 2);
  const QMap<QString, QByteArray> built = siteFiles();
  ASSERT_NE(built, last);

  int lastKept = 0, builtKept = 0, killed = 0;
  // True when the build killed `afterUs` µs after its `mark`-th mark left
  // the new site; the last one is there again before.
  const auto newSiteAfterKill = [&](int mark, qint64 afterUs) {
    EXPECT_EQ(common::DelFolder(site()), QString());
    EXPECT_FALSE(common::CopyFolder(kept, site()));
    if (buildInChild(mark, afterUs) < 0) ++killed;
    const QMap<QString, QByteArray> now = siteFiles();
    EXPECT_TRUE(now == last || now == built)
        << "killed at mark " << mark << " of " << marks << ", " << afterUs
        << " µs later: " << tree().join(u' ').toStdString();
    (now == last ? lastKept : builtKept)++;
    return now == built;
  };
  // The first mark by which the new site has taken the last one's place,
  // found by halving: before its first mark the build has written nothing,
  // and its box says the site is made.
  EXPECT_FALSE(newSiteAfterKill(1, 0));
  EXPECT_TRUE(newSiteAfterKill(static_cast<int>(marks), 0));
  int before = 1, by = static_cast<int>(marks);
  while (by - before > 1) {
    const int mark = (before + by) / 2;
    (newSiteAfterKill(mark, 0) ? by : before) = mark;
  }
  // A kill at each mark before it, and at random moments after one of
  // them, up to the whole build's processor time later: the span halved a
  // random number of times, so that moments just after a mark are drawn as
  // often as those far from it.
  for (int mark = 2; mark < by; ++mark) EXPECT_FALSE(newSiteAfterKill(mark, 0));
  QRandomGenerator random(129);
  for (int k = 0; k < 24; ++k) {
    const int mark = static_cast<int>(random.bounded(by)) + 1;
    const qint64 span = std::max<qint64>(processorUs >> random.bounded(12), 1);
    newSiteAfterKill(mark, random.bounded(span));
  }
  EXPECT_GE(killed, by);
  RecordProperty("marks", static_cast<int>(marks));
  RecordProperty("marksBeforeTheNewSite", before);
  RecordProperty("killed", killed);
  RecordProperty("lastSiteKept", lastKept);
  RecordProperty("newSiteKept", builtKept);
  RecordProperty("wholeBuildProcessorUs", static_cast<int>(processorUs));

  EXPECT_EQ(buildInChild(), marks);
  EXPECT_EQ(hiddenFolders(), QStringList());
  EXPECT_EQ(siteFiles(), built);
}

TEST_F(Website, TakesARelativeQuotedFolderUnderTheProgramFolder) {
  store(QStringLiteral("1"), QStringLiteral(" \"out\" "));
  reports::CreateWebsite();
  EXPECT_EQ(tree(), sorted(kWholeSite + groupFiles("1")));
}

struct PermissionCase {
  const char* name;
  mode_t umask;
};
void PrintTo(const PermissionCase& c, std::ostream* os) {
  testsupport::printFields(os, c.name, QString::number(c.umask, 8).toStdString());
}

class WebsitePermissions : public Website, public ::testing::WithParamInterface<PermissionCase> {
 protected:
  // The permission bits of the file or folder itself in octal, "none" when
  // it is not there.
  static std::string mode(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? octal(st.st_mode & 07777)
                                                                  : std::string("none");
  }
  static std::string octal(mode_t bits) { return QString::number(bits, 8).toStdString(); }
};

// A site copied as it is to a server run by another account shows whole:
// every file and folder of it, the pictures of the windows and the parts
// copied in among them, has the permissions of its pages under the umask
// the program runs with, whatever the modes the parts were installed with
// (their owner's alone, read-only).
TEST_P(WebsitePermissions, EveryFileAndFolderHasThePermissionsOfItsPages) {
  const QString parts = m_dir.path() + QStringLiteral("/parts/html-parts/");
  ASSERT_TRUE(QFile::setPermissions(parts + QStringLiteral("style.css"),
                                    QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  ASSERT_TRUE(QFile::setPermissions(parts + QStringLiteral("js.js"), QFileDevice::ReadOwner |
                                                                         QFileDevice::ReadGroup |
                                                                         QFileDevice::ReadOther));
  store(QStringLiteral("11111111111"), out());
  {
    const mode_t before = ::umask(GetParam().umask);
    const auto restore = qScopeGuard([before] { ::umask(before); });
    reports::CreateWebsite();
  }

  const std::string page = octal(0666 & ~GetParam().umask),
                    folder = octal(0777 & ~GetParam().umask);
  ASSERT_EQ(mode(site() + QStringLiteral("/index.html")), page);
  const QStringList entries = tree();
  ASSERT_EQ(entries, sorted(kWholeSite + groupFiles("11111111111")));
  EXPECT_EQ(mode(site()), folder);
  for (const QString& name : entries)
    EXPECT_EQ(mode(site() + u'/' + name), name.endsWith(u'/') ? folder : page)
        << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Umasks, WebsitePermissions,
                         ::testing::Values(PermissionCase{"OthersRead", 022},
                                           PermissionCase{"GroupAlone", 027},
                                           PermissionCase{"GroupWrites", 002}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Website, WritesCharactersThatShiftJisLacksAsReferences) {
  const QString page = site() + QStringLiteral("/x.html");
  ASSERT_TRUE(QDir().mkpath(site()));
  reports::writeSitePage(page, QStringLiteral("𠮷と①\r\n"));
  EXPECT_EQ(bytes(QStringLiteral("x.html")),
            QByteArray("&#134071;") + cp932::encode(QStringLiteral("と①")) + "\r\n");
}

struct ElapsedCase {
  const char* name;
  qint64 ms;
  const char* text;
};
void PrintTo(const ElapsedCase& c, std::ostream* os) {
  testsupport::printFields(os, c.name, c.ms, c.text);
}

class ElapsedTime : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedTime, IsRoundedToWholeSeconds) {
  EXPECT_EQ(reports::elapsedText(reports::elapsedSeconds(1000, 1000 + GetParam().ms)),
            QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ElapsedTime,
    ::testing::Values(ElapsedCase{"SeventyFiveSeconds", 75000, "作成時間：1分15秒"},
                      ElapsedCase{"JustUnderAMinute", 59600, "作成時間：1分0秒"},
                      ElapsedCase{"HalfASecond", 500, "作成時間：0分0秒"},
                      ElapsedCase{"OneAndAHalf", 1500, "作成時間：0分2秒"},
                      ElapsedCase{"AnHour", 3600000, "作成時間：60分0秒"}),
    [](const auto& info) { return std::string(info.param.name); });

class PageFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    model::resetPeriod();
    shell::resetState();
  }
  void TearDown() override {
    model::resetPeriod();
    shell::resetState();
  }
};

TEST_F(PageFrame, WrapsTheBodyWithTheShiftTypeTableOfItsHeight) {
  model::period().Shift_Cnt = 10;
  EXPECT_EQ(reports::MakeHtmlPage(QStringLiteral("<p>本文</p>\r\n<p>2</p>")),
            crlf("<!DOCTYPE html>\n"
                 "<html lang='ja'>\n"
                 "<HEAD>\n"
                 "<META http-equiv='Content-Type' content='text/html; charset=Shift_JIS'>\n"
                 "<META http-equiv='Content-Style-Type' content='text/css'>\n"
                 "<link rel='stylesheet' type='text/css' href='../html-parts/style.css'>\n"
                 "<script type='text/javascript' src='../html-parts/jquery.js'></script>\n"
                 "<script type='text/javascript' src='../html-parts/js.js'></script>\n"
                 "\n"
                 "<Title>Tessaly</TITLE>\n"
                 "</HEAD>\n"
                 "<BODY>\n"
                 "<p>本文</p>\n"
                 "<p>2</p>\n"
                 "<div style='margin-bottom:100px;'></div>\n"
                 "\n"
                 "<div id='syubetu-img'><iframe style='height:380px;' "
                 "src='../syubetu/shifts.html'></iframe></div>\n"
                 "<div id='syubetu-link'><a href='javascript:void(0);'>勤務種別表</a></div>\n"
                 "</BODY>\n"
                 "</HTML>"));
}

TEST_F(PageFrame, FillsInTheFrameHeightEverywhereCaseSensitively) {
  const QString text = QStringLiteral(
      "<iframe style='height:;'>|<IFRAME style='height:;'>|<iframe style='height:;'>");
  for (const auto& [count, height] : {std::pair{0, 100}, {3, 184}, {10, 380}, {31, 968}}) {
    model::period().Shift_Cnt = count;
    const QString h = QString::number(height);
    EXPECT_EQ(reports::SetIframeHeight(text), "<iframe style='height:" + h +
                                                  "px;'>|<IFRAME style='height:;'>|" +
                                                  "<iframe style='height:" + h + "px;'>")
        << count;
  }
}

struct RowsCase {
  const char* name;
  std::function<void(grid::Grid&)> fill;  // on a 2 x 2 grid of "a" "b" / "c" "d"
  const char* rows;
};
void PrintTo(const RowsCase& c, std::ostream* os) { testsupport::printFields(os, c.name); }

class GridRows : public PageFrame, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(GridRows, AreTheShownRowsAsTableRows) {
  grid::Grid g(2, 2, 1, 1);
  g.setText(0, 0, "a");
  g.setText(0, 1, "b");
  g.setText(1, 0, "c");
  g.setText(1, 1, "d");
  GetParam().fill(g);
  EXPECT_EQ(reports::FlxToHtmlRows(g), crlf(GetParam().rows));
  EXPECT_TRUE(g.redraw());
}

constexpr long kRed = 0x0000FF, kYellow = 0x00FFFF, kWhite = 0xFFFFFF, kBlue = 0xFF0000;

INSTANTIATE_TEST_SUITE_P(
    Cells, GridRows,
    ::testing::Values(
        RowsCase{
            "Plain", [](grid::Grid&) {},
            "<TR>\n  <td>a</td>\n  <td>b</td>\n</TR>\n<TR>\n  <td>c</td>\n  <td>d</td>\n</TR>\n"},
        RowsCase{"HiddenRowLeftOut", [](grid::Grid& g) { g.setRowHeight(0, 0); },
                 "<TR>\n  <td>c</td>\n  <td>d</td>\n</TR>\n"},
        RowsCase{"NoShownRow",
                 [](grid::Grid& g) {
                   g.setRowHeight(0, 0);
                   g.setRowHeight(1, 0);
                 },
                 ""},
        RowsCase{"EmptyColouredCellHasNoStyle",
                 [](grid::Grid& g) {
                   g.setText(1, 1, "");
                   g.setBackColor(1, 1, kYellow);
                   g.setForeColor(1, 1, kRed);
                 },
                 "<TR>\n  <td>a</td>\n  <td>b</td>\n</TR>\n<TR>\n  <td>c</td>\n  "
                 "<td>&nbsp;</td>\n</TR>\n"},
        RowsCase{"RedTextWithALineBreak",
                 [](grid::Grid& g) {
                   g.setText(0, 1, "a\r\nb");
                   g.setForeColor(0, 1, kRed);
                 },
                 "<TR>\n  <td>a</td>\n  <td style='color:#FF0000; '>a<br>b</td>\n</TR>\n<TR>\n"
                 "  <td>c</td>\n  <td>d</td>\n</TR>\n"},
        RowsCase{"WhiteBackIsNoColourYellowIs",
                 [](grid::Grid& g) {
                   g.setBackColor(0, 0, kWhite);
                   g.setForeColor(0, 0, kBlue);
                   g.setBackColor(1, 0, kYellow);
                 },
                 "<TR>\n  <td style='color:#0000FF; '>a</td>\n  <td>b</td>\n</TR>\n<TR>\n"
                 "  <td style='background-color:#FFFF00; '>c</td>\n  <td>d</td>\n</TR>\n"},
        RowsCase{"TextsEscaped", [](grid::Grid& g) { g.setText(1, 0, "<林 & 'x'>"); },
                 "<TR>\n  <td>a</td>\n  <td>b</td>\n</TR>\n<TR>\n"
                 "  <td>&lt;林 &amp; &#39;x&#39;&gt;</td>\n  <td>d</td>\n</TR>\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageFrame, GridRowsLeaveTheCurrentCellAtTheLastCellRead) {
  grid::Grid g(3, 2, 1, 1);
  g.setRowHeight(2, 0);
  g.setRedraw(false);
  reports::FlxToHtmlRows(g);
  EXPECT_EQ(g.row(), 1);
  EXPECT_EQ(g.col(), 1);
  EXPECT_TRUE(g.redraw());
}

}  // namespace
