#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include "app/qt_test_support.h"
#include "common/color_no.h"
#include "common/log_files.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "common/vb_date.h"
#include "db/form_size.h"
#include "db/settings_store.h"
#include "model/grid_bridge.h"
#include "model/lunar_calendar.h"
#include "qtui/grid_view.h"
#include "support/period_db_fixture.h"
#include "views/debug_grids.h"
#include "views/frm_main.h"
#include "views/report_sheets.h"
#include "views/sheet_builders.h"

namespace {

namespace k = db::keys;
using model::period;

QStringList cmbTexts(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

QStringList cells(const grid::Grid& g, int r, int c1, int c2) {
  QStringList out;
  for (int c = c1; c <= c2; ++c) out << g.text(r, c);
  return out;
}

// The period fixture (April 2024 from Monday the 1st; members shown as 101
// 青木 (group 1, which includes 2), 102 井上 (group 2, sub-group 3), 106 加藤
// (group 3), 105 小野, 103 上田 (sub-groups 1 and 3); shift types shown as
// 半, 夜, 日, 公) with the report sheets opened from the roster grid.
class ReportSheets : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("parts")));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TESSALY_SOURCE_DIR "/data/parts/lunar-solar-calendar.txt"),
                    model::LunarCalendarPath()));
    exec(
        QStringLiteral("UPDATE T_勤務種別表 SET 開始時刻='09:00:00', 終了時刻='18:00:00', "
                       "休憩開始='12:00:00', 休憩終了='13:00:00' WHERE [No]=1"));
    exec(QStringLiteral(
        "UPDATE T_勤務種別表 SET 開始時刻='22:00:00', 終了時刻='07:00:00' WHERE [No]=2"));
    load();
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PeriodDb::TearDown();
  }
  template <typename W>
  W* open(const char* name) {
    auto* w = dynamic_cast<W*>(views::OpenSheetForm(QString::fromUtf8(name)));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Roster texts written as an unsaved edit: member row, day, text.
  static void roster(std::initializer_list<std::tuple<int, int, const char16_t*>> entries) {
    for (const auto& [m, d, text] : entries)
      model::SetSheetText(m, d, QString::fromUtf16(text), false);
  }

  ui::ScopedScriptedUi m_ui;
};

// ---- the shift list

TEST_F(ReportSheets, ShiftListNamesSeparatorsStarsAndGroups) {
  exec(QStringLiteral("UPDATE T_名簿 SET 氏名='青木　太郎' WHERE ID=101"));
  exec(QStringLiteral("UPDATE T_名簿 SET 氏名='ケイ・井上' WHERE ID=102"));
  load();
  // Day 2: 青木 holds his reserved night shift; day 5: everyone on 日.
  roster({{1, 2, u"夜"},
          {2, 2, u"夜"},
          {1, 5, u"日"},
          {2, 5, u"日"},
          {3, 5, u"日"},
          {4, 5, u"日"},
          {5, 5, u"日"}});
  auto* w = open<views::frmSheet_シフト一覧>("frmSheet_シフト一覧");
  const grid::Grid& g = w->grid;
  ASSERT_EQ(g.rows(), 4 + 4);
  EXPECT_EQ(cells(g, 5, 0, 1), QStringList({"夜", "夜勤\r\n22:00～07:00\r\n8時間"}));
  EXPECT_EQ(cells(g, 7, 0, 1), QStringList({"公", "公休"}));  // a rest type: the name alone
  EXPECT_EQ(cmbTexts(w->cmbGrp), QStringList({"*", " 1 A班", " 2 B班", " 3 C班"}));

  const struct {
    const char16_t* separator;
    bool lastName;
    const char16_t* group;
    int row, col;
    const char16_t* text;
  } cases[] = {
      {u"改行", false, u"*", 5, 3, u"★青木　太郎\r\nケイ・井上\r\n"},
      {u"/", false, u"*", 5, 3, u"★青木　太郎/ケイ・井上/"},
      {u"/", true, u"*", 5, 3, u"★青木/井上/"},
      {u"改行", true, u"*", 5, 3, u"★青木\r\n井上\r\n"},
      // Group 1 includes group 2; 上田 lists group 1 among his sub-groups.
      {u"/", false, u" 1 A班", 6, 6, u"青木　太郎/ケイ・井上/上田/"},
      {u"/", false, u" 3 C班", 6, 6, u"ケイ・井上/加藤/上田/"},
      {u"/", false, u" 3 C班", 5, 3, u"ケイ・井上/"},
      {u"/", false, u"*", 6, 7, u""},
  };
  for (const auto& c : cases) {
    w->cmbSeparator->setCurrentText(QString::fromUtf16(c.separator));
    w->chkLastName->setChecked(c.lastName);
    w->cmbGrp->setCurrentText(QString::fromUtf16(c.group));
    EXPECT_EQ(g.text(c.row, c.col), QString::fromUtf16(c.text))
        << QString::fromUtf16(c.separator).toStdString() << c.lastName
        << QString::fromUtf16(c.group).toStdString();
  }
}

