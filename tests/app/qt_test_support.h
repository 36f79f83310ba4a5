#pragma once
// Helpers for window tests: run code once a modal window is up, let events
// run, and Qt services whose clock the test moves.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QtTest/QSpontaneKeyEvent>
#include <QtTest/QTest>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/lock_file.h"
#include "common/scripted_ui.h"
#include "db/db_connections.h"
#include "qtui/error_guard.h"
#include "qtui/qt_translation.h"
#include "qtui/qt_ui_services.h"

namespace qttest {

// Window tests need one application object for the whole test program; the
// inline variable registers it once, whichever files include this.
class QtAppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QApplication::instance()) return;
    // Without a session's runtime folder Qt makes one in the temporary
    // directory and leaves it there; the tests' own goes with them.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
      m_runtimeDir = std::make_unique<QTemporaryDir>();
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtimeDir->path()));
    }
    static int argc = 1;
    static char name[] = "tessaly_window_tests";
    static char* argv[] = {name, nullptr};
    new qtui::Application(argc, argv);
  }
  void TearDown() override { m_runtimeDir.reset(); }

 private:
  std::unique_ptr<QTemporaryDir> m_runtimeDir;
};
inline auto* const g_qtAppEnvironment = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

// What the end of the program's process leaves, for a test that ran it:
// every other window closed and deleted, `window` gone, no connection, no
// lock.
template <typename W>
void endProgram(std::unique_ptr<W>& window) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != window.get()) w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window.reset();
  db::CnCloseAll();
  db::lockfile::releaseAll();
}

// Runs `f` with the modal window of type W as soon as it is shown (W needs
// no Q_OBJECT).
template <typename W>
void whenModal(std::function<void(W*)> f) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, f] {
    if (auto* w = dynamic_cast<W*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      f(w);
    }
  });
  timer->start();
}

// Runs `f` with the first shown top-level window of type W as soon as one
// is up: for windows that are shown and waited for without being modal.
template <typename W>
void whenShown(std::function<void(W*)> f) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, f] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* w = dynamic_cast<W*>(top); w && w->isVisible()) {
        timer->stop();
        timer->deleteLater();
        f(w);
        return;
      }
  });
  timer->start();
}

// Processes events until `done` holds; after a generous `limitMs` of real
// time the test fails, naming what it waited for. Returns whether it held.
inline bool waitUntil(const std::function<bool()>& done, const char* what, int limitMs = 20000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) {
      ADD_FAILURE() << "waited " << limitMs << " ms for: " << what;
      return false;
    }
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

// Runs the event queue until a zero timer queued now has fired, so that
// every event queued before it (posted events, zero timers, deferred
// deletes) has been handled: what a test waits for to see that something
// did not happen.
inline void settle() {
  bool fired = false;
  QObject guard;  // drops the timer should the wait fail
  QTimer::singleShot(0, &guard, [&fired] { fired = true; });
  waitUntil([&fired] { return fired; }, "the event queue to run");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What the window system's close request (the title bar's close box)
// becomes: a close event of the window's native window, coming from outside
// the program.
inline void closeByTitleBar(QWidget* window) {
  QCloseEvent close;
  QSpontaneKeyEvent::setSpontaneous(&close);
  QApplication::sendEvent(window->windowHandle(), &close);
}

// Waits for `timer`'s next timeout; its owner's handlers, connected before
// this wait, have run by then.
inline void waitForTick(QTimer* timer, const char* what) {
  bool ticked = false;
  QObject guard;  // drops the connection whatever the wait's outcome
  QObject::connect(timer, &QTimer::timeout, &guard, [&ticked] { ticked = true; });
  waitUntil([&ticked] { return ticked; }, what);
}

// Waits until none of `o`'s single-shot timers (a window's start-up and
// closing timers) is running, then for what they queued.
inline void waitTimersFired(const QObject* o) {
  QPointer<const QObject> guard(o);
  waitUntil(
      [&guard] {
        if (!guard) return true;
        for (const QTimer* t : guard->findChildren<QTimer*>())
          if (t->isSingleShot() && t->isActive()) return false;
        return true;
      },
      "the window's single-shot timers to fire");
  settle();
}

// Triggers `opener` (a menu item of the control window) and runs `use` in
// the window of type W it shows, once the window's start-up timers have
// fired; `use` closes it. Returns whether `use` ran (not for a window that
// closed itself at its start).
template <typename W>
bool useOpenedWindow(QAction* opener, const std::function<void(W*)>& use) {
  bool used = false;
  whenShown<W>([&](W* window) {
    const QPointer<W> alive(window);
    waitTimersFired(window);
    if (!alive) return;
    use(window);
    used = true;
  });
  opener->trigger();
  settle();
  return used;
}

// The folder TESSALY_SHOT_DIR names, where window tests leave pictures to
// look at; empty when none are asked for.
inline QString shotFolder() { return qEnvironmentVariable("TESSALY_SHOT_DIR"); }

// Keeps `image` as `name`.png in the shot folder, when pictures are asked for.
inline void saveShot(const QImage& image, const QString& name) {
  if (const QString folder = shotFolder(); !folder.isEmpty())
    image.save(folder + u'/' + name + QStringLiteral(".png"));
}

