#include "qtui/held_input.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <memory>
#include <utility>
#include <vector>

#include "common/log_files.h"
#include "db/connection.h"
#include "qtui/command_guard.h"

namespace qtui {

namespace {

// The user's input, as the window system delivers it to a window (and as
// a widget receives it when it comes posted): what a click or a key does.
// A move without a button held only points; a close request that the
// program sends itself is no input.
bool isUserInput(const QObject* receiver, const QEvent* e) {
  if (!receiver->isWidgetType() && !receiver->isWindowType()) return false;
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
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
      return true;
    case QEvent::MouseMove:
      return static_cast<const QMouseEvent*>(e)->buttons() != Qt::NoButton;
    case QEvent::Close:
      return receiver->isWindowType() && e->spontaneous();
    default:
      return false;
  }
}

struct HeldEvent {
  QPointer<QObject> receiver;
  std::unique_ptr<QEvent> event;
};

struct HeldInputState {
  std::vector<HeldEvent> events;
  // The command that was running when the first of them was held; null
  // outside every command (delivered once the program waits for input).
  const void* holder = nullptr;
  int holding = 0;  // nested runs of the event queue that hold input
  QPointer<QObject> filter;
  // db::TransactionsEnded() when the queue was last run: input that waited
  // through a change that has ended since is held.
  long endsSeen = 0;
};

HeldInputState& state() {
  static HeldInputState s;
  return s;
}

void deliver() {
  HeldInputState& s = state();
  std::vector<HeldEvent> events = std::exchange(s.events, {});
  s.holder = nullptr;
  int gone = 0;
  for (HeldEvent& h : events) {
    if (!h.receiver) {
      ++gone;
      continue;
    }
    QCoreApplication::postEvent(h.receiver, h.event.release());
  }
  if (gone > 0)
    common::WriteLogQuiet(QStringLiteral("処理中の入力 %1 件は、そのウィンドウが閉じたため行って"
                                         "いません")
                              .arg(gone));
}

class InputHolder : public QObject {
 public:
  explicit InputHolder(QObject* parent) : QObject(parent) {
    // Held outside every command: delivered once the program waits for
    // input with no command running.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
      connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [] {
        const HeldInputState& s = state();
        if (!s.events.empty() && !s.holder && s.holding == 0 && !Command::running()) deliver();
      });
  }

  bool eventFilter(QObject* receiver, QEvent* e) override {
    // A shortcut's key comes as a key press, held with the rest: its
    // shortcut acts when it is delivered.
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();
      return true;
    }
    if (!isUserInput(receiver, e)) return false;
    HeldInputState& s = state();
    if (s.events.empty()) s.holder = Command::running();
    s.events.push_back({receiver, std::unique_ptr<QEvent>(e->clone())});
    return true;
  }
};

// Runs the pending events, the user's input held.
void runHolding() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  HeldInputState& s = state();
  if (!s.filter) s.filter = new InputHolder(app);
  if (s.holding++ == 0) app->installEventFilter(s.filter);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (--s.holding == 0 && s.filter) app->removeEventFilter(s.filter);
}

}  // namespace

void ProcessEventsHoldingInput(bool changeOpen) {
  HeldInputState& s = state();
  // The first run after a change ended holds what was given while it was
  // open and the program ran no events.
  const long ends = db::TransactionsEnded();
  const bool changeEnded = std::exchange(s.endsSeen, ends) != ends;
  if (changeOpen || changeEnded || s.holding > 0)
    runHolding();
  else
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void HoldInputBeforeBox() {
  state().endsSeen = db::TransactionsEnded();
  runHolding();
}

void DeliverInputHeldBy(const void* ended) {
  HeldInputState& s = state();
  if (s.events.empty() || s.holder != ended) return;
  // Ended within a run of the queue that holds input: delivered once the
  // program waits for input.
  if (s.holding > 0)
    s.holder = nullptr;
  else
    deliver();
}

}  // namespace qtui