// Opening the read-only list changes neither the roster array, nor the
// sums, nor the analysis log.
TEST_F(ReportSheets, ShiftListReadsReservationsForItsStarsAlone) {
  roster({{1, 2, u"夜"}});
  const auto table = period().Time_Table;
  const std::vector<float> sums = testsupport::sumsSnapshot();
  const QString log = common::ReadAnalyzeLog();
  auto* w = open<views::frmSheet_シフト一覧>("frmSheet_シフト一覧");
  EXPECT_EQ(w->grid.text(5, 3), "★青木\r\n");
  EXPECT_EQ(period().Time_Table, table);
  EXPECT_EQ(testsupport::sumsSnapshot(), sums);
  EXPECT_EQ(common::ReadAnalyzeLog(), log);
}

// The HTML copy holds every shown row, though the sheet's first cell is
// empty; the hidden lunar rows stay out.
TEST_F(ReportSheets, HtmlCopyHoldsEveryShownRow) {
  roster({{5, 30, u"公"}});
  auto* w = open<views::frmSheet_シフト一覧>("frmSheet_シフト一覧");
  w->copyHtm_Click();
  EXPECT_TRUE(m_ui->clipboard.contains(QStringLiteral("上田"))) << m_ui->clipboard.toStdString();
  EXPECT_TRUE(m_ui->clipboard.contains(QStringLiteral("日付")));
  EXPECT_FALSE(m_ui->clipboard.contains(QStringLiteral("六曜")));
  w->copyPlain_Click();
  EXPECT_TRUE(m_ui->clipboard.contains(QStringLiteral("上田")));
  // The copy button follows HTML_SheetData: TAB text by default.
  m_ui->clipboard.clear();
  w->cmdCopy_Click();
  EXPECT_TRUE(m_ui->clipboard.startsWith(QStringLiteral("\t日付\t1\t")))
      << m_ui->clipboard.toStdString();
  // A right click anywhere on the grid opens the export menu.
  w->show();
  emit w->flxSheet->customContextMenuRequested(QPoint(2, 2));
  EXPECT_TRUE(w->mnuShortcut->isVisible());
  QStringList items;
  for (QAction* a : w->mnuShortcut->actions()) items << a->text();
  EXPECT_EQ(items, QStringList({"全コピー（テキスト）", "全コピー（HTML）", "既定ブラウザに表示"}));
  w->mnuShortcut->hide();
}

// ---- the calendar

TEST_F(ReportSheets, CalendarWeeksLunarDatesAndShifts) {
  db::SetDt(k::T_設定値::旧暦表示, 1);
  roster({{1, 2, u"夜"}, {2, 13, u"日"}});
  auto* w = open<views::frmSheet_個人別>("frmSheet_個人別");
  const grid::Grid& g = w->grid;
  ASSERT_EQ(g.rows(), 27);
  EXPECT_EQ(cells(g, 0, 0, 6), QStringList({"日", "月", "火", "水", "木", "金", "土"}));
  // Monday the 1st in column 1; day 13, a Saturday, is lunar 3/5.
  EXPECT_EQ(cells(g, 1, 0, 2), QStringList({"", "1", "2"}));
  EXPECT_EQ(g.text(5, 6), "13");
  EXPECT_TRUE(g.text(6, 6).startsWith(QStringLiteral("3/5 "))) << g.text(6, 6).toStdString();
  EXPECT_EQ(g.rowHeight(6), 270);
  EXPECT_EQ(g.text(4, 2), "夜");
  EXPECT_EQ(g.backColor(4, 2), common::ColorNoToRGB(9));
  // Another member: only the shift rows change.
  w->cmbName->setCurrentIndex(1);
  EXPECT_EQ(g.text(4, 2), "");
  EXPECT_EQ(g.text(8, 6), "日");
  EXPECT_EQ(g.text(5, 6), "13");
}

