#include "qtui/busy_input.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

#include "common/log_files.h"
#include "db/connection.h"
#include "qtui/command_guard.h"
#include "qtui/window_routines.h"

namespace qtui {

namespace {

constexpr char kWorksWhileBusy[] = "tessalyWorksWhileBusy";
// How long a window shown for the work that follows may take the window
// system to expose it.
constexpr int kExposeWaitMs = 250;

// The user's input, as the window system delivers it to a window and a
// window hands it on to its widgets: what a click or a key does. A move
// without a button held only points; the close request is the close box's.
bool isUserInput(const QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Close:
      return true;
    case QEvent::MouseMove:
      return static_cast<const QMouseEvent*>(e)->buttons() != Qt::NoButton;
    default:
      return false;
  }
}

// A release only ends a press: it starts nothing where no press went, and
// ends one that went (a press that began the command, or a stop button's).
bool isRelease(const QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// The widget that `e`, given to `receiver` (a window of the window system
// or a widget), goes to: the one under the mouse, the one with the focus.
QWidget* targetOf(QObject* receiver, const QEvent* e) {
  if (receiver->isWidgetType()) return static_cast<QWidget*>(receiver);
  if (!receiver->isWindowType()) return nullptr;
  QWidget* top = WidgetOfWindow(receiver);
  if (!top) return nullptr;
  if (const auto* pointer = dynamic_cast<const QSinglePointEvent*>(e)) {
    QWidget* under = top->childAt(pointer->position().toPoint());
    return under ? under : top;
  }
  QWidget* focus = QApplication::focusWidget();
  return focus && focus->window() == top ? focus : top;
}

struct BusyInputState {
  bool watching = false;
  // A change began, and the program has not waited for the user since.
  bool busy = false;
  bool endPosted = false;
  // The command whose change made it busy: its end ends it.
  const Command* owner = nullptr;
  // What the end of being busy is posted to.
  QPointer<QObject> watcher;
  // The runs that do not take input: while busy, and while what was given
  // before a box is let go.
  int dropping = 0;
  // The windows open when input began to be dropped: one that opens later
  // takes its own.
  std::vector<QPointer<QWidget>> windowsBefore;
  long dropped = 0;
  // The events being delivered, one within another, and how many were when
  // the program's own run of the queue began (-1: none runs).
  int deliveries = 0;
  int runBase = -1;
};

BusyInputState& state() {
  static BusyInputState s;
  return s;
}

// What the user may still give while the program is busy: the running
// work's stop button, and a window that opened since input was dropped.
bool takesInput(const QWidget* target) {
  if (!target) return false;
  for (const QWidget* w = target; w; w = w->parentWidget())
    if (w->property(kWorksWhileBusy).toBool()) return true;
  const QWidget* window = target->window();
  const std::vector<QPointer<QWidget>>& before = state().windowsBefore;
  return std::find(before.begin(), before.end(), window) == before.end();
}

void startDropping() {
  BusyInputState& s = state();
  if (s.dropping++ > 0) return;
  s.windowsBefore.clear();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) s.windowsBefore.emplace_back(w);
}

void stopDropping() {
  BusyInputState& s = state();
  if (s.dropping == 0 || --s.dropping > 0) return;
  s.windowsBefore.clear();
  if (const long dropped = std::exchange(s.dropped, 0); dropped > 0)
    common::WriteLogQuiet(
        QStringLiteral("処理中に与えられた入力 %1 件は行っていません").arg(dropped));
}

// Runs the pending events, noting where the run began.
void runQueue(bool sync) {
  BusyInputState& s = state();
  const int outer = std::exchange(s.runBase, s.deliveries);
  if (sync) QGuiApplication::sync();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  state().runBase = outer;
}

// Everything the user gave up to now, which the window system has sent by
// the end of its round trip, goes.
void dropQueuedInput() {
  startDropping();
  runQueue(true);
  stopDropping();
}

// A close request is input only when the program's run of the queue
// delivers it straight from the window system: QWidget::close() delivers
// one too, as the window system would, from within a handler.
bool isUserClose(const QEvent* e) {
  const BusyInputState& s = state();
  return e->type() != QEvent::Close || (s.runBase >= 0 && s.deliveries == s.runBase + 1);
}

bool onGuiThread() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
         QThread::currentThread() == qApp->thread();
}

