#pragma once
// Plays a user of the running program: a list of steps, each waiting for
// what the user would see and then doing what the user would do, by posting
// the mouse and key events of a real hand. A step is looked at only while
// an event loop is about to wait for input (the main loop, a modal
// window's, a window waited for), never from the program's own event
// processing in the middle of a command; a timer wakes the loop to look
// again. Each action only posts, so the program takes it up as it takes up
// a user's.

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <vector>

#include "support/own_time.h"

namespace journey {

struct Step {
  const char* name;
  std::function<bool()> ready;
  std::function<void()> act;
  // Looked at from the timer too: a window that a command shows and then
  // waits for in a loop of its own that runs pending events (and so never
  // lets the event loop wait for input).
  bool duringWait = false;
};

// What a report of a stuck journey shows of the screen.
inline QString describeScreen() {
  QString text;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    text += QStringLiteral("  %1 \"%2\"")
                .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
    if (auto* box = qobject_cast<QMessageBox*>(w)) text += QStringLiteral(": ") + box->text();
    text += u'\n';
  }
  return text;
}

// Ends the process with a report on the step that failed or never became
// ready; no exit handler of the program runs.
[[noreturn]] inline void fail(const QString& step, const QString& why) {
  std::fprintf(stderr, "journey failed at step \"%s\": %s\nvisible windows:\n%s",
               step.toUtf8().constData(), why.toUtf8().constData(),
               describeScreen().toUtf8().constData());
  std::fflush(stderr);
  std::_Exit(2);
}

class UserPlayer : public QObject {
 public:
  // `stepLimitMs`: how long one step may wait for its moment, in time the
  // program had to itself (testsupport::OwnTime).
  UserPlayer(std::vector<Step> steps, int stepLimitMs)
      : m_steps(std::move(steps)), m_limitMs(stepLimitMs) {
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, [this] { watch(); });
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { poll(); });
  }
  void start() {
    m_waiting.restart();
    m_timer.start();
  }

 private:
  // A step that waits too long ends the journey; after the last step the
  // program is to end by itself.
  void watch() {
    if (m_next < m_steps.size() && m_steps[m_next].duringWait) poll();
    if (!m_waiting.isValid() || m_waiting.elapsedMs() <= m_limitMs) return;
    if (m_next >= m_steps.size())
      fail(QStringLiteral("the end"), QStringLiteral("the program did not end"));
    fail(QString::fromUtf8(m_steps[m_next].name),
         QStringLiteral("not ready after %1 ms of the program's own time (%2 ms in all)")
             .arg(m_limitMs)
             .arg(m_waiting.wallMs()));
  }

  void poll() {
    if (!m_waiting.isValid() || m_next >= m_steps.size()) return;
    const Step& step = m_steps[m_next];
    if (!step.ready()) return;
    ++m_next;
    std::printf("step %zu/%zu after %.1f s: %s\n", m_next, m_steps.size(),
                static_cast<double>(m_waiting.wallMs()) / 1000.0, step.name);
    std::fflush(stdout);
    m_waiting.restart();
    if (step.act) step.act();
    if (m_next == m_steps.size()) {
      std::printf("all steps taken\n");
      std::fflush(stdout);
    }
  }

  std::vector<Step> m_steps;
  int m_limitMs;
  size_t m_next = 0;
  testsupport::OwnTime m_waiting;
  QTimer m_timer;
};

// ---- A hand on the mouse and the keyboard -----------------------------

inline void postMouse(QWidget* target, QEvent::Type type, QPoint at,
                      Qt::MouseButton button = Qt::LeftButton) {
  const QPointF local(at);
  const QPointF global(target->mapToGlobal(at));
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
  QCoreApplication::postEvent(target,
                              new QMouseEvent(type, local, global, button, held, Qt::NoModifier));
}

// A left click at `at` of `target` (its centre when not given).
inline void click(QWidget* target, QPoint at = QPoint(-1, -1)) {
  if (at.x() < 0) at = target->rect().center();
  postMouse(target, QEvent::MouseButtonPress, at);
  postMouse(target, QEvent::MouseButtonRelease, at);
}

// A click of the right button at `at` of `target`, which asks for its
// shortcut menu.
inline void rightClick(QWidget* target, QPoint at) {
  postMouse(target, QEvent::MouseButtonPress, at, Qt::RightButton);
  postMouse(target, QEvent::MouseButtonRelease, at, Qt::RightButton);
  QCoreApplication::postEvent(
      target, new QContextMenuEvent(QContextMenuEvent::Mouse, at, target->mapToGlobal(at)));
}

inline void doubleClick(QWidget* target, QPoint at) {
  click(target, at);
  postMouse(target, QEvent::MouseButtonDblClick, at);
  postMouse(target, QEvent::MouseButtonRelease, at);
}

// A key pressed and released where the window's keyboard focus is.
inline void pressKey(QWidget* window, int key, const QString& text = QString(),
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

// Typed key by key where the window's keyboard focus is (ASCII letters,
// digits and punctuation).
inline void typeText(QWidget* window, const QString& text) {
  for (const QChar c : text) pressKey(window, c.toUpper().unicode(), QString(c));
}

// A menu item chosen: it runs once the event loop takes it up.
inline void choose(QAction* item) {
  QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
}

// The modal window on top (a message box, the program's own message
// window, a question) when its title is `title`.
inline QWidget* modalTitled(const QString& title) {
  QWidget* box = QApplication::activeModalWidget();
  return box && box->isVisible() && box->windowTitle() == title ? box : nullptr;
}

// The shown top-level window of type W.
template <typename W>
W* shown() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* w = dynamic_cast<W*>(top); w && w->isVisible()) return w;
  return nullptr;
}

}  // namespace journey
