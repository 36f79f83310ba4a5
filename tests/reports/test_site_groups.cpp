// The web site's page groups on a small period whose names need escaping:
// the numbered series and their option lists, the print page, the condition
// tables, the picture pages and their GIF files, the part of a window that a
// picture holds, and a series that has fewer labels than entries.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <functional>
#include <map>

#include "app/qt_test_support.h"
#include "common/vb_error.h"
#include "conditions/shift_type_window.h"
#include "conditions/staffing_window.h"
#include "qtui/gif_codec.h"
#include "qtui/grid_view.h"
#include "qtui/progress_windows.h"
#include "reports/site_groups.h"
#include "reports/website.h"
#include "settings/operation_settings_window.h"
#include "settings/settings_windows.h"
#include "support/case_printer.h"
#include "views/report_sheets.h"
#include "website_fixture.h"

namespace {

// These tests write the web site from a small database and read the files back from disk. The
// fixture gives a member and a shift type names that need escaping, run() stores the choice of
// page groups and writes the site, and page() returns a written file as text for comparison. The
// derived fixtures repeat this over tables of cases for the option lists, the progress bars, the
// picture pages and the capture of a widget. The scripted interface m_ui is shared by the
// fixtures: it records the message boxes, holds the clipboard, and calls the onDoEvents hook
// through which a test looks at the windows while the site is being written. Such a hook has to be
// set before run().
class SiteGroups : public sitetest::SiteDb {
 protected:
  void SetUp() override {
    SiteDb::SetUp();
    // A fatal failure in the base SetUp() only returns from that function, so it is asked for here
    // before the database is used.
    if (HasFatalFailure()) return;
    // Both characters stand side by side to show the order of escaping: 井<&上 has to become
    // 井&lt;&amp;上. Replacing < before & would give &amp;lt; instead and fail the tests.
    exec(QStringLiteral("UPDATE T_名簿 SET 氏名='井<&上' WHERE ID=202"));
    exec(QStringLiteral("UPDATE T_勤務種別表 SET 勤務名='夜<&勤' WHERE [No]=2"));
    // The names are changed before this call, so that what it takes from the tables already has
    // them. A test that changes the members afterwards and needs them taken again calls it once
    // more.
    load();
  }
  void TearDown() override {
    // No sheet of the site's stays loaded: one a test left goes.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName().startsWith(u"frmSheet_")) w->close();
    // Deferred deletions wait for an event loop to regain control. Sending them here destroys the
    // sheets that the loop above closed before the base class's teardown begins.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SiteDb::TearDown();
  }
  // Each character of `item` switches one page group by its place, counted from 1: "01" writes the
  // shift-type pages (2), "00001" the member pages (5), "00000110" the two condition tables (6 and
  // 7), and "00000000111" the three picture groups (9 to 11). Groups beyond the end of a shorter
  // string are not chosen.
  void run(const QString& item) {
    store(item, out());
    reports::CreateWebsite();
  }
  // The pages are stored in code page 932, so they are decoded before Japanese text is looked for
  // in them. `name` is relative to the site's folder.
  QString page(const QString& name) { return cp932::decode(bytes(name)); }
  // The lines of a page's option list that mark an entry chosen.
  QStringList selected(const QString& name) {
    // Whole lines are gathered instead of the first match, so a page that marks no entry or two
    // entries differs from the single line a case expects. Splitting at the line ends keeps them
    // out of the comparison.
    QStringList l;
    for (const QString& line : page(name).split(QStringLiteral("\r\n")))
      if (line.contains(QStringLiteral(" Selected>"))) l << line;
    return l;
  }
};

struct OptionCase {
  const char* name;
  const char* page;
  const char* option;  // the one line marked " Selected"
};
// GoogleTest finds this function through the argument's type when it prints a parameter. Without
// it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const OptionCase& c, std::ostream* os) {
  testsupport::printFields(os, c.name, c.page);
}

class SiteSeries : public SiteGroups, public ::testing::WithParamInterface<OptionCase> {};

// The eight digits choose the groups before the picture groups, so one run covers the page of each
// case in the table.
TEST_P(SiteSeries, MarksTheEntryOfThePageAndNamesItEscaped) {
  run(QStringLiteral("11111111"));
  EXPECT_EQ(selected(QString::fromUtf8(GetParam().page)),
            QStringList{QString::fromUtf8(GetParam().option)});
}