// Keeps a picture of `w` likewise; the window is grabbed only when pictures
// are asked for.
inline void saveShot(QWidget* w, const QString& name) {
  if (!shotFolder().isEmpty()) saveShot(w->grab().toImage(), name);
}

// The primary screen as the user sees it: every shown window drawn where it
// stands, the active and the modal one on top; to see where windows are
// placed.
inline QImage screenShot() {
  if (shotFolder().isEmpty()) return {};
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QImage image(screen.size(), QImage::Format_RGB32);
  image.fill(Qt::darkGray);
  QPainter painter(&image);
  QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget* top : {QApplication::activeWindow(), QApplication::activeModalWidget()})
    if (windows.removeAll(top) > 0) windows << top;
  for (QWidget* w : windows)
    if (w->isVisible()) painter.drawPixmap(w->geometry().topLeft() - screen.topLeft(), w->grab());
  return image;
}

// A character typed as the keyboard types it, without the input method.
inline void typeCharacter(QWidget* at, const QString& text) {
  QTest::sendKeyEvent(QTest::Click, at, Qt::Key_unknown, text, Qt::NoModifier);
}
// What the input method hands over once the user has chosen the kanji.
inline void commitInput(QWidget* at, const QString& text) {
  QInputMethodEvent e;
  e.setCommitString(text);
  QApplication::sendEvent(at, &e);
}

// The item taken from the open list with the keys, as the user does; of
// items that read alike, the occurrence-th.
inline void pickFromList(QComboBox* combo, const QString& item, int occurrence = 1) {
  int index = -1;
  for (int i = 0; i < combo->count() && occurrence > 0; ++i)
    if (combo->itemText(i) == item && --occurrence == 0) index = i;
  ASSERT_GE(index, 0) << item.toStdString();
  combo->showPopup();
  waitUntil([combo] { return combo->view()->isVisible(); }, "the open list");
  QTest::keyClick(combo->view(), Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(combo->view(), Qt::Key_Down);
  QTest::keyClick(combo->view(), Qt::Key_Return);
  waitUntil([combo] { return !combo->view()->isVisible(); }, "the list to close");
}

// A box clicked into near its left end, its whole text chosen with Ctrl+A
// and `text` typed over it key by key, as the user does.
inline void typeOverAll(QWidget* box, const QString& text) {
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, text);
}

// Qt's Japanese translation, installed for the lifetime of the guard.
class ScopedQtJapanese {
 public:
  ScopedQtJapanese() : m_translator(qtui::installQtJapanese()) {}
  ~ScopedQtJapanese() {
    if (!m_translator) return;
    QCoreApplication::removeTranslator(m_translator);
    delete m_translator;
  }
  bool installed() const { return m_translator != nullptr; }

 private:
  QTranslator* m_translator;
};

// A button's text without its keyboard mnemonic: "はい(&Y)" gives "はい".
inline QString withoutMnemonic(QString text) {
  return text.remove(QRegularExpression(R"(\(&\w\))")).remove('&');
}

// The Qt services with a clock that only the test moves.
class FakeClockQtUi : public qtui::QtUiServices {
 public:
  qint64 clockMs = 0;
  qint64 tickMs() override { return clockMs; }
};

// A message box of the scripted services shown as a real modal window
// too (ScriptedUi::onMsgBox), until the user closes it with Enter: while it
// is up, its event loop runs what the program queued before it (deferred
// calls and deletions), as a user's box does.
inline void showModalBox(const ui::ScriptedUi::Shown& shown) {
  QMessageBox box(QMessageBox::Warning, shown.title, shown.text, QMessageBox::Ok,
                  QApplication::activeWindow());
  whenModal<QMessageBox>([](QMessageBox* up) {
    settle();
    QTest::keyClick(up, Qt::Key_Return);
  });
  box.exec();
}

// A way out of a cell's editor (a test's own enum), taken with the scripted
// boxes or with real modal ones (showModalBox).
template <typename Way>
struct WayOutCase {
  std::string name;
  Way way;
  bool modalBoxes;
};
template <typename Way>
void PrintTo(const WayOutCase<Way>& c, std::ostream* os) {
  *os << c.name;
}
// Each way named, with scripted boxes and with modal ones ("…WithAModalBox").
template <typename Way>
std::vector<WayOutCase<Way>> withBothBoxes(
    std::initializer_list<std::pair<const char*, Way>> ways) {
  std::vector<WayOutCase<Way>> cases;
  for (const auto& [name, way] : ways)
    for (const bool modal : {false, true})
      cases.push_back({std::string(name) + (modal ? "WithAModalBox" : ""), way, modal});
  return cases;
}

// Installs services for the lifetime of the guard.
template <typename S>
class ScopedServices {
 public:
  ScopedServices() { ui::install(&m_s); }
  ~ScopedServices() { ui::install(nullptr); }
  S* operator->() { return &m_s; }
  S& operator*() { return m_s; }

 private:
  S m_s;
};

}  // namespace qttest
