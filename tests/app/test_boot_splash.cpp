// The start-up splash: its look, its seconds and flashing message on the
// services' clock, the timing lines in its step label while it is shown, and
// no splash opened by a timing line after it has closed.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "app/qt_test_support.h"
#include "common/log_files.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "support/module_state.h"

namespace {

// Converts at 15 twips to the pixel, so px(13215) is 881 and px(1125) is 75. Adding 0.5 before the
// cast rounds to the nearest pixel, which holds only for sizes that are not negative.
int px(int twips) { return static_cast<int>(twips / 15.0 + 0.5); }

// Each test gets a temporary program folder, state reset before and after it, and a clock that
// moves only when the test sets clockMs.
class StartupSplash : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    testsupport::resetAllState();
    shell::setProgramFolder(m_dir.path());
    QDir().mkpath(m_dir.path() + "/log");
  }
  void TearDown() override {
    // An empty message closes the splash, and settling lets that finish while m_services still
    // exists: members are destroyed only after TearDown.
    common::DspBootSplash("");
    qttest::settle();
    testsupport::resetAllState();
  }
  // Asked anew on each call, since the splash can go while events settle; a pointer kept across
  // that would dangle.
  qtui::BootSplash* splash() { return m_services->bootSplash(); }
  static QColor textColour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

  QTemporaryDir m_dir;
  qttest::ScopedServices<qttest::FakeClockQtUi> m_services;
};

TEST_F(StartupSplash, ShowsTheMessageInItsDesignedPlaces) {
  common::DspBootSplash("Tessaly　Ver1.23 起動中");
  ASSERT_NE(splash(), nullptr);
  qtui::BootSplash* s = splash();
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(s->objectName(), "frmBootSplash");
  EXPECT_EQ(s->lblMsg()->text(), "Tessaly　Ver1.23 起動中");
  EXPECT_EQ(s->lblProgress()->text(), "");
  EXPECT_EQ(s->lblTime()->text(), "");
  EXPECT_EQ(s->size(), QSize(px(13215), px(1125)));
  EXPECT_EQ(s->lblMsg()->geometry(), QRect(px(120), px(120), px(12975), px(855)));
  EXPECT_EQ(s->lblProgress()->geometry(), QRect(px(3780), px(840), px(6525), px(225)));
  EXPECT_EQ(s->lblTime()->geometry(), QRect(px(12270), px(720), px(825), px(255)));
  EXPECT_EQ(s->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
  EXPECT_EQ(textColour(s->lblMsg()), QColor(0, 0, 0xFF));
  EXPECT_EQ(textColour(s->lblTime()), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_TRUE(s->lblMsg()->font().italic());
  EXPECT_DOUBLE_EQ(s->lblMsg()->font().pointSizeF(), 36);
  EXPECT_TRUE(s->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(s->Timer1()->isActive());
  EXPECT_EQ(s->Timer1()->interval(), 1000);
  // Centred across the screen, its top at 0.7 / 5 of the room left; wider
  // than the screen, it keeps its left edge on it.
  const QSize screen = m_services->screenSize();
  qttest::saveShot(qttest::screenShot(), "boot_splash_on_screen");
  // On a 1920 by 1080 screen the 881 by 75 splash would stand at x = 1039 / 2 = 519 and y = 1005 *
  // 0.7 / 5 = 140, both cut to whole pixels.
  EXPECT_EQ(s->pos(), QPoint(std::max(0, (screen.width() - s->width()) / 2),
                             static_cast<int>((screen.height() - s->height()) * 0.7 / 5)));
}

TEST_F(StartupSplash, CountsWholeSecondsAndFlashesItsMessageEveryTick) {
  common::DspBootSplash("起動中");
  ASSERT_NE(splash(), nullptr);
  const QColor blue(0, 0, 0xFF), light(0x80, 0x80, 0xFF);
  const struct {
    qint64 clockMs;
    const char* seconds;
    // The last row ticks at 3400 ms: the seconds stay at 3, cut rather than rounded, yet the
    // colour still flips, because it follows the ticks and not the seconds.
    QColor colour;
  } ticks[] = {{1000, "1", light}, {2000, "2", blue}, {3000, "3", light}, {3400, "3", blue}};
  for (const auto& t : ticks) {
    m_services->clockMs = t.clockMs;
    // Called directly, without waiting for the real timer, so that the number of colour flips is
    // exactly the number of rows.
    splash()->Timer1_Timer();
    EXPECT_EQ(splash()->lblTime()->text(), t.seconds) << t.clockMs;
    EXPECT_EQ(textColour(splash()->lblMsg()), t.colour) << t.clockMs;
  }
}

TEST_F(StartupSplash, AHiddenSplashGoesAtItsNextTick) {
  common::DspBootSplash("起動中");
  ASSERT_NE(splash(), nullptr);
  splash()->hide();
  splash()->Timer1_Timer();
  // The splash is looked up only after its removal has had time to finish.
  qttest::settle();
  EXPECT_EQ(splash(), nullptr);
}

TEST_F(StartupSplash, TimingLinesReachTheStepLabelOnlyWhileItIsShown) {
  common::DspBootSplash("Tessaly　Ver1.23 起動中");
  ASSERT_NE(splash(), nullptr);
  QString label = "起動開始";
  // Starts the series with the clock at 0, so the step written at 1250 ms shows 1.250 seconds.
  common::WriteTimeStamp(label, true);
  m_services->clockMs = 1250;
  QString step = "データベースチェック";
  common::WriteTimeStamp(step);
  EXPECT_EQ(splash()->lblProgress()->text(), "00:01.250   1,250 データベースチェック");
  EXPECT_EQ(splash()->lblMsg()->text(), "Tessaly　Ver1.23 起動中");
  m_services->clockMs = 3000;
  splash()->Timer1_Timer();
  qttest::saveShot(splash(), "boot_splash");

  common::DspBootSplash("");
  qttest::settle();
  ASSERT_EQ(splash(), nullptr);
  // A creation run or a database switch writes its series with no splash.
  QString later = "シフト作成";
  common::WriteTimeStamp(later, true);
  common::WriteTimeStamp(step);
  // Gives a splash opened by those lines the time to appear before the check that there is none.
  qttest::settle();
  EXPECT_EQ(splash(), nullptr);
}

}  // namespace