// The page number is the entry's place in its list, from 1, not the key of the record:
// kojin_betu/2.html is the page of member 202. The lambda at the end puts the case's name into the
// test's name, so the names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Pages, SiteSeries,
    ::testing::Values(
        OptionCase{"ThirdDay", "hibetu_shift/3.html",
                   "<OPTION value=3 Selected>2024/04/03(水)</OPTION>"},
        OptionCase{"LastBand", "jikantai_betu/30.html",
                   "<OPTION value=30 Selected>2024/04/30(火)</OPTION>"},
        // Display order, not the shift numbers: 夜勤 (No 2) is shown first.
        OptionCase{"FirstShown", "shift_betu/1.html",
                   "<OPTION value=1 Selected>夜&lt;&amp;勤</OPTION>"},
        OptionCase{"SecondShown", "shift_betu/2.html", "<OPTION value=2 Selected>日勤</OPTION>"},
        OptionCase{"Member", "kojin_betu/2.html",
                   "<OPTION value=2 Selected>202 井&lt;&amp;上</OPTION>"},
        OptionCase{"ThirdMember", "kojin_betu/3.html",
                   "<OPTION value=3 Selected>203 上田</OPTION>"},
        OptionCase{"Slash", "shift_list/2.html", "<OPTION value=2 Selected>／</OPTION>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SiteGroups, ShowsEachShiftTypesOwnTableOnItsPage) {
  run(QStringLiteral("01"));
  // The sheet's title cell names the shift type of the page.
  EXPECT_TRUE(page(QStringLiteral("shift_betu/1.html")).contains(QStringLiteral("夜&lt;&amp;勤")));
  EXPECT_TRUE(page(QStringLiteral("shift_betu/3.html")).contains(QStringLiteral("公休")));
  EXPECT_TRUE(page(QStringLiteral("shift_betu/1.html"))
                  .contains(QStringLiteral("<table style='margin-left:20px;' "
                                           "class='シフト別人員'><tbody>")));
}

TEST_F(SiteGroups, PrintPageHoldsEveryMemberUnderHisIdAndName) {
  run(QStringLiteral("00001"));
  const QString print = page(QStringLiteral("kojin_betu/print.html"));
  EXPECT_TRUE(print.contains(QStringLiteral("<Title>個人別</TITLE>")));
  EXPECT_TRUE(print.contains(QStringLiteral("<BODY id='印刷-個人別'>")));
  // One table is expected for each of the three members, which shows that the print page gathers
  // them in a single file while the numbered pages hold one each.
  EXPECT_EQ(print.count(QStringLiteral("<table class='個人別'><tbody>")), 3);
  EXPECT_TRUE(print.contains(QStringLiteral(
      "\r\n<div>\r\n  <h3>202 井&lt;&amp;上<span>2024/04/01～2024/04/30</span></h3>\r\n")));
  EXPECT_FALSE(print.contains(QStringLiteral("syubetu-img")));
  // The file ends straight after the last member's block, so nothing may follow it but the closing
  // tags.
  EXPECT_TRUE(print.endsWith(QStringLiteral("</div>\r\n</BODY>\r\n</HTML>")));
  // The link stands behind the option list of a numbered page. It needs no folder, because
  // print.html lies beside the numbered pages.
  EXPECT_TRUE(page(QStringLiteral("kojin_betu/1.html"))
                  .contains(QStringLiteral("</SELECT><span><a href='print.html' target='_blank' "
                                           "style='margin-left:20px;'>印刷用ページ（全メンバー）"
                                           "</a></span>\r\n")));
}

TEST_F(SiteGroups, WithoutMembersTheMemberGroupWritesOnlyAnEmptyPrintPage) {
  exec(QStringLiteral("DELETE FROM T_名簿"));
  // SetUp() has already loaded the three members, so the emptied table has to be loaded again
  // before the site is written.
  load();
  run(QStringLiteral("00001"));
  // Comparing the whole listing shows that not even a 1.html is written when the series has no
  // entries.
  EXPECT_EQ(QDir(site() + QStringLiteral("/kojin_betu")).entryList(QDir::Files),
            QStringList{QStringLiteral("print.html")});
  EXPECT_TRUE(page(QStringLiteral("kojin_betu/print.html"))
                  .endsWith(QStringLiteral("<BODY id='印刷-個人別'>\r\n</BODY>\r\n</HTML>")));
}

TEST_F(SiteGroups, RosterPageHoldsTheRosterAllocationAndFourTallies) {
  run(QStringLiteral("1"));
  const QString roster = page(QStringLiteral("shift/index.html"));
  // Each piece is looked for by itself, so the loop checks that the parts are there but not their
  // order on the page. The pieces spanning several lines do fix what stands next to each other,
  // such as the heading 割当数 directly behind the roster's last row.
  for (const char* piece : {"<BODY>\r\n<table class='総合シフト表'><tbody><TR>\r\n",
                            "</TR>\r\n\r\n<tr><td><h2>割当数</h2></td></tr><TR>\r\n",
                            "</TR>\r\n\r\n</tbody></table>\r\n<br><br>\r\n<h2>集計表</h2>\r\n"
                            "<div class='sumTab'>今期計<br>\r\n<table class='集計表'><tbody><TR>",
                            "<div class='sumTab'>累計<br>\r\n<table><tbody><TR>",
                            "<div class='sumTab'>前期下旬10日<br>\r\n<table><tbody><TR>",
                            "<div class='sumTab'>過去計<br>\r\n<table><tbody><TR>", "井&lt;&amp;上",
                            "iframe style='height:184px;'"})
    EXPECT_TRUE(roster.contains(QString::fromUtf8(piece))) << piece;
}

TEST_F(SiteGroups, ConditionTablesAndTheShiftTypeTableEscapeTheirNames) {
  run(QStringLiteral("00000110"));
  for (const char* name : {"fuka/index.html", "yoyaku/index.html"}) {
    const QString text = page(QString::fromUtf8(name));
    EXPECT_TRUE(
        text.contains(QStringLiteral("<BODY>\r\n<table style='margin-left:20px;'><tbody><TR>")))
        << name;
    EXPECT_TRUE(text.contains(QStringLiteral("井&lt;&amp;上"))) << name;
  }
  // The digits above do not choose the shift-type group, which is the ninth, and still its table
  // is written: shifts.html belongs to every run.
  const QString shifts = page(QStringLiteral("syubetu/shifts.html"));
  EXPECT_TRUE(shifts.contains(QStringLiteral("../html-parts/style2.css")));
  EXPECT_TRUE(shifts.contains(QStringLiteral("夜&lt;&amp;勤")));
  EXPECT_FALSE(shifts.contains(QStringLiteral("夜<&勤")));
}

// A member on leave (除外) keeps her unavailable and reserved days: the
// condition tables are written without a word of them; a row of an Id that
// no member has is told once by each table's window.
TEST_F(SiteGroups, ConditionTablesTellOnlyRowsOfAnIdNoMemberHas) {
  const QString unavailable = QStringLiteral(
      "不可勤務情報が名簿情報と一致していません。\r\n不可勤務情報を再度作り直して下さい。");
  const QString reserved =
      QStringLiteral("予約情報が、名簿と一致していません。\r\nクリア後に再度作り直して下さい。");
  // Member 204 exists but is marked 除外, and gets one row in each condition table. The first run
  // must therefore find an owner for both rows.
  exec(
      QStringLiteral("INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo) "
                     "VALUES (204, -1, 4, '江藤', 1)"));
  exec(QStringLiteral("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (204, 3, 1)"));
  exec(QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (204, 4, 3)"));
  run(QStringLiteral("00000110"));
  // Only messages with this phrase are kept, so another box of the run does not disturb the check.
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).filter(QStringLiteral("一致していません")),
            QStringList());
  exec(QStringLiteral("INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (299, 3, 1)"));
  exec(QStringLiteral("INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (299, 4, 3)"));
  run(QStringLiteral("00000110"));
  // The recorded boxes of both runs add up. As the first run left none with this phrase, the two
  // found here come from the second run, the unavailable days before the reserved ones.
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")).filter(QStringLiteral("一致していません")),
            (QStringList{unavailable, reserved}));
}

