// An error raised by the routine behind a command of the control window, a
// window's button, a grid event or a timer: the program runs on, a box shows
// the error number and text under the window's title, log.txt keeps it, and
// the window takes the next click. A read that failed is told as a read
// (the open's own box), not again as an error.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <memory>

#include "app/qt_test_support.h"
#include "app/settings_dialogs.h"
#include "app/shell_window_fixture.h"
#include "common/grid.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/vb_error.h"
#include "db/db_connections.h"
#include "db/db_recordsets.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "views/stored_months_window.h"

namespace {

using namespace Qt::StringLiterals;

// A double click of the left button at `at`, as the window system delivers
// it: a click, then the double click and its release.
void doubleClick(QWidget* w, QPoint at) {
  QTest::mouseClick(w, Qt::LeftButton, {}, at);
  QTest::mouseDClick(w, Qt::LeftButton, {}, at);
  QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

class HandlerErrors : public apptest::ShellWindow {
 protected:
  void TearDown() override {
    if (m_broken) mend();
    ShellWindow::TearDown();
  }
  // The stored roster rows cannot be read: the table is gone from under the
  // query that joins it.
  void breakRosterTable() {
    ASSERT_TRUE(db::Cn().Execute(u"PRAGMA legacy_alter_table = ON"_s));
    ASSERT_TRUE(db::Cn().Execute(u"ALTER TABLE T_勤務表 RENAME TO T_勤務表_gone"_s));
    m_broken = true;
  }
  void mend() {
    ASSERT_TRUE(db::Cn().Execute(u"ALTER TABLE T_勤務表_gone RENAME TO T_勤務表"_s));
    m_broken = false;
  }
  // The reports of errors: boxes whose text is an error number and its
  // text, besides the box of the failed open itself.
  QStringList errorBoxes() {
    QStringList out;
    for (const QString& box : boxes(u"msgBox"_s))
      if (!box.startsWith(u"テーブル／クエリオープンエラー|"_s) &&
          box.section(u'|', 1).section(u' ', 0, 0).toInt() != 0)
        out << box;
    return out;
  }
  bool logged(const QString& text) { return logLines(u"log.txt"_s).join(u'\n').contains(text); }

  bool m_broken = false;
};

TEST_F(HandlerErrors, ACommandOfTheControlWindowWhoseReadFailsIsToldOnceAndTheNextOneRuns) {
  breakRosterTable();
  w->setCaption(u"勤務管理テスト"_s);
  w->action(u"mnuシフト表読込"_s, -1)->trigger();

  EXPECT_EQ(errorBoxes(), QStringList()) << boxes(u"msgBox"_s).join(u'\n').toStdString();
  EXPECT_EQ(boxes(u"msgBox"_s).filter(u"'T_勤務表'"_s).size(), 1)
      << boxes(u"msgBox"_s).join(u'\n').toStdString();
  EXPECT_TRUE(logged(u"'T_勤務表'"_s));
  EXPECT_FALSE(w->busyMode());

  mend();
  bool listed = false;
  qttest::whenShown<views::frm既存シフト読込>([&listed](views::frm既存シフト読込* window) {
    listed = window->ListV->topLevelItemCount() > 0;
    window->close();
  });
  w->action(u"mnuシフト表読込"_s, -1)->trigger();
  EXPECT_TRUE(listed);
}

// The control window steps back while a settings window is up; a window
// that fails while it opens gives it back.
TEST_F(HandlerErrors, ASettingsWindowThatFailsToOpenLeavesTheControlWindowUsable) {
  app::WindowMaker& maker = app::windowMakers()[u"frmバックアップ"_s];
  const app::WindowMaker kept = maker;
  maker = [](QWidget*) -> QWidget* { vb::raise(vb::errPathNotFound); };
  w->action(u"mnuBackup"_s, -1)->trigger();
  maker = kept;

  const QStringList shown = errorBoxes();
  ASSERT_EQ(shown.size(), 1) << boxes(u"msgBox"_s).join(u'\n').toStdString();
  EXPECT_TRUE(shown[0].section(u'|', 1).startsWith(u"76 "_s)) << shown[0].toStdString();
  EXPECT_TRUE(w->isEnabled());
}

// The stored months listed again (全表示) while the stored rows cannot be
// read; the load of a month, the window's other work, tells its failed read
// as a load does (test_failed_period_loads.cpp).
TEST_F(HandlerErrors, AWindowsButtonThatFailsLeavesTheWindowReadyForTheNextClick) {
  QPointer<views::frm既存シフト読込> window = views::make既存シフト読込(*m_form);
  window->show();
  ASSERT_GE(window->ListV->topLevelItemCount(), 1);
  breakRosterTable();

  QTest::mouseClick(window->cmdDispAll, Qt::LeftButton);

  EXPECT_EQ(errorBoxes(), QStringList()) << boxes(u"msgBox"_s).join(u'\n').toStdString();
  EXPECT_FALSE(boxes(u"msgBox"_s).filter(u"T_勤務表"_s).isEmpty());
  EXPECT_TRUE(logged(u"'T_勤務表'"_s));
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->cmd読み込み->isEnabled());
  EXPECT_EQ(m_ui->texts(u"splash"_s).value(m_ui->texts(u"splash"_s).size() - 1), QString());

  mend();
  QTest::mouseClick(window->cmdDispAll, Qt::LeftButton);
  ASSERT_GE(window->ListV->topLevelItemCount(), 1);
  window->ListV->setCurrentItem(window->ListV->topLevelItem(0));
  QTest::mouseClick(window->cmd読み込み, Qt::LeftButton);
  qttest::waitUntil([&window] { return !window; }, "the window to close after the load");
  EXPECT_EQ(model::period().RosterMonth, 3);
}

// A window of a grid and a timer whose routines run a query that fails.
class FailingWindow : public QWidget {
 public:
  explicit FailingWindow(bool guarded) : m_grid(4, 4, 1, 1), view(&m_grid, this) {
    setWindowTitle(u"グリッド"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&view);
    resize(300, 200);
    const auto run = [this] {
      ++runs;
      failingQuery();
    };
    if (guarded) {
      connect(&view, &qtui::GridView::cellDoubleClicked, this, qtui::reportErrors(this, run));
      connect(&timer, &QTimer::timeout, this, qtui::reportErrors(this, run));
    } else {
      connect(&view, &qtui::GridView::cellDoubleClicked, this, run);
      connect(&timer, &QTimer::timeout, this, run);
    }
    timer.setSingleShot(true);
  }
  // An error raised as the file routines raise theirs.
  static void failingQuery() { vb::raise(vb::errPathNotFound); }

