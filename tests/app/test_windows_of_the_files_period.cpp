// After a reload that failed (the file holds June, the roster shows May),
// each window of the control window's menus that reads the period opened
// and closed again by its own button, nothing typed: the window shows the
// file's June, and the roster keeps May throughout, its header, cells,
// tallies and caption, also when it is drawn anew (旧暦表示 ticked and
// unticked); a second reload that fails names May as the month shown.
// The windows that show the period's days (要員設定 and the 予定休み it
// opens, 予約設定, 不可勤務, 集計表) name June and show June's days, a
// holiday of June's (the 15th) in red and no day of May's; 要員設定's
// 簡単転記 and a count typed under a date store June's pattern on June's
// days.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QtTest/QTest>
#include <optional>
#include <ostream>

#include "app/period_pick_steps.h"
#include "common/color_no.h"
#include "common/shift_lookup.h"
#include "common/vb_date.h"
#include "common/vb_format.h"
#include "conditions/plan_days_window.h"
#include "conditions/reserve_window.h"
#include "conditions/staffing_grid.h"
#include "conditions/staffing_window.h"
#include "conditions/unavail_window.h"
#include "model/period_load.h"
#include "reports/tally_window.h"
#include "views/roster_option_bar.h"
#include "views/tally_tabs.h"

namespace apptest {
namespace {

struct MenuWindow {
  const char* name;
  QStringView item;
  int index = -1;  // of an item of an array of them
};
void PrintTo(const MenuWindow& w, std::ostream* os) { *os << w.name; }

const MenuWindow kWindows[] = {
    {"StaffRoster", app::ctl::mnu名簿設定},
    {"Groups", app::ctl::mnuグループ設定},
    {"ShiftTypes", app::ctl::mnu勤務種別},
    {"Unavailable", app::ctl::mnu不可勤務},
    {"Reservations", app::ctl::mnu予約勤務},
    {"Staffing", app::ctl::mnu要員設定},
    {"PlannedDaysOff", app::ctl::mnu月間休数},
    {"Settings", app::ctl::mnu作成日設定},
    {"Tally", app::ctl::mnu集計表},
    {"Maintenance", app::ctl::mnu保守タブ, 0},
    {"Backup", app::ctl::mnuBackup},
};

class WindowsOfTheFilesPeriod : public PeriodPickSteps,
                                public testing::WithParamInterface<MenuWindow> {
 protected:
  // What the roster window shows of its period: the caption, the roster's
  // header rows, its cells, the tallies.
  QStringList shown() {
    views::frmMain* r = roster();
    QStringList texts{r->frMain->lbl基準開始年月->text(), r->frMain->lbl作成開始日->text()};
    const grid::Grid& g = sheet();
    for (int row = 0; row < g.fixedRows(); ++row)
      for (int c = 0; c < g.cols(); ++c) texts << g.text(row, c);
    texts << dayCells();
    for (const grid::Grid* tally :
         {&model::sheets().flxSummary, &model::sheets().flxSumTotal, &model::sheets().flxAllocate})
      for (int row = 0; row < tally->rows(); ++row)
        for (int c = 0; c < tally->cols(); ++c) texts << tally->text(row, c);
    return texts;
  }

  // The roster drawn anew: 旧暦表示 ticked, and unticked again.
  void redraw() {
    QCheckBox* lunar = roster()->frMain->chk旧暦表示;
    for (int i = 0; i < 2; ++i) {
      QTest::mouseClick(lunar, Qt::LeftButton, {}, QPoint(4, lunar->height() / 2));
      qttest::settle();
    }
  }

  // The window of `item` opened from the control window's menu and closed
  // by its キャンセル (else its 閉じる), as a user leaves a window where
  // nothing was typed: the title it showed.
  QString openAndClose(QStringView item, int index) {
    QString title;
    QSet<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) before.insert(w);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      QWidget* opened = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !before.contains(w)) opened = w;
      const QWidget* modal = QApplication::activeModalWidget();
      if (!opened || (modal && modal != opened)) return;
      closer.stop();
      title = opened->windowTitle();
      QPushButton* way = nullptr;
      for (const char16_t* caption : {u"キャンセル", u"閉じる"})
        for (QPushButton* b : opened->findChildren<QPushButton*>())
          if (!way && b->isVisible() && b->text() == caption) way = b;
      if (way)
        QTest::mouseClick(way, Qt::LeftButton);
      else
        opened->close();
    });
    closer.start(20);
    QAction* opener = m_window->action(item, index);
    EXPECT_NE(opener, nullptr) << item.toString().toStdString();
    if (opener) opener->trigger();
    qttest::settle();
    return title;
  }
};