// The moves of the progress window's bars while the site is written, each
// with the group title shown: "title page value/maximum" for the page bar,
// "title group value/maximum" for the group bar.
struct ProgressCase {
  const char* name;
  const char* item;
  QStringList moves;
};
void PrintTo(const ProgressCase& c, std::ostream* os) {
  testsupport::printFields(os, c.name, c.item);
}

class SiteProgress : public SiteGroups, public ::testing::WithParamInterface<ProgressCase> {
 protected:
  // Watches the bars from the first event pass of the run, which comes
  // before the first group's pages.
  void watchBars() {
    // The hook looks for the progress window on each event pass, because the window comes into
    // being only during the run. A window already watched is skipped; connecting to it twice would
    // record each move twice.
    m_ui->onDoEvents = [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* p = qobject_cast<qtui::ProgressWindow*>(w);
        if (!p || !p->isVisible() || p == m_watched) continue;
        m_watched = p;
        const auto watch = [this, p](QProgressBar* bar, const char* kind) {
          // The bar is also the context object, so the connection ends with it. The title and the
          // maximum are read at the moment of the move, so a writer that set them after the value
          // would be recorded with the old ones. Setting a bar to the value it already has sends
          // no signal and leaves no entry.
          QObject::connect(bar, &QProgressBar::valueChanged, bar, [this, p, bar, kind](int v) {
            m_moves << QStringLiteral("%1 %2 %3/%4")
                           .arg(p->lblName->text(), QString::fromUtf8(kind))
                           .arg(v)
                           .arg(bar->maximum());
          });
        };
        watch(p->ProgB, "page");
        watch(p->ProgB2, "group");
      }
    };
  }
  // A QPointer turns null when the window is destroyed, so a later window that happens to get the
  // same address is not mistaken for the one already watched.
  QPointer<qtui::ProgressWindow> m_watched;
  QStringList m_moves;
};