TEST_F(ReportSheets, CalendarFromASaturdayWithAHolidayOnASolarTerm) {
  exec(QStringLiteral("UPDATE T_PrimeData SET 作成月=3, 基準開始日=2, 作成開始日=2"));
  exec(QStringLiteral("INSERT INTO T_祝日表 (日付, 祝日名) VALUES (#2024/03/20#, '春分の日')"));
  load();
  auto* w = open<views::frmSheet_個人別>("frmSheet_個人別");
  const grid::Grid& g = w->grid;
  // Saturday the 2nd in column 6; the 31st day (1 April) in the sixth week.
  EXPECT_EQ(cells(g, 1, 5, 6), QStringList({"", "2"}));
  EXPECT_EQ(g.text(21, 1), "1");
  // 20 March: week 4, Wednesday.
  EXPECT_EQ(g.text(13, 3), "20");
  EXPECT_EQ(g.text(15, 3), "春分の日　春分");
  EXPECT_EQ(g.foreColor(15, 3), 0x0000FF);
  EXPECT_EQ(g.fontSize(15, 3), 11);
  // Lunar rows are off: hidden.
  EXPECT_EQ(g.rowHeight(2), 0);
  EXPECT_EQ(views::GetHolidayName(vb::DateSerial(2024, 3, 21)), "");
}

// ---- by shift and by day

TEST_F(ReportSheets, ByShiftAndByDayPackNamesWithOneEmptyColumnAfter) {
  // 上田's reserved half day moved off.
  roster({{1, 1, u"日"}, {5, 1, u"日"}, {3, 2, u"日"}, {2, 1, u"夜"}, {5, 30, u"休"}});
  auto* s = open<views::frmSheet_シフト別>("frmSheet_シフト別");
  s->cmb勤務->setCurrentText(QStringLiteral("日勤"));
  const grid::Grid& g = s->grid;
  ASSERT_EQ(g.cols(), 2 + 2 + 1);
  EXPECT_EQ(cells(g, 0, 2, 4), QStringList({"氏名 1", "氏名 2", "氏名 3"}));
  EXPECT_EQ(cells(g, 1, 0, 4), QStringList({"1", "月", "青木", "上田", ""}));
  EXPECT_EQ(cells(g, 2, 2, 4), QStringList({"加藤", "", ""}));
  EXPECT_EQ(g.backColor(1, 2), common::ColorNoToRGB(3));
  EXPECT_EQ(g.backColor(1, 3), common::ColorNoToRGB(15));  // no group: white
  // A shift type nobody works: one empty name column.
  s->cmb勤務->setCurrentText(QStringLiteral("半日"));
  EXPECT_EQ(g.cols(), 3);
  EXPECT_EQ(g.text(0, 2), "氏名 1");

  auto* d = open<views::frmSheet_日別>("frmSheet_日別");
  const grid::Grid& h = d->grid;
  ASSERT_EQ(h.rows(), 1 + 4);
  EXPECT_EQ(cells(h, 3, 0, 5), QStringList({"3", "日勤", "日", "青木", "上田", ""}));
  EXPECT_EQ(cells(h, 2, 3, 4), QStringList({"井上", ""}));
  EXPECT_EQ(cells(h, 0, 3, 5), QStringList({"氏名 1", "氏名 2", ""}));
  d->cmbDate->setCurrentIndex(1);
  EXPECT_EQ(h.cols(), 3 + 1 + 1);
  EXPECT_EQ(cells(h, 3, 3, 4), QStringList({"加藤", ""}));
  EXPECT_EQ(cells(h, 2, 3, 4), QStringList({"青木", ""}));  // his reserved night shift
}

// More names on one day than any fixed number of columns.
TEST_F(ReportSheets, ByShiftGrowsForADayOfManyNames) {
  for (int id = 1; id <= 100; ++id)
    exec(QStringLiteral("INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名) VALUES (%1, 0, 9, '員%1')")
             .arg(1000 + id));
  load();
  ASSERT_EQ(period().Member_Cnt, 105);
  for (int m = 1; m <= 105; ++m) model::SetSheetText(m, 3, QStringLiteral("日"), false);
  grid::Grid g;
  views::LayoutByShift(g);
  views::BuildByShift(g, 1);
  ASSERT_EQ(g.cols(), 2 + 105 + 1);
  EXPECT_EQ(g.text(3, 2 + 104), "上田");
  EXPECT_EQ(g.text(0, 2 + 105), "氏名 106");
}