void beginBusy() {
  BusyInputState& s = state();
  if (!s.watching || s.busy || !onGuiThread()) return;
  s.busy = true;
  s.owner = Command::running();
  startDropping();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void endBusy() {
  if (!state().busy) return;
  dropQueuedInput();
  BusyInputState& s = state();
  // Ended already within the events just run.
  if (!std::exchange(s.busy, false)) return;
  s.owner = nullptr;
  QGuiApplication::restoreOverrideCursor();
  stopDropping();
}

// Ends being busy once the event loop runs again: what was given
// meanwhile and waits there goes first.
void postEndBusy() {
  BusyInputState& s = state();
  if (std::exchange(s.endPosted, true)) return;
  QMetaObject::invokeMethod(
      s.watcher,
      [] {
        state().endPosted = false;
        endBusy();
      },
      Qt::QueuedConnection);
}

}  // namespace

void WatchChangesForBusy(bool on) {
  BusyInputState& s = state();
  if (on == s.watching || !onGuiThread()) return;
  if (!on) {
    // The program is ending (or its services go): nothing more is run.
    if (std::exchange(s.busy, false)) {
      s.owner = nullptr;
      QGuiApplication::restoreOverrideCursor();
      stopDropping();
    }
    s.watching = false;
    s.endPosted = false;
    db::OnChangeBegins(nullptr);
    return;
  }
  s.watching = true;
  if (!s.watcher) {
    s.watcher = new QObject(qApp);
    // The program waits for the user: it is busy no more, once what was
    // given meanwhile and reaches it now has gone.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
      QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, s.watcher, [] {
        if (state().busy) postEndBusy();
      });
  }
  db::OnChangeBegins(beginBusy);
}

bool Busy() { return state().busy; }

void CommandEnds(const Command* ended) {
  // Ended from the event loop, not within the event the command ran in:
  // what that event's handling left for the loop (a window's deletion) is
  // not held up by it.
  if (state().busy && state().owner == ended) postEndBusy();
}

bool DropsInput(QObject* receiver, QEvent* e) {
  BusyInputState& s = state();
  if (s.dropping == 0 || !isUserInput(e) || isRelease(e)) return false;
  // The program's own keys and clicks (a synthetic copy or Esc) are not the
  // user's: only what comes from the window system goes.
  if (!e->spontaneous() && e->type() != QEvent::ShortcutOverride) return false;
  if (!isUserClose(e) || takesInput(targetOf(receiver, e))) return false;
  // A shortcut's key is taken as a key press, which goes too.
  if (e->type() != QEvent::ShortcutOverride) ++s.dropped;
  // A window asked to close stays open.
  e->setAccepted(e->type() != QEvent::Close);
  return true;
}

void ProcessEventsWhileBusy(bool changeOpen) {
  if (changeOpen)
    beginBusy();
  else
    endBusy();
  runQueue(false);
}

Delivery::Delivery() { ++state().deliveries; }
Delivery::~Delivery() { --state().deliveries; }

void DropInputBeforeBox() {
  if (!onGuiThread()) return;
  if (state().busy)
    endBusy();
  else if (state().watching)
    dropQueuedInput();
}

void WorksWhileBusy(QWidget* button) { button->setProperty(kWorksWhileBusy, true); }

void ShowNow(QWidget* window) {
  // What runs while the window system is awaited may close the window.
  const QPointer<QWidget> alive(window);
  if (!window->isVisible()) {
    window->show();
    window->raise();
  }
  const QPointer<QWindow> handle(window->windowHandle());
  QElapsedTimer waited;
  waited.start();
  while (alive && handle && !handle->isExposed() && waited.elapsed() < kExposeWaitMs)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kExposeWaitMs);
  if (alive) alive->repaint();
}

}  // namespace qtui