TEST_P(WindowsOfTheFilesPeriod, ReadTheFilesPeriodAndLeaveTheRostersAsItIs) {
  failTheReload();
  if (HasFatalFailure()) return;
  const QStringList before = shown();
  const QString title = openAndClose(GetParam().item, GetParam().index);
  SCOPED_TRACE(title.toStdString());
  EXPECT_EQ(model::period().RosterMonth, 5);
  EXPECT_EQ(model::period().Day_Cnt, 31);
  EXPECT_EQ(model::FilePeriodNotShown(), QStringLiteral("2026年6月"));
  EXPECT_EQ(shown(), before);
  redraw();
  EXPECT_EQ(shown(), before);
  // A second reload that fails names the month shown.
  m_ui->shown.clear();
  {
    const testsupport::OtherWriter other(m_folder.sampleWard(), "BEGIN EXCLUSIVE");
    m_window->action(app::ctl::mnu強制情報更新)->trigger();
    qttest::settle();
  }
  const QStringList told = m_ui->texts(QStringLiteral("msgBox"));
  ASSERT_FALSE(told.isEmpty());
  EXPECT_TRUE(told.join(u'\n').contains(QStringLiteral("表示中のシフト表と条件は2026年5月のまま")))
      << told.join(u'\n').toStdString();
  EXPECT_EQ(shown(), before);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsOfTheFilesPeriod, testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// The window shows the file's period while the roster shows its own.
TEST_F(WindowsOfTheFilesPeriod, TheUnavailableDaysWindowShowsJuneWhileTheRosterShowsMay) {
  failTheReload();
  if (HasFatalFailure()) return;
  const QStringList before = shown();
  QString title;
  EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm不可勤務>(
      m_window->action(app::ctl::mnu不可勤務), [&](conditions::frm不可勤務* window) {
        title = window->windowTitle();
        redraw();
        EXPECT_EQ(shown(), before) << "the roster drawn anew while the window is open";
        QTest::mouseClick(window->cmd閉じる[1], Qt::LeftButton);
      }));
  EXPECT_TRUE(title.contains(QStringLiteral("2026年06月"))) << title.toStdString();
  EXPECT_EQ(shown(), before);
}

// The sample ward with a holiday of its own on 15 June, May shown after a
// reload of June that failed.
class FilesMonthInWindows : public PeriodPickSteps {
 protected:
  void SetUp() override {
    PeriodPickSteps::SetUp();
    if (HasFatalFailure()) return;
    changeSample(QStringLiteral(
        "INSERT INTO T_祝日表 (日付, 祝日名) VALUES ('2026-06-15 00:00:00', '病院の休日')"));
    failTheReload();
    if (HasFatalFailure()) return;
    // June's days as the file classes them.
    for (const QString& row : fileRows(
             m_folder.sampleWard(),
             "SELECT substr(d, 1, 10), 休日 FROM T_休日リスト WHERE substr(d, 1, 7) = '2026-06' "
             "ORDER BY d")) {
      m_days << row.section(u'|', 0, 0);
      m_holidays << (row.section(u'|', 1).toInt() > 0);
    }
    ASSERT_EQ(m_days.size(), 30);
    ASSERT_EQ(m_days.first(), QStringLiteral("2026-06-01"));
    ASSERT_TRUE(m_holidays[14]) << "15 June";
  }

