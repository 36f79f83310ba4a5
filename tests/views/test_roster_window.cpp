#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>
#include <memory>
#include <utility>

#include "app/qt_test_support.h"
#include "common/color_no.h"
#include "common/control_window.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "db/db_upkeep.h"
#include "db/settings_store.h"
#include "model/lunar_calendar.h"
#include "model/roster_marks.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "qtui/grid_view.h"
#include "qtui/window_search.h"
#include "support/period_db_fixture.h"
#include "views/frm_main.h"
#include "views/roster_copies.h"
#include "views/roster_window_fixture.h"

namespace {

using model::sheets;
namespace k = db::keys;

QStringList row(const grid::Grid& g, int r, int c1, int c2) {
  QStringList cells;
  for (int c = c1; c <= c2; ++c) cells << g.text(r, c);
  return cells;
}

std::vector<int> widths(const grid::Grid& g) {
  std::vector<int> w;
  for (int c = 0; c < g.cols(); ++c) w.push_back(g.colWidth(c));
  return w;
}

using viewstest::RosterWindow;

TEST_F(RosterWindow, RosterGridHeadersMembersAndWidths) {
  build();
  const grid::Grid& g = sheets().flxSheet;
  EXPECT_EQ(g.rows(), 4 + 5);
  EXPECT_EQ(g.cols(), 3 + 31);
  EXPECT_EQ(g.text(0, 0), "5名");
  EXPECT_EQ(row(g, 1, 0, 2), QStringList({"ID", "氏名", "前勤務"}));
  EXPECT_EQ(g.text(3, 1), "六曜");
  const struct {
    const char* id;
    const char* name;
    int colorNo;
  } members[] = {{"101", "青木", 3},
                 {"102", "井上", 4},
                 {"106", "加藤", 5},
                 {"105", "小野", 15},  // its group is not in the table: loaded as none
                 {"103", "上田", 15}};
  for (int m = 0; m < 5; ++m) {
    EXPECT_EQ(row(g, 4 + m, 0, 1), QStringList({members[m].id, members[m].name}));
    for (int c : {0, 1}) {
      EXPECT_EQ(g.backColor(4 + m, c), common::ColorNoToRGB(members[m].colorNo)) << m;
      EXPECT_EQ(g.foreColor(4 + m, c),
                common::ColorNoToRGB(common::GetComplementColorNo(members[m].colorNo)));
    }
  }
  std::vector<int> expected(34, 270);
  expected[0] = 600;
  expected[1] = 1500;
  expected[2] = 600;
  EXPECT_EQ(widths(g), expected);
  // Lunar rows are off by default.
  EXPECT_EQ(g.rowHeight(2), 0);
  EXPECT_EQ(g.rowHeight(3), 0);
  // Days 29 and 30 carry dates, day 31 is blank.
  EXPECT_EQ(row(g, 0, 31, 33), QStringList({"29", "30", ""}));
}

TEST_F(RosterWindow, AllocationGridRowsAndColumnsLineUpWithTheRoster) {
  build();
  const grid::Grid& a = sheets().flxAllocate;
  EXPECT_EQ(a.rows(), 1 + 2 * 4 + 3);
  EXPECT_EQ(a.cols(), 34);
  const QStringList col1 = {"No:勤務名", "3:半日", "2:夜勤", "1:日勤", "4:公休", "",
                            "要求数",    "半日",   "夜勤",   "日勤",   "公休",   ""};
  const QStringList col2 = {"略称",  "半", "夜", "日", "公", "計",
                            "縮小↑", "半", "夜", "日", "公", "計"};
  for (int r = 0; r < a.rows(); ++r) {
    EXPECT_EQ(a.text(r, 1), col1[r]) << r;
    EXPECT_EQ(a.text(r, 2), col2[r]) << r;
  }
  const int colours[] = {36, 9, 2, 7};
  for (int s = 1; s <= 4; ++s)
    for (int r : {s, 6 + s}) EXPECT_EQ(a.backColor(r, 2), common::ColorNoToRGB(colours[s - 1]));
  EXPECT_EQ(a.colWidth(0), 0);
  EXPECT_EQ(a.colWidth(1), 600 + 1500);
  EXPECT_EQ(a.colWidth(2), 600);
  EXPECT_EQ(a.colWidth(3), 270);
  EXPECT_EQ(a.rowHeight(0), 220);
  EXPECT_EQ(a.text(0, 3), "1");
}

// Beyond the last row and column each grid shows the colour of the window
// around it, not a dark patch.
TEST_F(RosterWindow, TheAreaBeyondTheCellsHasTheWindowsFace) {
  build();
  const QColor face = m_form->palette().color(QPalette::Button);
  std::vector<std::pair<qtui::GridView*, QColor>> views = {
      {m_form->picSheet->flxSheet, face}, {m_form->picAllocate->flxAllocate, QColor(0xE0E0E0)}};
  for (qtui::GridView* v : m_form->picMain->TallyGrids) views.emplace_back(v, face);
  for (auto& [view, colour] : views) {
    // Hidden views take a new size only when told.
    QResizeEvent bigger(QSize(2500, 1500), view->size());
    view->resize(bigger.size());
    QCoreApplication::sendEvent(view, &bigger);
    const QImage shown = view->render();
    EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() - 2), colour)
        << view->objectName().toStdString();
  }
}

