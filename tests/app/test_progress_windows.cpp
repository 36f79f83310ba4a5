/*
 * Checks the small windows shown while the program waits or works: a notice and a question that
 * count down, a progress window with a cancel button, and two splashes. Most tests build a window
 * directly, move a scripted clock and call the tick by hand, so no real time passes. The others go
 * through the Qt services, as callers do. Windows report back through the shared shell state,
 * which holds the stop flag and the splash handle.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

#include "app/qt_test_support.h"
#include "common/qt/progress_windows.h"
#include "common/qt/qt_convert.h"
#include "common/qt/splash_windows.h"
#include "common/qt/window_routines.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "model/period_state.h"
#include "support/case_printer.h"
#include "support/module_state.h"

namespace {

// The reset on both sides matters because a click on stop or cancel leaves StopFlag at -1, and
// other tests expect to find it at 0.
class ProgressWindows : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::resetAllState(); }
  void TearDown() override { testsupport::resetAllState(); }
};

TEST_F(ProgressWindows, WaitNoticeCountsTenthsAndClosesOnTime) {
  // Declared before the window, so it is destroyed after it and the scripted clock outlasts the
  // countdown.
  ui::ScopedScriptedUi clock;
  qtui::WaitNoticeWindow w("休みが多過ぎる人が出ました。再挑戦！！", 3000);
  w.show();
  EXPECT_EQ(w.lblTime->text(), "30");
  // The label counts tenths of a second still to go: (3000 - 100) / 100 = 29.
  clock->clockMs = 100;
  w.countdownTick();
  EXPECT_EQ(w.lblTime->text(), "29");
  clock->clockMs = 2900;
  w.countdownTick();
  EXPECT_TRUE(w.isVisible());
  clock->clockMs = 3000;
  w.countdownTick();
  EXPECT_FALSE(w.isVisible());
  // Running out of time is not a stop, so the flag stays 0.
  EXPECT_EQ(shell::state().StopFlag, 0);
}

TEST_F(ProgressWindows, WaitNoticeWithoutAPauseClosesAtTheFirstTick) {
  ui::ScopedScriptedUi clock;
  qtui::WaitNoticeWindow w("再挑戦", -1);
  w.show();
  w.countdownTick();
  EXPECT_FALSE(w.isVisible());
}

TEST_F(ProgressWindows, WaitNoticeStopSetsStopFlagAndCloses) {
  ui::ScopedScriptedUi clock;
  qtui::WaitNoticeWindow w("再挑戦", 4000);
  w.show();
  w.cmdStop->click();
  EXPECT_EQ(shell::state().StopFlag, -1);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.countdownRunning());
}

TEST_F(ProgressWindows, WaitNoticeThroughTheServicesReturnsWhenTheTimeIsUp) {
  qttest::ScopedServices<qttest::FakeClockQtUi> services;
  // Registered before the call below, because waitNotice returns only once its window has closed;
  // the callback ends the wait from inside.
  qttest::whenModal<qtui::WaitNoticeWindow>([&](qtui::WaitNoticeWindow* w) {
    services->clockMs = 4000;
    w->countdownTick();
  });
  services->waitNotice("連続休み数超過が発生！再挑戦！", 4000);
  EXPECT_EQ(shell::state().StopFlag, 0);
}

TEST_F(ProgressWindows, AskCountsSecondsAndClosesWithoutAnswer) {
  ui::ScopedScriptedUi clock;
  qtui::AskWindow w("自動で開始します", 4500, 9);
  w.show();
  EXPECT_EQ(w.windowTitle(), "確認");
  EXPECT_EQ(w.lblAsk2->text(), "開始まで ");
  QStringList shown;
  for (int tick = 1; tick <= 5; ++tick) {
    // Whole seconds left, rounded down: 4500 - 1000 = 3500 shows 3, and 4500 - 4000 = 500 still
    // shows 0. The fifth tick is past the end and closes the window, so it adds no text.
    clock->clockMs = tick * 1000;
    w.countdownTick();
    if (w.isVisible()) shown << w.lblAskTime->text();
  }
  EXPECT_EQ(shown, (QStringList{"3秒", "2秒", "1秒", "0秒"}));
  EXPECT_FALSE(w.isVisible());
  // With no button pressed, the answer is the third constructor argument.
  EXPECT_EQ(w.answer(), 9);
}

TEST_F(ProgressWindows, AskStaysAfterAClickUntilAButtonIsPressed) {
  ui::ScopedScriptedUi clock;
  qtui::AskWindow w("自動で開始します", 2000, 9);
  w.show();
  // Sent to the window itself, not to a button: it ends the countdown without answering, so 10000
  // ms on a 2000 ms limit no longer closes it.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
  clock->clockMs = 10000;
  w.countdownTick();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.lblAskTime->text(), "");
  w.cmdEnd[1]->click();
  EXPECT_EQ(w.answer(), 1);
}

TEST_F(ProgressWindows, ProgressCancelOnlySetsStopFlag) {
  auto* w = new qtui::ProgressWindow;
  w->show();
  EXPECT_EQ(w->height(), qtui::twipsToPx(330));
  w->setBothBars(true);
  EXPECT_EQ(w->height(), qtui::twipsToPx(1005));
  EXPECT_EQ(w->ProgB->width(), w->width());
  EXPECT_EQ(w->cmdCancel->x() + w->cmdCancel->width(), w->width());
  // Cancel only raises the flag; the window stays up until it is closed separately.
  w->cmdCancel->click();
  EXPECT_EQ(shell::state().StopFlag, -1);
  EXPECT_TRUE(w->isVisible());
  w->close();
}

struct PlaceCase {
  int pos;
  double share;
  QPoint expected;
};
void PrintTo(const PlaceCase& c, std::ostream* os) {
  testsupport::printFields(os, c.pos, c.share, c.expected.x(), c.expected.y());
}

class ProgressPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ProgressPlace, FollowsTheSetting) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(qtui::progressPlace(c.pos, QSize(1000, 800), QSize(200, 100), QPoint(7, 9), c.share),
            c.expected);
}

// Position 0 centres across, (1000 - 200) / 2 = 400, and takes the share of the free height: 700 *
// 0.24 = 168. Positions 1 to 3 stop 50 short of the right or bottom edge, as in 1000 - 200 - 50 =
// 750. Position 5 takes the point passed in.
INSTANTIATE_TEST_SUITE_P(All, ProgressPlace,
                         ::testing::Values(PlaceCase{0, 0.5, {400, 350}},
                                           PlaceCase{0, 1.2 / 5, {400, 168}},
                                           PlaceCase{1, 0.5, {750, 0}},
                                           PlaceCase{2, 0.5, {750, 650}},
                                           PlaceCase{3, 0.5, {0, 650}}, PlaceCase{5, 0.5, {7, 9}}));

TEST_F(ProgressWindows, SplashTakesColoursWidthAndRecordsItsHandle) {
  auto* w = new qtui::SplashWindow;
  EXPECT_NE(shell::state().SplashHwnd, 0);
  ui::SplashRequest r;
  r.message = QString(10, QChar(0x3042));  // ten full-width characters
  // Colours carry blue in the high byte and red in the low one, so 0xFF0000 turns into pure blue
  // in the palette check below.
  r.foreColor = 0xFF0000;
  r.backColor = 0xFFFFC0;
  w->apply(r);
  // A full-width character counts as two columns: ten give 20, plus 4 of margin, at 350 twips
  // each.
  EXPECT_EQ(w->width(), qtui::twipsToPx((20 + 4) * 350));
  EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xFF));
  EXPECT_EQ(w->lblMsg()->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
  EXPECT_EQ(w->lblMsg()->text(), r.message);
  delete w;
  EXPECT_EQ(shell::state().SplashHwnd, 0);
}

TEST_F(ProgressWindows, DspSplashShowsAndClosesTheQtSplash) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  QStringList status;
  // The splash text goes to the status bar as well, so the hook sees both calls, the closing one
  // included.
  services->statusBarHook = [&](const QString& t) { status << t; };
  common::DspSplash("更新中・・・");
  ASSERT_NE(services->splashWindow(), nullptr);
  EXPECT_TRUE(services->splashWindow()->isVisible());
  EXPECT_EQ(services->splashWindow()->palette().color(QPalette::Window), QColor(0xE0, 0xFF, 0xE0));
  common::DspSplash("");
  EXPECT_EQ(services->splashWindow(), nullptr);
  EXPECT_EQ(status, (QStringList{"更新中・・・", ""}));
}

TEST_F(ProgressWindows, BootSplashShowsTheStepAndCloses) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  common::DspBootSplash("データベースを確認しています");
  ASSERT_NE(services->bootSplash(), nullptr);
  EXPECT_EQ(services->bootSplash()->lblMsg()->text(), "データベースを確認しています");
  common::DspBootSplash("");
  qttest::settle();  // the closed window deletes itself later
  EXPECT_EQ(services->bootSplash(), nullptr);
}

}  // namespace