  grid::Grid m_grid;
  qtui::GridView view;
  QTimer timer;
  int runs = 0;
};

struct BoundaryCase {
  const char* name;
  // The routine connected through the guard, or bare: then the grid's own
  // event handler and, for the timer, the application report it.
  bool guarded;
};
void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.name; }

class GridAndTimerErrors : public HandlerErrors,
                           public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(GridAndTimerErrors, AreReportedAndTheWindowTakesTheNextEvent) {
  FailingWindow window(GetParam().guarded);
  window.show();
  qttest::settle();
  const QPoint cell = window.view.cellRect(2, 2).center();
  ASSERT_FALSE(cell.isNull());

  doubleClick(window.view.viewport(), cell);
  ASSERT_EQ(window.runs, 1);
  window.timer.start(0);
  qttest::waitUntil([&window] { return window.runs == 2; }, "the timer's routine");
  qttest::settle();
  doubleClick(window.view.viewport(), cell);
  EXPECT_EQ(window.runs, 3);

  const QStringList shown = errorBoxes();
  ASSERT_EQ(shown.size(), 3) << boxes(u"msgBox"_s).join(u'\n').toStdString();
  for (const QString& box : shown) EXPECT_TRUE(box.startsWith(u"グリッド|"_s)) << box.toStdString();
  EXPECT_TRUE(logged(shown[0].section(u'|', 1)));
}

INSTANTIATE_TEST_SUITE_P(Boundaries, GridAndTimerErrors,
                         ::testing::Values(BoundaryCase{"ConnectedThroughTheGuard", true},
                                           BoundaryCase{"ConnectedBare", false}),
                         [](const ::testing::TestParamInfo<BoundaryCase>& info) {
                           return info.param.name;
                         });

}  // namespace