  // The heads of June's days as a window writes them.
  static QString dayHead(int day) {
    return vb::Format(vb::DateSerial(2026, 6, day), QStringLiteral("ddaaa"));
  }
  // `g`'s day columns, from its first headed one: June's days, each red
  // where June has a holiday.
  void expectJunesDays(const grid::Grid& g) const {
    QStringList heads, june;
    QList<bool> red;
    int first = 1;
    while (first < g.cols() && g.text(0, first).isEmpty()) ++first;
    for (int c = first; c < g.cols(); ++c) {
      heads << g.text(0, c);
      red << (g.foreColor(0, c) == common::ColorNoToRGB(12));
    }
    for (int d = 1; d <= 30; ++d) june << dayHead(d);
    EXPECT_EQ(heads, june);
    EXPECT_EQ(red, m_holidays);
  }

  // The member-by-day window W of menu item `item`: its title names June,
  // its grid shows June's days; left by キャンセル.
  template <typename W>
  void expectJuneInTitleAndDays(QStringView item) {
    EXPECT_TRUE(qttest::useOpenedWindow<W>(m_window->action(item), [this](W* window) {
      EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("2026年06月")))
          << window->windowTitle().toStdString();
      expectJunesDays(window->grid);
      QTest::mouseClick(window->cmd閉じる[1], Qt::LeftButton);
    }));
  }

  QStringList m_days;
  QList<bool> m_holidays;
};

TEST_F(FilesMonthInWindows, EachWindowOfThePeriodNamesJuneAndShowsItsDays) {
  QString planMonth;
  EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm要員設定>(
      m_window->action(app::ctl::mnu要員設定), [&](conditions::frm要員設定* window) {
        EXPECT_EQ(window->grid.text(0, 0), QStringLiteral("2026年6月"));
        expectJunesDays(window->grid);
        // The window of planned days off that it opens.
        qttest::whenShown<conditions::frm予定休み>([&](conditions::frm予定休み* plan) {
          planMonth = plan->lblDate->text();
          QTest::mouseClick(plan->cmd閉じる[1], Qt::LeftButton);
        });
        QTest::mouseClick(window->cmd月間休み日数設定, Qt::LeftButton);
        qttest::settle();
        QTest::mouseClick(window->cmd閉じる[1], Qt::LeftButton);
      }));
  EXPECT_EQ(planMonth, QStringLiteral("2026年06月"));
  expectJuneInTitleAndDays<conditions::frm予約勤務>(app::ctl::mnu予約勤務);
  expectJuneInTitleAndDays<conditions::frm不可勤務>(app::ctl::mnu不可勤務);
  EXPECT_TRUE(qttest::useOpenedWindow<reports::frm集計>(
      m_window->action(app::ctl::mnu集計表), [&](reports::frm集計* window) {
        // The span the tab shown offers: June's first and last day.
        const char* const ends[] = {"2026-06-01", "2026-06-30"};
        int shown = 0;
        for (int i = 0; i < 2; ++i)
          if (QDateEdit* d = window->dtp(window->currentTab(), i)) {
            EXPECT_EQ(d->date().toString(Qt::ISODate), QString::fromLatin1(ends[i]));
            ++shown;
          }
        EXPECT_GT(shown, 0);
        QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
      }));
  EXPECT_EQ(model::period().RosterMonth, 5) << "the roster keeps May";
}