// ---- the date selectors

TEST_F(ReportSheets, ScrollBarsStepOneDayOrFour) {
  for (const char* name : {"frmSheet_日別", "frmSheet_時間帯表"}) {
    auto* w = open<views::DatedSheet>(name);
    ASSERT_EQ(w->cmbDate->count(), 30) << name;
    EXPECT_EQ(w->cmbDate->itemText(0), "2024/04/01(月)");
    w->HSDate->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w->cmbDate->currentIndex(), 1) << name;
    w->HSDate->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(w->cmbDate->currentIndex(), 5) << name;
    // A date picked in the list moves the time-band sheet's bar only.
    w->cmbDate->setCurrentIndex(10);
    EXPECT_EQ(w->HSDate->value(), QString(name) == "frmSheet_日別" ? 5 : 10) << name;
    w->close();
  }
}

// The web-site export sets list indexes and reads the grid right after.
TEST_F(ReportSheets, AListIndexSetByCodeGivesThatEntrysGridAtOnce) {
  roster({{1, 3, u"日"}, {2, 1, u"日"}});
  auto* t = open<views::frmSheet_時間帯表>("frmSheet_時間帯表");
  EXPECT_EQ(t->grid.text(2, 4 + 18), "0");
  t->cmbDate->setCurrentIndex(2);
  EXPECT_EQ(t->grid.text(2, 4 + 18), "1");
  auto* s = open<views::frmSheet_シフト一覧>("frmSheet_シフト一覧");
  s->cmbSeparator->setCurrentIndex(1);
  EXPECT_EQ(s->grid.text(6, 2), "井上/");
  auto* c = open<views::frmSheet_個人別>("frmSheet_個人別");
  c->cmbName->setCurrentIndex(1);
  EXPECT_EQ(c->grid.text(4, 1), "日");
}

// ---- the frame

TEST_F(ReportSheets, EachSheetMarksItsOwnButtonAndKeepsItsSize) {
  const struct {
    const char* name;
    size_t own;
    long sizeNo;
  } sheets[] = {{"frmSheet_シフト一覧", 3, 20},
                {"frmSheet_シフト別", 1, 21},
                {"frmSheet_個人別", 5, 22},
                {"frmSheet_時間帯表", 4, 23},
                {"frmSheet_日別", 2, 24}};
  for (const auto& s : sheets) {
    auto* w = open<views::ReportSheet>(s.name);
    for (size_t i = 1; i < 6; ++i) {
      EXPECT_EQ(w->frame.cmdJump[i]->isEnabled(), i != s.own) << s.name << i;
      EXPECT_EQ(w->frame.cmdJump[i]->styleSheet().contains("#C0FFC0"), i == s.own) << s.name;
    }
    EXPECT_TRUE(w->frame.cmdJump[0]->isEnabled());
    EXPECT_EQ(w->frame.lblDate->text(), "2024年4月");
    w->resize(700 + static_cast<int>(s.sizeNo), 500);
    w->close();
    long width = 0, height = 0;
    db::LoadFormSize(s.sizeNo, &width, &height);
    EXPECT_EQ(width, (700 + s.sizeNo) * 15) << s.name;
    EXPECT_EQ(height, 500 * 15) << s.name;
    // Opened again at once, before the closed one is deleted: a new window.
    auto* again = open<views::ReportSheet>(s.name);
    EXPECT_NE(again, w);
    EXPECT_EQ(again->width(), 700 + s.sizeNo);
  }
}

TEST_F(ReportSheets, AJumpShowsTheTargetAndLeavesNoHandle) {
  auto* w = open<views::ReportSheet>("frmSheet_日別");
  w->show();
  EXPECT_NE(shell::state().SheetWindowHandle, 0);
  w->frame.cmdJump[4]->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QWidget* target = views::OpenSheetForm(QStringLiteral("frmSheet_時間帯表"));
  EXPECT_TRUE(target->isVisible());
  EXPECT_EQ(shell::state().SheetWindowHandle, 0);
  // The way back finds no roster window here and closes the sheet alone.
  dynamic_cast<views::ReportSheet*>(target)->frame.cmdJump[0]->click();
  EXPECT_FALSE(target->isVisible());
}