// The page bar of a series of n pages, then the group bar's step.
QStringList series(const char* title, int pages, int group, int groups) {
  QStringList l;
  // The loop includes both ends, since the bar is first set to 0 and then moved once for each
  // page. Three pages as group 1 of 2 give 0/3, 1/3, 2/3 and 3/3, and then the group step 1/2:
  // five moves.
  for (int i = 0; i <= pages; ++i)
    l << QStringLiteral("%1 page %2/%3").arg(QString::fromUtf8(title)).arg(i).arg(pages);
  return l << QStringLiteral("%1 group %2/%3").arg(QString::fromUtf8(title)).arg(group).arg(groups);
}

TEST_P(SiteProgress, CountsThePagesOfEachSeriesAndTheGroupsWritten) {
  // The hook has to be in place before the run, or the first moves would go unrecorded.
  watchBars();
  run(QString::fromUtf8(GetParam().item));
  EXPECT_EQ(m_moves, GetParam().moves);
}

// The maximum of the group bar is the number of groups chosen: "01000001" holds two ones and
// counts to 2, "10000110100" holds four and counts to 4. The 30 pages of 時間帯表 are the days of
// April.
INSTANTIATE_TEST_SUITE_P(Choices, SiteProgress,
                         ::testing::Values(
                             // Group 8 is written right after group 2.
                             ProgressCase{
                                 "ShiftTypesAndTheList", "01000001",
                                 series("シフト別人員", 3, 1, 2) + series("シフト一覧", 2, 2, 2)},
                             // The print page moves neither bar.
                             ProgressCase{"BandsAndMembers", "00011",
                                          series("時間帯表", 30, 1, 2) + series("個人別", 3, 2, 2)},
                             // Pages without a series, and the shift-type table that every run
                             // writes, leave the page bar alone; the table counts no group.
                             ProgressCase{"PagesWithoutASeries",
                                          "10000110100",
                                          {"総合シフト表 group 1/4", "不可勤務 group 2/4",
                                           "予約勤務 group 3/4", "勤務種別表 group 4/4"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PictureCase {
  const char* name;
  const char* folder;
  QStringList files;
  const char* bodyEnd;  // the body's last line, before the page's frame
};
void PrintTo(const PictureCase& c, std::ostream* os) {
  testsupport::printFields(os, c.name, c.folder);
}

class SitePictures : public SiteGroups, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(SitePictures, WritesEveryPictureAndItsPage) {
  const PictureCase& c = GetParam();
  // The clipboard is given a known text beforehand, so that the check at the end shows a run with
  // pictures leaves the user's content there.
  m_ui->clipboard = QStringLiteral("the user's");
  run(QStringLiteral("00000000111"));
  const QString dir = site() + u'/' + QString::fromUtf8(c.folder) + u'/';
  // The case lists only the pictures, so the pages of the folder are added here. The list is then
  // sorted like the directory listing, and an additional file fails the test just as a missing one
  // does.
  QStringList expected = c.files;
  expected << QStringLiteral("index.html");
  if (QString::fromUtf8(c.folder) == u"syubetu") expected << QStringLiteral("shifts.html");
  expected.sort();
  EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name), expected);
  const QString text = page(QString::fromUtf8(c.folder) + QStringLiteral("/index.html"));
  for (const QString& file : c.files) {
    // Reading the file back shows that it can be decoded as a picture, which its mere presence in
    // the folder would not.
    const QImage picture = qtui::readGif(dir + file);
    EXPECT_FALSE(picture.isNull()) << file.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<img src='") + file + u'\'')) << file.toStdString();
  }
  EXPECT_TRUE(text.contains(QString::fromUtf8(c.bodyEnd) +
                            QStringLiteral("\r\n<div style='margin-bottom:100px;'></div>")));
  EXPECT_EQ(m_ui->clipboard, QStringLiteral("the user's"));
}