struct TallyCase {
  const char* name;
  grid::Grid model::SheetGrids::*grid;
  QStringList heads;  // after the four shift columns
};

void PrintTo(const TallyCase& c, std::ostream* os) { *os << c.name; }

class TallyLayout : public RosterWindow, public ::testing::WithParamInterface<TallyCase> {};

TEST_P(TallyLayout, HeadersWidthsAndIds) {
  build();
  const grid::Grid& g = sheets().*GetParam().grid;
  const QStringList heads = GetParam().heads;
  EXPECT_EQ(g.rows(), 4 + 5);
  EXPECT_EQ(g.cols(), 2 + 4 + heads.size());
  EXPECT_EQ(g.text(0, 0), "略称");
  EXPECT_EQ(g.text(1, 0), "ID");
  EXPECT_EQ(row(g, 0, 2, 5), QStringList({"半", "夜", "日", "公"}));
  EXPECT_EQ(row(g, 0, 6, g.cols() - 1), heads);
  std::vector<int> expected = {600, 0, 270, 270, 270, 270};
  expected.resize(g.cols(), 405);
  EXPECT_EQ(widths(g), expected);
  EXPECT_EQ(g.text(6, 0), "106");
  EXPECT_EQ(g.backColor(6, 0), common::ColorNoToRGB(5));
  EXPECT_EQ(g.rowHeight(2), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, TallyLayout,
    ::testing::Values(
        TallyCase{"flxSummary", &model::SheetGrids::flxSummary, {"計", "休", "+-", "出", "予"}},
        TallyCase{"flxSumTotal", &model::SheetGrids::flxSumTotal, {"計", "出"}},
        TallyCase{"flxSumPast", &model::SheetGrids::flxSumPast, {"計", "休", "出"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The past tally's 休 counts the stored days of January to March that a
// member did not work: a month never stored, or the time before a member
// joined, is no time off. 101 has five stored days, 3.5 of them worked; 102
// three days off; 103 two days, 1.5 worked; 106 and 105 none at all.
TEST_F(RosterWindow, ThePastTallyCountsDaysOffOfStoredDaysOnly) {
  model::InstallPeriodReloads();
  build();
  m_form->show();
  QTabBar* tabs = m_form->picMain->TabStrip1;
  ASSERT_EQ(tabs->tabText(3), "過去計　");
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
  qttest::settle();
  qtui::GridView* view = m_form->picMain->TallyGrids[3];
  ASSERT_TRUE(view->isVisible());
  const grid::Grid& g = view->grid();
  const int rest = g.cols() - 2;
  ASSERT_EQ(g.text(0, rest), "休");
  QStringList shown;
  for (int r = 4; r < g.rows(); ++r) shown << g.text(r, 0) + u'|' + g.text(r, rest);
  EXPECT_EQ(shown, (QStringList{"101|1.5", "102|3", "106|", "105|", "103|0.5"}));
  EXPECT_EQ(g.text(1, rest), "5");
  qttest::saveShot(m_form->grab().toImage(), "roster_past_tally_days_off");
}

// A build leaves the main grids and the window frozen, the layout thaws them.
TEST_F(RosterWindow, BuildEndsFrozenAndTheLayoutThaws) {
  for (bool hold : {false, true}) {
    m_form->シフト表表示(hold);
    EXPECT_FALSE(m_form->Building);
    for (const grid::Grid* g : {&sheets().flxSheet, &sheets().flxAllocate, &sheets().flxSummary})
      EXPECT_FALSE(g->redraw()) << hold;
    EXPECT_FALSE(m_form->updatesEnabled()) << hold;
    m_form->Form_Resize();
    for (const grid::Grid* g : {&sheets().flxSheet, &sheets().flxAllocate, &sheets().flxSummary})
      EXPECT_TRUE(g->redraw()) << hold;
    EXPECT_TRUE(m_form->updatesEnabled()) << hold;
  }
}

TEST_F(RosterWindow, LunarRowsFollowTheCheckBox) {
  build();
  m_form->frMain->chk旧暦表示->setChecked(true);
  m_form->chk旧暦表示_Click();
  EXPECT_TRUE(db::GetDt(k::T_設定値::旧暦表示).toBool());
  for (const grid::Grid* g : {&sheets().flxSheet, &sheets().flxSummary, &sheets().flxSumPast})
    for (int r : {2, 3}) EXPECT_EQ(g->rowHeight(r), g->rowHeight(0));
  EXPECT_EQ(sheets().flxSheet.text(2, 1), "旧暦02月");  // 1 April 2024 is lunar 2/23
  EXPECT_EQ(sheets().flxSheet.text(3, 1), "六曜");
  EXPECT_TRUE(sheets().flxSheet.redraw());
  EXPECT_TRUE(m_form->updatesEnabled());
}

// 14 pixels store 210 twips and give the tally columns 315.
TEST_F(RosterWindow, ColumnWidthBoxStoresTwipsAndWidensTallies) {
  build();
  EXPECT_EQ(m_form->frMain->cmb列幅->currentText(), "18");  // the stored 270
  m_form->frMain->cmb列幅->setCurrentText("14");
  m_form->cmb列幅_Click();
  EXPECT_EQ(db::GetDt(k::T_設定値::列幅_シフト).toLong(), 210);
  EXPECT_EQ(sheets().flxSheet.colWidth(3), 210);
  EXPECT_EQ(sheets().flxSummary.colWidth(6), 315);
  EXPECT_EQ(m_form->frMain->cmb列幅->currentText(), "14");
  EXPECT_TRUE(m_form->updatesEnabled());
}

struct FontCase {
  const char* name;
  const char* box;
  float size;
};

void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

class FontSizeBox : public RosterWindow, public ::testing::WithParamInterface<FontCase> {};

TEST_P(FontSizeBox, SmallOrEmptyGivesSix) {
  build();
  m_form->frMain->cmbFontSize->setEditable(true);
  m_form->frMain->cmbFontSize->setCurrentText(GetParam().box);
  m_form->SetFlxFontSize();
  const model::SheetGrids& s = sheets();
  for (const grid::Grid* g :
       {&s.flxSheet, &s.flxSummary, &s.flxSumTotal, &s.flxPast10, &s.flxSumPast, &s.flxAllocate})
    EXPECT_EQ(g->defaultFontSize(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Cases, FontSizeBox,
                         ::testing::Values(FontCase{"five", "5", 6}, FontCase{"empty", "", 6},
                                           FontCase{"twelve", "12", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// While a build runs, choosing in the boxes does nothing.
TEST_F(RosterWindow, BoxesDoNothingDuringABuild) {
  build();
  m_form->Building = true;
  m_form->frMain->cmb列幅->setCurrentText("30");
  m_form->cmb列幅_Click();
  m_form->frMain->cmbFontSize->setCurrentText("14");
  m_form->cmbFontSize_Click();
  m_form->Building = false;
  EXPECT_EQ(db::GetDt(k::T_設定値::列幅_シフト).toLong(), 270);
  EXPECT_EQ(db::GetDt(k::T_設定値::フォントサイズ).toLong(), 9);
  EXPECT_EQ(sheets().flxSheet.colWidth(3), 270);
}

// After the layout the five member-row grids are equally high and the
// roster is as high as its rows plus 280 twips when it fits.
TEST_F(RosterWindow, LayoutGivesTheMemberRowGridsOneHeight) {
  build();
  const int h = m_form->picSheet->flxSheet->height();
  EXPECT_EQ(h, qtui::twipsToPx(views::FlxHeight(sheets().flxSheet) + 280));
  for (qtui::GridView* v : m_form->picMain->TallyGrids) EXPECT_EQ(v->height(), h);
}

}  // namespace

namespace {

// February 2023: 28 days; the 4th a Saturday, the 5th a Sunday, the 11th a
// national holiday on a Saturday.
TEST_F(RosterWindow, TwentyEightDaysKeepThirtyOneDayColumnsTheLastThreeBlank) {
  exec(QStringLiteral("UPDATE T_PrimeData SET 作成年=2023, 作成月=2, 月日数=28"));
  ASSERT_EQ(db::RebuildHolidayList(2023, 2, 1), QString());
  exec(QStringLiteral("UPDATE T_休日リスト SET 休日=1 WHERE [No]=11"));
  load();
  build();
  ASSERT_EQ(model::period().Day_Cnt, 28);
  for (const grid::Grid* g : {&sheets().flxSheet, &sheets().flxAllocate}) {
    EXPECT_EQ(g->cols(), 34);
    EXPECT_EQ(row(*g, 0, 30, 33), QStringList({"28", "", "", ""}));
    for (int c = 31; c <= 33; ++c) EXPECT_EQ(g->colWidth(c), 270);
  }
  const grid::Grid& g = sheets().flxSheet;
  const struct { int day, colorNo; } days[] = {{1, 0}, {4, 22}, {5, 44}, {11, 12}};
  for (const auto& d : days) {
    EXPECT_EQ(g.foreColor(0, 2 + d.day), common::ColorNoToRGB(d.colorNo)) << d.day;
    EXPECT_EQ(g.foreColor(1, 2 + d.day), common::ColorNoToRGB(d.colorNo)) << d.day;
  }
  EXPECT_EQ(row(g, 1, 3, 9), QStringList({"水", "木", "金", "土", "日", "月", "火"}));
}

}  // namespace

namespace {

using views::CopySource;

TEST_F(RosterWindow, TheShownTabClickedAgainStoresNothing) {
  build();
  m_form->picMain->TabStrip1->setCurrentIndex(1);
  EXPECT_EQ(db::GetDt(k::T_設定値::集計表タブNo).toLong(), 2);
  EXPECT_TRUE(m_form->picMain->TallyGrids[1]->isVisibleTo(m_form.get()));
  EXPECT_FALSE(m_form->picMain->TallyGrids[0]->isVisibleTo(m_form.get()));
  db::SetDt(k::T_設定値::集計表タブNo, 4);
  views::TabStrip1_Click(*m_form);
  EXPECT_EQ(db::GetDt(k::T_設定値::集計表タブNo).toLong(), 4);
  m_form->picMain->TabStrip1->setCurrentIndex(2);
  EXPECT_TRUE(m_form->picMain->fr先月データ->isVisibleTo(m_form.get()));
}

TEST_F(RosterWindow, AStoredTabOutOfRangeOpensTheFirst) {
  build();
  db::SetDt(k::T_設定値::集計表タブNo, 7);
  views::ShowStoredTab(*m_form);
  const QTabBar* tabs = m_form->picMain->TabStrip1;
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "期間集計 ");
  EXPECT_TRUE(m_form->picMain->TallyGrids[0]->isVisibleTo(m_form.get()));
  EXPECT_FALSE(m_form->picMain->fr先月データ->isVisibleTo(m_form.get()));
}

// Each shown roster row, then the same member's cells of the four tally
// grids on the same line.
TEST_F(RosterWindow, RosterTextCopyHoldsTheTalliesOnTheSameLine) {
  build();
  views::copyPlain(*m_form, CopySource::Shift);
  const QStringList lines = m_ui->clipboard.split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 9 - 2);  // the lunar rows are hidden
  const QStringList third = lines[4].split(u'\t');
  const model::SheetGrids& s = sheets();
  const int cells = s.flxSheet.cols() + s.flxSummary.cols() + s.flxSumTotal.cols() +
                    s.flxPast10.cols() + s.flxSumPast.cols();
  ASSERT_EQ(third.size(), cells + 1);
  EXPECT_EQ(third[0], "106");
  EXPECT_EQ(third[s.flxSheet.cols()], "106");  // flxSummary's ID
}

TEST_F(RosterWindow, TallyCopyHoldsOnlyTheShownTab) {
  build();
  m_form->picMain->TabStrip1->setCurrentIndex(3);
  views::copyPlain(*m_form, CopySource::Sum);
  const QStringList first = m_ui->clipboard.split("\r\n").first().split(u'\t');
  EXPECT_EQ(first.size(), sheets().flxSumPast.cols() + 1);
  EXPECT_EQ(first[first.size() - 2], "出");
}

// With the lunar rows shown the browser page still holds every row.
TEST_F(RosterWindow, HtmlCopyHoldsEveryShownRowWithLunarRows) {
  db::SetDt(k::T_設定値::旧暦表示, 1);
  build();
  views::copyHtml(*m_form, CopySource::Shift);
  EXPECT_EQ(m_ui->clipboard.count("<tr"), 9);
  EXPECT_TRUE(m_ui->clipboard.contains(">103<br>"));
}

}  // namespace

namespace {

// Pictures of the window as drawn offscreen: lunar rows off and on, and the
// previous-period tab. TESSALY_SCREENSHOT_DIR keeps them to look at.
TEST_F(RosterWindow, ScreensAreDrawnWithTheirGrids) {
  const QString dir = qEnvironmentVariable("TESSALY_SCREENSHOT_DIR");
  const struct {
    const char* file;
    int lunar, tab;
  } screens[] = {
      {"roster_lunar_off.png", 0, 0}, {"roster_lunar_on.png", 1, 0}, {"roster_tab3.png", 0, 2}};
  for (const auto& s : screens) {
    db::SetDt(k::T_設定値::旧暦表示, s.lunar);
    build();
    m_form->show();
    m_form->picMain->TabStrip1->setCurrentIndex(s.tab);
    views::TabStrip1_Click(*m_form);
    for (qtui::GridView* v : {m_form->picSheet->flxSheet, m_form->picMain->TallyGrids[s.tab]})
      v->refresh();
    const QImage shot = m_form->grab().toImage();
    const QImage roster = m_form->picSheet->flxSheet->render();
    EXPECT_FALSE(roster.isNull()) << s.file;
    // The roster's header band differs from its body.
    EXPECT_NE(roster.pixel(5, 5), roster.pixel(roster.width() - 5, roster.height() - 5));
    if (!dir.isEmpty()) shot.save(dir + u'/' + QString::fromLatin1(s.file));
  }
}

}  // namespace

namespace {

// A member added in the editor: the rebuilt window keeps the others' texts,
// unsaved edits too, and the new row shows the day-off mark.
TEST_F(RosterWindow, AMemberAddedKeepsTheOthersTextsAndRests) {
  build();
  grid::Grid& g = sheets().flxSheet;
  g.setText(4, 3, QStringLiteral("夜"));   // 101 on day 1, not stored
  g.setText(8, 32, QStringLiteral("日"));  // 103 on day 30
  model::SnapshotSheetText();
  exec(
      QStringLiteral("INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo) "
                     "VALUES (107, 0, 1, '木村', 2)"));
  load();
  build();
  model::RestoreSheetText();
  ASSERT_EQ(g.rows(), 4 + 6);
  const QStringList ids = {"101", "107", "102", "106", "105", "103"};
  for (int m = 0; m < 6; ++m) EXPECT_EQ(g.text(4 + m, 0), ids[m]);
  EXPECT_EQ(g.text(4, 3), "夜");
  EXPECT_EQ(g.text(9, 32), "日");
  for (int c = 3; c < 3 + 30; ++c) EXPECT_EQ(g.text(5, c), "休") << c;
  EXPECT_EQ(g.text(5, 33), "");
  EXPECT_EQ(g.text(0, 0), "6名");
}

}  // namespace

namespace {

// A step that throws leaves nothing frozen: the layout's lock, the grids'
// drawing and the building flag are all undone.
TEST_F(RosterWindow, AStepThatThrowsLeavesNothingFrozen) {
  build();
  bool failed = false;
  m_ui->onDoEvents = [&failed] {
    if (std::exchange(failed, true)) return;
    throw std::runtime_error("step failed");
  };
  EXPECT_THROW(m_form->シフト表表示(false), std::runtime_error);
  m_ui->onDoEvents = nullptr;
  EXPECT_FALSE(m_form->Building);
  for (const grid::Grid* g : {&sheets().flxSheet, &sheets().flxAllocate, &sheets().flxSummary})
    EXPECT_TRUE(g->redraw());
  EXPECT_TRUE(m_form->updatesEnabled());
  // Another window can take the one lock.
  QWidget other;
  EXPECT_TRUE(qtui::LockWindow(&other));
  qtui::LockWindow(nullptr);
}

}  // namespace

namespace {

TEST_F(RosterWindow, StopAsksAndOnlyYesSetsTheFlag) {
  const struct { int answer, flag; } cases[] = {{ui::vbNo, 0}, {ui::vbYes, -1}};
  for (const auto& c : cases) {
    shell::state().StopFlag = 0;
    m_ui->msgBoxAnswers.push_back(c.answer);
    m_form->cmd停止_Click();
    EXPECT_EQ(shell::state().StopFlag, c.flag);
    EXPECT_EQ(m_ui->shown.back().text, "中止しますか？");
  }
  shell::state().StopFlag = 0;
}

// The 集計表 button waits, events running, while the sheet it opened is
// shown; once it is closed the control window comes to the front.
TEST_F(RosterWindow, TallySheetButtonWaitsUntilTheSheetCloses) {
  ui::HeadlessControlWindow control;
  ui::installControlWindow(&control);
  QWidget sheet;
  m_form->openTimeBandSheet = [&sheet] {
    sheet.show();
    return &sheet;
  };
  bool shownWhileWaiting = false;
  int frontingsWhileShown = -1;
  QTimer::singleShot(0, &sheet, [&] {
    shownWhileWaiting = sheet.isVisible();
    frontingsWhileShown = control.frontings;
    sheet.close();
  });
  m_form->cmdSheet_syukei_Click();
  ui::installControlWindow(nullptr);
  EXPECT_TRUE(shownWhileWaiting);
  EXPECT_EQ(frontingsWhileShown, 0);
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(control.frontings, 1);
}

// Dragged past a fifth or four fifths of the height, the splitter stops
// there and stores its share; the layout follows it.
TEST_F(RosterWindow, SplitterStopsAtTheFifthsAndStoresItsShare) {
  build();
  const int h = m_form->height();
  const struct { int mouseY, top; } cases[] = {{5, h / 5}, {h - 2, h * 4 / 5}, {h / 2, h / 2}};
  for (const auto& c : cases) {
    m_form->picSplitter_Mouse("down");
    m_ui->mouse = m_form->mapToGlobal(QPoint(10, c.mouseY));
    m_form->picSplitter_Mouse("move");
    EXPECT_EQ(m_form->picSplitter->y(), c.top);
    m_form->picSplitter_Mouse("up");
    const int paneTop = qtui::pxToTwips(m_form->picSheet->y());
    const float share = static_cast<float>(qtui::pxToTwips(c.top) - 100 - paneTop) /
                        static_cast<float>(qtui::pxToTwips(h) - paneTop);
    EXPECT_FLOAT_EQ(db::GetDt(k::T_設定値::Main_Splitter).toSingle(), share);
  }
}

// 151 member rows pass 32767 twips; the roster fills its pane and the five
// member-row grids scroll together.
TEST_F(RosterWindow, ManyMembersFillThePaneAndScrollTogether) {
  build();
  model::SheetGrids& s = sheets();
  for (grid::Grid* g : {&s.flxSheet, &s.flxSummary, &s.flxSumTotal, &s.flxPast10, &s.flxSumPast})
    g->setRows(4 + 151);
  EXPECT_GT(views::FlxHeight(s.flxSheet), 32767);
  m_form->Form_Resize();
  m_form->show();
  qtui::GridView* roster = m_form->picSheet->flxSheet;
  const int pane = m_form->picSheet->height() - roster->y();
  EXPECT_EQ(roster->height(), pane);
  roster->refresh();
  roster->verticalScrollBar()->setValue(40);
  const int top = s.flxSheet.topRow();
  EXPECT_GT(top, 4);
  for (const grid::Grid* g : {&s.flxSummary, &s.flxSumTotal, &s.flxPast10, &s.flxSumPast})
    EXPECT_EQ(g->topRow(), top);
}

}  // namespace

namespace {

// The fixture's roster against its requirements: short counts magenta,
// counts where nothing is required yellow, met ones standard; "+-" green
// when members have days to spare.
TEST_F(RosterWindow, CountsAndPlanDifferencesAreColouredByTheirTables) {
  build();
  const grid::Grid& a = sheets().flxAllocate;
  const long magenta = 0xFF00FF, yellow = 0x00FFFF;
  const struct {
    const char* what;
    int row, day;
    long back;
  } cells[] = {{"夜 day 1: none of 1", 2, 1, magenta},
               {"夜 day 2: 1, none required", 2, 2, yellow},
               {"日 day 1: none of 2", 3, 1, magenta},
               {"日 day 2: none of 2", 3, 2, magenta},
               {"半 day 30: 1, none required", 1, 30, yellow},
               {"公 day 1: 1, none required", 4, 1, yellow},
               {"半 day 1: none of none", 1, 1, 0}};
  for (const auto& c : cells) EXPECT_EQ(a.backColor(c.row, 2 + c.day), c.back) << c.what;
  const grid::Grid& sum = sheets().flxSummary;
  EXPECT_EQ(sum.text(0, 8), "+-");
  EXPECT_EQ(sum.text(4, 8), "21");
  EXPECT_EQ(sum.backColor(4, 8), 0x80FF80);
}

// The stored width shows in whole pixels, rounded down.
TEST_F(RosterWindow, StoredWidthShowsInWholePixels) {
  const struct {
    int twips;
    const char* box;
  } cases[] = {{270, "18"}, {310, "20"}, {420, "28"}};
  for (const auto& c : cases) {
    db::SetDt(k::T_設定値::列幅_シフト, c.twips);
    m_form->LoadViewOptions();
    EXPECT_EQ(m_form->frMain->cmb列幅->currentText(), c.box) << c.twips;
  }
}

// Closing stores the roster's first three widths and the window's size.
TEST_F(RosterWindow, UnloadStoresTheWidthsAndTheSize) {
  build();
  sheets().flxSheet.setColWidth(1, 2100);
  m_form->resize(900, 600);
  m_form->Form_Unload();
  EXPECT_EQ(db::GetDt(k::T_設定値::列幅_氏名).toLong(), 2100);
  EXPECT_EQ(db::GetDt(k::T_設定値::列幅_ID).toLong(), 600);
  views::frmMain other;
  other.Form_Load();
  EXPECT_EQ(other.size(), m_form->size());
}

}  // namespace

namespace {

// Typing into the width box does nothing: the width comes from the list.
TEST_F(RosterWindow, WidthBoxDiscardsKeysAndTheLegendHasItsColours) {
  build();
  QComboBox* box = m_form->frMain->cmb列幅;
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QKeyEvent three(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
  QApplication::sendEvent(box, &down);
  QApplication::sendEvent(box, &three);
  EXPECT_EQ(box->currentText(), "18");
  const QStringList captions = {"要求外割当(予約/自動・手動調整)", "要員不足", "割当不足",
                                "割当過剰"};
  const QColor colours[] = {QColor(255, 255, 0), QColor(255, 0, 255), QColor(0x80, 0xFF, 0x80),
                            QColor(0xFF, 0x80, 0x80)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m_form->picAllocate->lblShiftState[i]->text(), captions[i]);
    EXPECT_EQ(m_form->picAllocate->lblShiftStateColor[i]->palette().color(QPalette::Window),
              colours[i]);
  }
}

}  // namespace
