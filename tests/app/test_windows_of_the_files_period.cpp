// After a reload that failed (the file holds June, the roster shows May),
// each window of the control window's menus that reads the period opened
// and closed again by its own button, nothing typed: the window shows the
// file's June, and the roster keeps May throughout, its header, cells,
// tallies and caption, also when it is drawn anew (旧暦表示 ticked and
// unticked); a second reload that fails names May as the month shown.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QtTest/QTest>
#include <optional>
#include <ostream>

#include "app/period_pick_steps.h"
#include "conditions/unavail_window.h"
#include "model/period_load.h"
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

}  // namespace
}  // namespace apptest