// The Staffing case gives the body from its opening tag on and so also fixes the order of its six
// pictures. The other two cases give only the end of the body.
INSTANTIATE_TEST_SUITE_P(
    Groups, SitePictures,
    ::testing::Values(
        PictureCase{"ShiftTypes",
                    "syubetu",
                    {"shift_seigenu.gif", "shift_syubetu.gif"},
                    "<hr>\r\n<h2>勤務制限表</h2><img src='shift_seigenu.gif'>"},
        PictureCase{"Staffing",
                    "yoin",
                    {"shift_yoin-hissu.gif", "shift_yoin-kinsi.gif", "shift_yoin-kobetu.gif",
                     "shift_yoin-script.gif", "shift_yoin-youbi.gif", "shift_yoin.gif"},
                    "<BODY>\r\n<h2>要員設定</h2>\r\n<img src='shift_yoin.gif'>\r\n<hr>\r\n"
                    "<h2>メンバー組み合わせ禁止</h2><img src='shift_yoin-kinsi.gif'>\r\n<hr>\r\n"
                    "<h2>メンバー組み合わせ必須</h2><img src='shift_yoin-hissu.gif'>\r\n<hr>\r\n"
                    "<h2>曜日別条件</h2><img src='shift_yoin-youbi.gif'>\r\n<hr>\r\n"
                    "<h2>ユーザースクリプト</h2><img src='shift_yoin-script.gif'>\r\n<hr>\r\n"
                    "<h2>個別条件設定</h2><img src='shift_yoin-kobetu.gif'>\r\n<hr>"},
        PictureCase{
            "Settings",
            "setting",
            {"shift_alldata.gif", "shift_customize.gif", "shift_dousa.gif", "shift_hiduke.gif",
             "shift_holiday.gif", "shift_kyujitu.gif", "shift_sakusei.gif"},
            "<hr>\r\n<h2>全勤務データ</h2><img src='shift_alldata.gif'>\r\n<hr>\r\n"
            "<h2>カスタマイズ</h2><img src='shift_customize.gif'>"}),
    [](const auto& info) { return std::string(info.param.name); });

// The part of its window that each picture shows.
struct PicturePart {
  QString file;                                   // under the site
  std::function<QWidget*(QWidget* window)> part;  // null in another window
};

// Turns a getter for one window class into a function that can be asked about any top-level
// window. The cast yields null for a window of another class, and the getter is then not called.
template <class W, class Part>
std::function<QWidget*(QWidget*)> partOf(Part part) {
  return [part](QWidget* window) -> QWidget* {
    auto* w = dynamic_cast<W*>(window);
    return w ? static_cast<QWidget*>(part(*w)) : nullptr;
  };
}

