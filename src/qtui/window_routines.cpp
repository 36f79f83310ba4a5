#include "qtui/window_routines.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "common/command_reads.h"
#include "common/failed_reads.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "db/db_error.h"
#include "db/form_size.h"
#include "qtui/busy_input.h"
#include "qtui/command_guard.h"
#include "qtui/qt_convert.h"

namespace qtui {

namespace {

// The mark of a window whose place is kept.
constexpr char kPlaceKept[] = "placeKept";
// The size the window system gave the window back as it showed it last,
// and the mark of a window whose shown size is noted.
constexpr char kShownSize[] = "shownSize";
constexpr char kShownSizeNoted[] = "shownSizeNoted";

// Notes a window's size each time it is shown (kShownSize).
class ShownSizeNote : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show) o->setProperty(kShownSize, static_cast<QWidget*>(o)->size());
    return false;
  }
};

// Ends an event loop when the watched window is hidden (and, through the
// QPointer check of the caller, when it is destroyed).
class HideWatcher : public QObject {
 public:
  HideWatcher(QEventLoop* loop, bool onHide) : m_loop(loop), m_onHide(onHide) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (m_onHide && e->type() == QEvent::Hide) m_loop->quit();
    return false;
  }

 private:
  QEventLoop* m_loop;
  bool m_onHide;
};

void waitFor(QWidget* form, bool untilHidden) {
  QPointer<QWidget> guard(form);
  const bool shown = form->isVisible();
  // What was given before the window is not its to take.
  DropInputBeforeBox();
  // A window shown already may have closed meanwhile: it is not shown again.
  if (!guard || (shown && !form->isVisible())) return;
  form->show();
  // What the opening could not read is told now, not when the window has
  // gone.
  if (Command* running = Command::running()) running->tellUntold();
  QEventLoop loop;
  HideWatcher watcher(&loop, untilHidden);
  form->installEventFilter(&watcher);
  QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
  const Command::Wait waiting(form);
  if (guard && (!untilHidden || form->isVisible())) loop.exec();
  if (guard) form->removeEventFilter(&watcher);
}

// Changing window flags hides a shown window; show it again.
void setFlagKeepingShown(QWidget* w, Qt::WindowType flag, bool on) {
  if (w->windowFlags().testFlag(flag) == on) return;
  const bool shown = w->isVisible();
  w->setWindowFlag(flag, on);
  if (shown) w->show();
}

class DragMover : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::MouseMove) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    auto* w = qobject_cast<QWidget*>(o);
    if (!(me->buttons() & Qt::LeftButton) || !w) return false;
    if (QWindow* h = w->window()->windowHandle()) h->startSystemMove();
    return false;
  }
};

// Where a window whose frame is `frame` goes to stand wholly inside
// `screen`: where it is when it fits there, else moved in just as far as
// needed; a frame larger than the screen keeps its top left corner on it.
QPoint keepInside(QRect frame, QRect screen) {
  auto into = [](int at, int length, int start, int room) {
    return std::max(start, std::min(at, start + room - length));
  };
  return {into(frame.left(), frame.width(), screen.left(), screen.width()),
          into(frame.top(), frame.height(), screen.top(), screen.height())};
}

void moveOnScreen(QWidget* window, QPoint topLeft) {
  const QRect screen = ui::services().screenArea(topLeft);
  if (screen.isEmpty()) {  // no screen to keep it on
    window->move(topLeft);
    return;
  }
  const QSize outer = window->frameGeometry().size();
  if (outer.width() > screen.width() || outer.height() > screen.height())
    window->resize(outer.boundedTo(screen.size()) - (outer - window->size()));
  window->move(keepInside(QRect(topLeft, window->frameGeometry().size()), screen));
}

// A window not shown yet has no frame: once it shows, with its frame, it is
// placed again, unless it was moved meanwhile.
class ShowPlacer : public QObject {
 public:
  static ShowPlacer* of(QWidget* window) {
    if (auto* p = dynamic_cast<ShowPlacer*>(
            window->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)))
      return p;
    auto* p = new ShowPlacer(window);
    window->installEventFilter(p);
    return p;
  }
  QPoint wanted;
  QPoint placed;

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show) return false;
    auto* window = static_cast<QWidget*>(o);
    window->removeEventFilter(this);
    setObjectName(QString());
    deleteLater();
    if (window->pos() == placed) moveOnScreen(window, wanted);
    return false;
  }

 private:
  static constexpr char kName[] = "tessalyShowPlacer";
  explicit ShowPlacer(QWidget* window) : QObject(window) { setObjectName(kName); }
};

}  // namespace

void ShowAndWait(QWidget* form) { waitFor(form, false); }
void ShowAndWaitVisible(QWidget* form) { waitFor(form, true); }

QWidget* WidgetOfWindow(const QObject* window) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == window) return w;
  return nullptr;
}

