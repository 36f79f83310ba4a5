#pragma once
// A hand on the mouse and the keyboard as the window system hands their
// events to Qt: what it gives waits in the queue of the window system's
// events until the program takes it up, as a user's input does while the
// program is busy. (Qt's platform interface: qt6-base-private-dev.)

#include <qpa/qwindowsysteminterface.h>

#include <QPoint>
#include <QWidget>
#include <QWindow>

namespace testsupport {

inline void queueClick(QWidget* widget, QPoint at) {
  QWidget* top = widget->window();
  const QPointF local(widget->mapTo(top, at)), global(widget->mapToGlobal(at));
  using Q = QWindowSystemInterface;
  Q::handleMouseEvent<Q::AsynchronousDelivery>(top->windowHandle(), local, global, Qt::LeftButton,
                                               Qt::LeftButton, QEvent::MouseButtonPress);
  Q::handleMouseEvent<Q::AsynchronousDelivery>(top->windowHandle(), local, global, Qt::NoButton,
                                               Qt::LeftButton, QEvent::MouseButtonRelease);
}
inline void queueClick(QWidget* widget) { queueClick(widget, widget->rect().center()); }

inline void queueKey(QWidget* window, Qt::Key key) {
  using Q = QWindowSystemInterface;
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
    Q::handleKeyEvent<Q::AsynchronousDelivery>(window->windowHandle(), type, key, Qt::NoModifier);
}

// The close box of `window` clicked.
inline void queueCloseBox(QWidget* window) {
  QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
      window->windowHandle());
}

}  // namespace testsupport