// Lists the 15 pictures of the three groups: 2 of the shift types, 6 of the staffing window and 7
// of the settings. In each loop k picks both the file name and the tab, so the names must stand in
// the order of the tabs. The lambdas copy k because they are called long after the loop has ended.
std::vector<PicturePart> pictureParts() {
  std::vector<PicturePart> l;
  const char* const shiftTypes[] = {"syubetu", "seigenu"};
  for (int k = 0; k < 2; ++k)
    l.push_back({QStringLiteral("syubetu/shift_%1.gif").arg(shiftTypes[k]),
                 partOf<conditions::frm勤務種別>([k](auto& w) { return w.fraTabStrip[k]; })});
  l.push_back({QStringLiteral("yoin/shift_yoin.gif"),
               partOf<conditions::frm要員設定>([](auto& w) { return w.flx要員設定; })});
  const char* const staffing[] = {"kinsi", "hissu", "youbi", "script", "kobetu"};
  for (int k = 0; k < 5; ++k)
    l.push_back({QStringLiteral("yoin/shift_yoin-%1.gif").arg(staffing[k]),
                 partOf<conditions::frm要員設定>([k](auto& w) { return w.frTab[k]; })});
  const char* const tabs[] = {"hiduke",  "sakusei", "dousa",    "kyujitu",
                              "holiday", "alldata", "customize"};
  for (int k = 0; k < 7; ++k)
    l.push_back({QStringLiteral("setting/shift_%1.gif").arg(tabs[k]),
                 partOf<settings::frm動作設定>([k](auto& w) { return w.page(k); })});
  return l;
}

// Sizes are compared as text so that a failure prints them readably, for example 300x200.
std::string sizeText(QSize s) {
  return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

TEST_F(SiteGroups, EveryPictureHasTheSizeOfItsPartOnTheScreen) {
  const std::vector<PicturePart> parts = pictureParts();
  // Taken whenever the part is visible while the writer lets events run:
  // the last one is what the part showed when it was captured.
  std::map<QString, QSize> shown;
  m_ui->onDoEvents = [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible()) continue;
      for (const PicturePart& p : parts) {
        QWidget* part = p.part(window);
        if (!part || !part->isVisible()) continue;
        // A picture holds only what lies on the screen, so the part's rectangle is moved to global
        // coordinates and cut at the screen's edges. These are logical units; multiplied by the
        // pixel ratio they give the pixels of the picture, so 150 units at a ratio of 2 are 300
        // pixels.
        const QRect onScreen = QRect(part->mapToGlobal(QPoint(0, 0)), part->size())
                                   .intersected(part->screen()->geometry());
        shown[p.file] = onScreen.size() * part->devicePixelRatio();
      }
    }
  };
  run(QStringLiteral("00000000111"));
  // The hook refers to local variables of this test, so it is taken away before they go out of
  // scope, and before an assertion below can end the test early.
  m_ui->onDoEvents = nullptr;
  for (const PicturePart& p : parts) {
    // This has to be asked first, because reading a missing key with [] would insert an empty size
    // in the map.
    ASSERT_TRUE(shown.count(p.file)) << p.file.toStdString();
    EXPECT_FALSE(shown[p.file].isEmpty()) << p.file.toStdString();
    EXPECT_EQ(sizeText(qtui::readGif(site() + u'/' + p.file).size()), sizeText(shown[p.file]))
        << p.file.toStdString();
  }
}