// The roster window's 集計表 button opens the time-band sheet and waits
// until it closes; the sheet's way back shows the roster window.
TEST_F(ReportSheets, RosterWindowOpensTheTimeBandSheetAndWaits) {
  views::frmMain form;
  bool opened = false;
  qttest::whenShown<views::frmSheet_時間帯表>([&opened](views::frmSheet_時間帯表* sheet) {
    opened = true;
    sheet->frame.cmdJump[0]->click();
  });
  form.cmdSheet_syukei_Click();
  EXPECT_TRUE(opened);
  EXPECT_EQ(shell::state().SheetWindowHandle, 0);
  EXPECT_TRUE(form.isVisible());
}

// ---- the debug grids

TEST_F(ReportSheets, DebugGridsShowTheArraysAsLoaded) {
  period().Time_Table[2][3] = 200;
  period().Member_Sum[1][35] = 2.5F;
  period().Member_Sum[3][1] = 0.1F;
  QWidget* t = views::ShowDebugTimeTable();
  const grid::Grid& g = t->findChild<qtui::GridView*>("Flx")->grid();
  EXPECT_EQ(t->windowTitle(), "Form1");
  ASSERT_EQ(g.rows(), 152);
  ASSERT_EQ(g.cols(), 33);
  EXPECT_EQ(cells(g, 0, 1, 2), QStringList({"1", "2"}));
  EXPECT_EQ(g.text(0, 31), "");
  EXPECT_EQ(g.text(2, 0), "102 井上");
  EXPECT_EQ(g.text(2, 3), "200");
  EXPECT_EQ(g.text(6, 0), "");
  // A second use brings the same window forward, not refreshed.
  period().Time_Table[2][3] = 1;
  EXPECT_EQ(views::ShowDebugTimeTable(), t);
  EXPECT_EQ(g.text(2, 3), "200");

  QWidget* s = views::ShowDebugMemberSum();
  const grid::Grid& h = s->findChild<qtui::GridView*>("Flx")->grid();
  EXPECT_EQ(s->windowTitle(), "Member_Sum");
  ASSERT_EQ(h.cols(), 36);
  EXPECT_EQ(h.text(0, 35), "35");
  EXPECT_EQ(h.text(1, 35), "2.5");
  EXPECT_EQ(h.text(3, 1), "0.1");
  EXPECT_EQ(h.text(3, 0), "106 加藤");
}

// ---- pictures

// Each sheet and both debug windows drawn offscreen; TESSALY_SCREENSHOT_DIR
// keeps the pictures to look at.
TEST_F(ReportSheets, ScreensAreDrawnWithTheirGrids) {
  db::SetDt(k::T_設定値::旧暦表示, 1);
  roster({{1, 1, u"日"},
          {2, 1, u"夜"},
          {3, 1, u"半"},
          {4, 1, u"公"},
          {5, 1, u"日"},
          {1, 2, u"夜"},
          {2, 2, u"夜"},
          {3, 2, u"日"},
          {4, 2, u"日"},
          {5, 2, u"半"}});
  const QString dir = qEnvironmentVariable("TESSALY_SCREENSHOT_DIR");
  std::vector<std::pair<QWidget*, QString>> shots;
  for (const char* name : {"frmSheet_シフト一覧", "frmSheet_シフト別", "frmSheet_個人別",
                           "frmSheet_日別", "frmSheet_時間帯表"}) {
    auto* w = open<views::ReportSheet>(name);
    w->resize(1100, 650);
    shots.emplace_back(w, QString::fromUtf8(name));
  }
  shots.emplace_back(views::ShowDebugTimeTable(), QStringLiteral("frmDebug_Time_Table"));
  shots.emplace_back(views::ShowDebugMemberSum(), QStringLiteral("frmDebug_Member_Sum"));
  for (const auto& [w, name] : shots) {
    w->show();
    auto* view = w->findChild<qtui::GridView*>();
    ASSERT_NE(view, nullptr) << name.toStdString();
    view->refresh();
    const QImage picture = view->render();
    EXPECT_FALSE(picture.isNull()) << name.toStdString();
    EXPECT_NE(picture.pixel(3, 3), picture.pixel(picture.width() / 2, picture.height() / 2))
        << name.toStdString();
    if (!dir.isEmpty()) w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
  }
}

}  // namespace
