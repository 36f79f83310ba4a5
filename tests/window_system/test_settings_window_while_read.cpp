// 作成日・動作設定 while another program reads the file: every ordered pair
// of its tabs clicked one after the other through the window system, as
// fast as a hand clicks, nothing typed, then the window closed by its close
// box or by 閉じる; twenty times each way. The program goes on (no crash,
// no box), and writes nothing once the window has gone.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QPointer>
#include <QScopeGuard>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/busy_program_steps.h"
#include "app/sample_ward_fixture.h"
#include "qtui/busy_input.h"
#include "settings/operation_settings_window.h"
#include "support/other_writer.h"
#include "window_system/window_system_hand.h"

namespace windowsystem {
namespace {

// A walk over `n` tabs that goes from every tab to every other once and
// ends where it began (each tab has as many ways in as out).
std::vector<int> everyOrderedPair(int n) {
  std::vector<std::vector<int>> next(n);
  for (int a = 0; a < n; ++a)
    for (int b = n - 1; b >= 0; --b)
      if (a != b) next[a].push_back(b);
  std::vector<int> walk, stack{0};
  while (!stack.empty()) {
    const int at = stack.back();
    if (next[at].empty()) {
      walk.push_back(at);
      stack.pop_back();
    } else {
      stack.push_back(next[at].back());
      next[at].pop_back();
    }
  }
  return {walk.rbegin(), walk.rend()};
}

enum class Way { CloseBox, CloseButton };
const char* nameOf(Way way) { return way == Way::CloseBox ? "ByItsCloseBox" : "ByItsButton"; }
void PrintTo(Way way, std::ostream* os) { *os << nameOf(way); }

class SettingsWindowWhileRead : public apptest::SampleWardProgram,
                                public testing::WithParamInterface<Way> {
 protected:
  Hand m_hand;
};

TEST_P(SettingsWindowWhileRead, TabsClickedThenClosedWriteNothingAfterTheClose) {
  ASSERT_TRUE(m_hand.isValid()) << "no X display";
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  m_window->move(1420, 0);
  // The window opens on its first tab, where the walk ends.
  db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
  const std::vector<int> walk = everyOrderedPair(7);
  ASSERT_EQ(walk.size(), 43u);

  // Opened once first and made wide enough for every tab to show (a
  // narrow bar scrolls them): it opens so from then on.
  EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
      m_window->action(app::ctl::mnu作成日設定), [](settings::frm動作設定* w) {
        w->resize(1300, w->height());
        QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
      }));

  qtui::QtUiServices services;
  ui::install(&services);
  const auto scripted = qScopeGuard([this] { ui::install(&*m_ui); });
  apptest::BoxAnswerer answerer;
  const testsupport::OtherWriter reader(m_folder.sampleWard(),
                                        "BEGIN; SELECT count(*) FROM T_勤務表");
  QPointer<settings::frm動作設定> window;
  int writesAfterTheClose = 0;
  const apptest::AtAStatement writes(
      m_folder.sampleWard(),
      [&window, &writesAfterTheClose](sqlite3_stmt* st, const char* sql) {
        // A connection's own settings (PRAGMA) change no row.
        if (!window && !sqlite3_stmt_readonly(st) && sql && std::strncmp(sql, "PRAGMA", 6) != 0)
          ++writesAfterTheClose;
        return false;
      },
      [] {});
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    size_t step = 0;
    // Each tab clicked once the window has taken the one before (a click
    // given while a tab loads is not taken, and is given again); then the
    // window closed, again until it goes.
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = dynamic_cast<settings::frm動作設定*>(top); w && w->isVisible()) window = w;
      if (!window || !window->TabStrip1->isEnabled() || qtui::Busy()) return;
      while (step < walk.size() && window->currentTab() == walk[step]) ++step;
      QTabBar* tabs = window->TabStrip1;
      if (step < walk.size())
        m_hand.click(tabs, tabs->tabRect(walk[step]).center());
      else if (GetParam() == Way::CloseBox)
        m_hand.closeBox(window);
      else
        m_hand.click(window->cmdClose[1]);
    });
    hand.start(5);
    m_window->action(app::ctl::mnu作成日設定)->trigger();
    qttest::waitUntil([&window] { return !window; }, "the window to go");
    qttest::settle();
    EXPECT_EQ(step, walk.size());
  }
  EXPECT_EQ(writesAfterTheClose, 0);
  EXPECT_TRUE(answerer.told.isEmpty()) << answerer.told.join(u'\n').toStdString();
  EXPECT_TRUE(m_window->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Ways, SettingsWindowWhileRead,
                         testing::Values(Way::CloseBox, Way::CloseButton),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

}  // namespace
}  // namespace windowsystem
