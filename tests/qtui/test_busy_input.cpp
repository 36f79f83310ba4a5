// What the user gives while a change keeps the program busy, queued as the
// window system queues it: not taken, then or after, by the windows that
// were open; taken by the running work's stop button and by a window that
// opens meanwhile. The same of what was given before a box waits.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <memory>

#include "app/qt_test_support.h"
#include "db/connection.h"
#include "qtui/busy_input.h"
#include "qtui/qt_ui_services.h"
#include "support/queued_input.h"

namespace {

using testsupport::queueClick;

// A window with two buttons that count their clicks: an ordinary one and
// the work's stop button.
struct TwoButtons {
  TwoButtons() {
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(button);
    layout->addWidget(stop);
    qtui::WorksWhileBusy(stop);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    QObject::connect(stop, &QPushButton::clicked, [this] { ++stops; });
    window->resize(200, 100);
    window->show();
    qttest::waitUntil([this] { return window->windowHandle()->isExposed(); }, "the window");
  }
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QPushButton* button = new QPushButton(QStringLiteral("ボタン"));
  QPushButton* stop = new QPushButton(QStringLiteral("中止"));
  int clicks = 0;
  int stops = 0;
};

TEST(BusyInput, IsNotTakenWhileAChangeRunsNorAfterButTheStopButtonWorks) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  TwoButtons w;
  db::ChangeBegins();
  ASSERT_TRUE(qtui::Busy());
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  queueClick(w.button);
  queueClick(w.stop);
  // The change pumps the events as it goes.
  qtui::ProcessEventsWhileBusy(true);
  EXPECT_EQ(w.stops, 1) << "the stop button";
  queueClick(w.button);
  // The change has ended: the program runs its events with none open.
  qtui::ProcessEventsWhileBusy(false);
  EXPECT_FALSE(qtui::Busy());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  qttest::settle();
  EXPECT_EQ(w.clicks, 0) << "a click given while busy";
  // Given now, it is taken.
  queueClick(w.button);
  qttest::settle();
  EXPECT_EQ(w.clicks, 1);
}

TEST(BusyInput, EndsWhenTheProgramWaitsForTheUser) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  TwoButtons w;
  db::ChangeBegins();
  queueClick(w.button);
  // The event loop runs until it has nothing left to do and waits.
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&loop] {
    if (!qtui::Busy()) loop.quit();
  });
  look.start(10);
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // a generous limit
  loop.exec();
  EXPECT_FALSE(qtui::Busy());
  EXPECT_EQ(w.clicks, 0);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(BusyInput, TheCloseBoxIsNotTakenButTheProgramsOwnCloseIs) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  TwoButtons w;
  db::ChangeBegins();
  testsupport::queueCloseBox(w.window.get());
  qtui::ProcessEventsWhileBusy(true);
  EXPECT_TRUE(w.window->isVisible()) << "closed by its close box while busy";
  w.window->close();
  EXPECT_FALSE(w.window->isVisible()) << "the program's own close";
  qtui::ProcessEventsWhileBusy(false);
}

// The box's preparation runs what was queued before it: a window that
// opens there (a notice posted on a zero timer) takes its own click, while
// the click given before the box to a window open then goes.
TEST(BusyInput, AWindowThatOpensBeforeABoxWaitsTakesItsOwnInput) {
  qttest::ScopedServices<qtui::QtUiServices> services;
  TwoButtons w;
  queueClick(w.button);
  int clicked = 0;
  QTimer::singleShot(0, [&clicked] {
    QDialog notice;
    auto* ok = new QPushButton(QStringLiteral("OK"), &notice);
    QObject::connect(ok, &QPushButton::clicked, [&] {
      ++clicked;
      notice.accept();
    });
    notice.resize(120, 60);
    QTimer::singleShot(0, &notice, [ok, &notice, &clicked] {
      qttest::waitUntil([ok] { return ok->window()->windowHandle()->isExposed(); }, "the notice");
      queueClick(ok);
      // A notice that takes no click goes all the same.
      if (!qttest::waitUntil([&clicked] { return clicked > 0; }, "the notice's click"))
        notice.reject();
    });
    notice.exec();
  });
  qttest::whenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
  services->msgBox(QStringLiteral("箱"), ui::vbOKOnly, QString());
  EXPECT_EQ(clicked, 1) << "the notice took its click";
  qttest::settle();
  EXPECT_EQ(w.clicks, 0) << "the click given before the box";
}

}  // namespace