// 要員設定 asked for while another program writes the file: June cannot be
// read, which one box tells; no window opens on a month it could not read,
// the roster keeps May, and the file is as it was. Once the other program
// is done, the window opens on June.
TEST_F(FilesMonthInWindows, AWindowWhoseMonthCannotBeReadDoesNotOpen) {
  const QStringList staffing =
      fileRows(m_folder.sampleWard(), "SELECT [No], 日, 人数 FROM T_Work_要員 ORDER BY [No], 日");
  bool opened = false;
  {
    const testsupport::OtherWriter other(m_folder.sampleWard(), "BEGIN EXCLUSIVE");
    EXPECT_FALSE(qttest::useOpenedWindow<conditions::frm要員設定>(
        m_window->action(app::ctl::mnu要員設定), [&](conditions::frm要員設定* window) {
          opened = true;
          QTest::mouseClick(window->cmd閉じる[1], Qt::LeftButton);
        }));
  }
  EXPECT_FALSE(opened);
  const QStringList told = m_ui->titles(QStringLiteral("msgBox"));
  EXPECT_EQ(told.size(), 1) << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
  EXPECT_EQ(model::period().RosterMonth, 5);
  EXPECT_EQ(model::FilePeriodNotShown(), QStringLiteral("2026年6月"));
  EXPECT_TRUE(m_window->isEnabled());
  EXPECT_EQ(
      fileRows(m_folder.sampleWard(), "SELECT [No], 日, 人数 FROM T_Work_要員 ORDER BY [No], 日"),
      staffing);
  EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm要員設定>(
      m_window->action(app::ctl::mnu要員設定), [&](conditions::frm要員設定* window) {
        EXPECT_EQ(window->grid.text(0, 0), QStringLiteral("2026年6月"));
        QTest::mouseClick(window->cmd閉じる[1], Qt::LeftButton);
      }));
}

// 簡単転記, then 5 typed under 7 June in 日勤's row, 保存: what is stored is
// June's pattern, day by day, and the 5 on the 7th.
TEST_F(FilesMonthInWindows, TheStaffingWindowStoresJunesPatternOnJunesDays) {
  const int dayShift = 1;  // 日勤
  EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm要員設定>(
      m_window->action(app::ctl::mnu要員設定), [&](conditions::frm要員設定* window) {
        m_ui->msgBoxAnswers = {ui::vbOK};
        QTest::mouseClick(window->cmd簡単転記, Qt::LeftButton);
        qttest::settle();
        qtui::GridView* view = window->flx要員設定;
        const grid::Grid& g = window->grid;
        int seventh = -1;
        for (int c = 1; c < g.cols(); ++c)
          if (g.text(0, c) == dayHead(7)) seventh = c;
        ASSERT_GT(seventh, 0) << "no column headed " << dayHead(7).toStdString();
        const int row = conditions::kStaffingFirstRow + common::GetShiftRowFromNo(dayShift) - 1;
        view->refresh();
        const QRect cell = view->cellRect(row, seventh);
        ASSERT_FALSE(cell.isEmpty()) << "7 June's cell on the screen";
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::keyClick(view, Qt::Key_5);
        m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
        QTest::mouseClick(window->cmd閉じる[0], Qt::LeftButton);
      }));
  ASSERT_TRUE(m_ui->texts(QStringLiteral("msgBox")).contains(QStringLiteral("保存完了")))
      << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
  // What 簡単転記 takes in the sample's way (曜日別, a holiday taking the
  // holiday's count): each type's count of each weekday and of a holiday.
  ASSERT_EQ(fileRows(m_folder.sampleWard(), "SELECT 指定区分, 要員曜日指定休日指定 FROM T_休日"),
            QStringList{QStringLiteral("2|-1")});
  QStringList wanted;
  for (const QString& row :
       fileRows(m_folder.sampleWard(),
                "SELECT 勤務種別, 日, 月, 火, 水, 木, 金, 土, 休日 FROM T_休平日要人数 "
                "WHERE 勤務種別 IN (SELECT [No] FROM T_勤務種別表) ORDER BY 勤務種別")) {
    const QStringList counts = row.split(u'|');
    const int no = counts[0].toInt();
    for (int d = 1; d <= 30; ++d) {
      const int weekday = vb::Weekday(vb::DateSerial(2026, 6, d));
      const int n = no == dayShift && d == 7 ? 5 : counts[m_holidays[d - 1] ? 8 : weekday].toInt();
      if (n != 0) wanted << QStringLiteral("%1|%2|%3").arg(no).arg(d).arg(n);
    }
  }
  ASSERT_FALSE(wanted.isEmpty());
  EXPECT_EQ(
      fileRows(m_folder.sampleWard(), "SELECT [No], 日, 人数 FROM T_Work_要員 ORDER BY [No], 日"),
      wanted);
}

}  // namespace
}  // namespace apptest