// The windows the pictures pass through are the site's: their tabs and
// sizes stay what the user left, and the settings window opens on its tab.
TEST_F(SiteGroups, PicturesStoreNoTabOrWindowSize) {
  // The tabs are set to known values that the run has to leave alone, although it passes through
  // the windows that use them.
  ASSERT_EQ(db::SetDt(db::keys::T_基本設定::動作設定タブNo, 3), QString());
  ASSERT_EQ(db::SetDt(db::keys::T_基本設定::勤務種別タブNo, 1), QString());
  const auto places = [this] {
    // The settings window closes the connection as it goes.
    EXPECT_EQ(db::CnOpen(), 0);
    // The whole table of window places is compared, together with the three stored tab numbers, so
    // a change to any window's row is noticed.
    return rows(QStringLiteral("SELECT * FROM T_書式_画面 ORDER BY [No]")) +
           rows(QStringLiteral("SELECT 勤務種別タブNo, 動作設定タブNo, 要員設定タブNo FROM "
                               "T_基本設定"));
  };
  const QStringList before = places();
  run(QStringLiteral("11111111111"));
  EXPECT_EQ(places(), before);
  auto* w = dynamic_cast<settings::frm動作設定*>(settings::make動作設定());
  ASSERT_NE(w, nullptr);
  // The stored tab number counts from 1 and currentTab() from 0, so the 3 stored above is tab 2
  // here.
  EXPECT_EQ(w->currentTab(), 2);
  w->cmdClose_Click();
  qttest::settle();
}

struct CaptureCase {
  const char* name;
  int offRight;  // pixels of the widget beyond the screen's right edge
};
void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }

class SiteCapture : public SiteGroups, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(SiteCapture, HoldsThePartOnTheScreenAndReadsBackAtThatSize) {
  QWidget w;
  // Without a frame the widget's position and size are exactly those of its visible area, which
  // the arithmetic below relies on.
  w.setWindowFlags(Qt::FramelessWindowHint);
  w.resize(300, 200);
  const QRect screen = w.screen()->geometry();
  // right() is the last column inside the screen, so one is added to reach its edge. On a screen
  // from 0 to 799 the whole widget starts at 800 - 300 = 500; with 150 pixels off the edge it
  // starts at 650 and shows its left half.
  w.move(screen.right() + 1 - 300 + GetParam().offRight, screen.top());
  w.show();
  qttest::settle();
  const QImage picture = reports::captureShownPart(&w);
  const int shownWidth = 300 - GetParam().offRight;
  // The picture's size is in device pixels and is divided by its ratio to compare it with the
  // widget's logical size.
  EXPECT_EQ(picture.size() / picture.devicePixelRatio(), QSize(shownWidth, 200));
  const QString file = m_dir.path() + QStringLiteral("/part.gif");
  ASSERT_EQ(reports::SavePictureAsGif(picture, file), 0);
  // Here the pixels themselves are compared, with no division, since the size read back from the
  // file is in pixels as well.
  EXPECT_EQ(qtui::readGif(file).size(), picture.size());
}

INSTANTIATE_TEST_SUITE_P(Parts, SiteCapture,
                         ::testing::Values(CaptureCase{"Whole", 0}, CaptureCase{"HalfOff", 150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SiteGroups, AFailedCaptureSaysSoAndGivesNoPicture) {
  // A null widget makes the capture fail without an exception: the caller gets a null image, and
  // exactly one box is shown.
  EXPECT_TRUE(reports::captureShownPart(nullptr).isNull());
  ASSERT_EQ(m_ui->texts(QStringLiteral("msgBox")), QStringList{QStringLiteral("エラー発生！")});
  EXPECT_EQ(m_ui->shown.back().style, ui::vbOKOnly | ui::vbSystemModal);
}

TEST_F(SiteGroups, SeriesWithFewerLabelsThanEntriesWritesNoPage) {
  auto* sheet = dynamic_cast<views::frmSheet_シフト別*>(
      views::OpenSheetForm(QStringLiteral("frmSheet_シフト別")));
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(QDir().mkpath(out() + QStringLiteral("/s")));
  try {
    QProgressBar pageBar;
    // Two labels are passed for a list of three shift types, so the third entry has none. The
    // error must come before the first page is written, even though the first two entries have
    // their labels.
    reports::WriteSheetPages(out() + QStringLiteral("/s/"), sheet, sheet->cmb勤務,
                             {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("t"),
                             pageBar, {});
    // This records the failure without leaving the test, so the sheet below is still closed.
    ADD_FAILURE() << "no error";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number(), vb::errSubscriptRange);
  }
  // An empty folder shows that no pages were left behind for the entries that did have labels.
  EXPECT_EQ(QDir(out() + QStringLiteral("/s")).entryList(QDir::Files), QStringList());
  // The sheet is closed and its events are run here, so that it is gone before the fixture is torn
  // down.
  sheet->close();
  qttest::settle();
}

}  // namespace