void SetTopMost(QWidget* window, bool behind) {
  if (behind) {
    setFlagKeepingShown(window, Qt::WindowStaysOnTopHint, false);
    setFlagKeepingShown(window, Qt::WindowStaysOnBottomHint, true);
    window->lower();
  } else {
    setFlagKeepingShown(window, Qt::WindowStaysOnBottomHint, false);
    setFlagKeepingShown(window, Qt::WindowStaysOnTopHint, true);
  }
}

void ClearTopMost(QWidget* window) {
  setFlagKeepingShown(window, Qt::WindowStaysOnTopHint, false);
  setFlagKeepingShown(window, Qt::WindowStaysOnBottomHint, false);
}

void DisableCloseButton(QWidget* window) {
  if (!window->windowFlags().testFlag(Qt::CustomizeWindowHint)) {
    setFlagKeepingShown(window, Qt::CustomizeWindowHint, true);
    setFlagKeepingShown(window, Qt::WindowTitleHint, true);
    setFlagKeepingShown(window, Qt::WindowSystemMenuHint, true);
  }
  setFlagKeepingShown(window, Qt::WindowCloseButtonHint, false);
}

void FormTr(QWidget* window, int alpha) {
  window->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
}

void CloseForm(QWidget* form, bool hideOnly) {
  if (!form) return;
  if (hideOnly)
    form->hide();
  else
    form->close();
}

void SetFocusAndCursor(QWidget* control, bool moveCursor) {
  if (!control) return;
  control->setFocus();
  if (!moveCursor) return;
  const QRect r(control->mapToGlobal(QPoint(0, 0)), control->size());
  QCursor::setPos(vb::CLng((r.left() + r.left() + r.width()) / 2.0),
                  vb::CLng((r.top() + r.top() + r.height()) / 2.0));
}

void SetCtrlFocus(QWidget* control) {
  if (control && control->isVisible() && control->isEnabled()) control->setFocus();
}

// The size inside the frame: a window is sized before the window manager has
// framed it, so its frame is not known then.
void LoadFormSizeInto(QWidget* window, long no) {
  long width = 0, height = 0;
  const common::ReadWatch read;
  db::LoadFormSize(no, &width, &height);
  // A size that could not be read is none: the window keeps the one it has
  // (not the smallest that a row without a size gives).
  if (!read.failed()) window->resize(twipsToPx(width), twipsToPx(height));
  NoteShownSize(window);
}

void SaveFormSizeOf(const QWidget* window, long no) {
  if (PlaceKept(window) || !ResizedSinceShown(window)) return;
  common::WriteOwnPlace(QStringLiteral("画面サイズ"), [&] {
    return db::SaveFormSize(no, pxToTwips(window->width()), pxToTwips(window->height()))
               ? QString()
               : db::lastError().text();
  });
}

void NoteShownSize(QWidget* window) {
  window->setProperty(kShownSize, window->isVisible() ? QVariant(window->size()) : QVariant());
  if (window->property(kShownSizeNoted).toBool()) return;
  window->setProperty(kShownSizeNoted, true);
  window->installEventFilter(new ShownSizeNote(window));
}

bool ResizedSinceShown(const QWidget* window) {
  const QVariant shown = window->property(kShownSize);
  return !shown.isValid() || shown.toSize() != window->size();
}

void KeepPlaceOf(QWidget* window) { window->setProperty(kPlaceKept, true); }

bool PlaceKept(const QWidget* window) { return window->property(kPlaceKept).toBool(); }

void enableDragMove(QWidget* window) {
  auto* mover = new DragMover(window);
  window->installEventFilter(mover);
  for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(mover);
}

void placeWindow(QWidget* window, QPoint topLeft) {
  moveOnScreen(window, topLeft);
  if (window->isVisible()) return;
  ShowPlacer* placer = ShowPlacer::of(window);
  placer->wanted = topLeft;
  placer->placed = window->pos();
}

QPoint progressPlace(int progressPos, QSize screen, QSize window, QPoint current,
                     double centreTopShare) {
  const int right = screen.width() - window.width() - 50;
  const int bottom = screen.height() - window.height() - 50;
  switch (progressPos) {
    case 0:
      return {(screen.width() - window.width()) / 2,
              static_cast<int>((screen.height() - window.height()) * centreTopShare)};
    case 1:
      return {right, 0};
    case 2:
      return {right, bottom};
    case 3:
      return {0, bottom};
    default:
      return current;
  }
}

QPoint placeClearOf(QRect placed, QRect other, QSize screen) {
  if (!placed.intersects(other)) return placed.topLeft();
  const int below = other.bottom() + 1;
  if (below + placed.height() <= screen.height()) return {placed.left(), below};
  return {placed.left(), std::max(0, other.top() - placed.height())};
}

}  // namespace qtui
