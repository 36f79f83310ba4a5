// The roster window's size across runs, on the program's own database: the
// window resized through the window system, the program closed with 閉じる
// (clicked through the window system) and started again as a user starts
// it; and a size kept from a larger screen, which opens on this one whole
// and stays stored as it was.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <ostream>
#include <string>

#include "app/forced_refresh.h"
#include "app/period_pick_steps.h"
#include "window_system/window_system_hand.h"

namespace windowsystem {
namespace {

struct SizeCase {
  const char* name;
  QSize stored;   // pixels written to the file before the first start; empty: as shipped
  QSize resized;  // pixels the window system gives the window; empty: left as it opens
  QSize next;     // pixels the window has at the next start; empty: the screen's
  QString kept;   // what the file holds after the close, "Width|Height" in twips
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
std::string sizeText(QSize s) {
  return std::to_string(s.width()) + " x " + std::to_string(s.height());
}

class RosterWindowSize : public apptest::SampleWardProgram,
                         public testing::WithParamInterface<SizeCase> {
 protected:
  void SetUp() override {
    SampleWardProgram::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_hand.isValid()) << "no X display";
    // The screen the program measures is the display's.
    m_ui->screen = QGuiApplication::primaryScreen()->size();
    common::setEndProgramHook([this](int code) { m_ends << code; });
  }

  QString base() const { return m_folder.path(QStringLiteral("Shift/App_Data/shift_db.mde")); }
  QString storedSize() const {
    return apptest::fileRows(base(), "SELECT Width, Height FROM T_書式_画面 WHERE No = 0")
        .join(u';');
  }
  void store(QSize px) {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(base()));
    ASSERT_TRUE(cn.runNative(QStringLiteral("UPDATE T_書式_画面 SET Width = ?, Height = ? "
                                            "WHERE No = 0"),
                             {px.width() * 15, px.height() * 15}));
    cn.Close();
    db::lockfile::releaseUnused();
  }

  // The roster window as the start shows it, on the screen.
  views::frmMain* shownRoster() {
    views::frmMain* roster = app::openRosterWindow();
    if (!roster) return nullptr;
    qttest::waitUntil([roster] { return roster->windowHandle()->isExposed(); },
                      "the roster window on the screen");
    return roster;
  }
  // 閉じる of the control window clicked; the program ends and starts
  // again in its folder.
  void closeAndStartAgain() {
    m_hand.click(m_window->button(app::ctl::cmd閉じる));
    m_hand.sync();
    ASSERT_TRUE(qttest::waitUntil([this] { return !m_ends.isEmpty(); }, "the program's end"));
    EXPECT_EQ(m_ends, QList<int>{0});
    qttest::endProgram(m_window);
    testsupport::resetAllState();
    m_ends.clear();
    common::setEndProgramHook([this](int code) { m_ends << code; });
    model::InstallPeriodReloads();
    model::InstallSheetRecount();
    startTheProgram();
  }
  static void expectOnTheScreen(const QWidget* w) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(w->frameGeometry()))
        << w->frameGeometry().x() << "," << w->frameGeometry().y() << " "
        << w->frameGeometry().width() << "x" << w->frameGeometry().height();
  }

  Hand m_hand;
  QList<int> m_ends;
};

TEST_P(RosterWindowSize, OpensAtTheSizeItWasClosedAt) {
  const SizeCase& c = GetParam();
  if (!c.stored.isEmpty()) store(c.stored);
  if (HasFatalFailure()) return;
  startTheProgram();
  if (HasFatalFailure()) return;
  views::frmMain* roster = shownRoster();
  ASSERT_NE(roster, nullptr);
  expectOnTheScreen(roster);
  if (!c.resized.isEmpty()) {
    m_hand.resize(roster, c.resized);
    m_hand.sync();
    ASSERT_TRUE(qttest::waitUntil([&] { return roster->size() == c.resized; },
                                  "the size the window system gave"));
  }

  closeAndStartAgain();
  if (HasFatalFailure()) return;
  EXPECT_EQ(storedSize(), c.kept);
  roster = shownRoster();
  ASSERT_NE(roster, nullptr);
  const QSize next = c.next.isEmpty() ? QGuiApplication::primaryScreen()->size() : c.next;
  EXPECT_EQ(sizeText(roster->size()), sizeText(next));
  expectOnTheScreen(roster);
  qttest::saveShot(qttest::screenShot(), QStringLiteral("roster_size_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RosterWindowSize,
    testing::Values(SizeCase{"ResizedTo1200x800", {}, {1200, 800}, {1200, 800}, "18000|12000"},
                    // Stored on a screen larger than the display's 1600 x 1200.
                    SizeCase{"KeptFromALargerScreen", {2400, 1800}, {}, {}, "36000|27000"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace windowsystem
