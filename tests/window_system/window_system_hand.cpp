#include "window_system/window_system_hand.h"

#include <QWidget>
#include <QWindow>

// Last: the X headers define names (None, KeyPress …) that Qt's own use.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace windowsystem {

namespace {

Display* display(void* d) { return static_cast<Display*>(d); }

}  // namespace

Hand::Hand() : m_display(XOpenDisplay(nullptr)) {}

Hand::~Hand() {
  if (m_display) XCloseDisplay(display(m_display));
}

void Hand::click(QPoint global, int times) {
  Display* d = display(m_display);
  XTestFakeMotionEvent(d, -1, global.x(), global.y(), CurrentTime);
  for (int i = 0; i < times; ++i) {
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
  }
  XFlush(d);
}

void Hand::click(const QWidget* widget, int times) {
  click(widget, widget->rect().center(), times);
}

void Hand::click(const QWidget* widget, QPoint at, int times) {
  click(widget->mapToGlobal(at), times);
}

void Hand::key(const char* keysymName, bool control) {
  Display* d = display(m_display);
  const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysymName));
  const KeyCode ctrl = XKeysymToKeycode(d, XStringToKeysym("Control_L"));
  if (control) XTestFakeKeyEvent(d, ctrl, True, CurrentTime);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  if (control) XTestFakeKeyEvent(d, ctrl, False, CurrentTime);
  XFlush(d);
}

void Hand::closeBox(const QWidget* window) {
  // What a window manager sends when the user clicks the close box, to the
  // window on the screen now (a window whose flags changed has another
  // than the one its widget was made with).
  Display* d = display(m_display);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = static_cast<Window>(window->windowHandle()->winId());
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
  XFlush(d);
}

void Hand::resize(const QWidget* window, QSize size) {
  Display* d = display(m_display);
  XResizeWindow(d, static_cast<Window>(window->windowHandle()->winId()),
                static_cast<unsigned>(size.width()), static_cast<unsigned>(size.height()));
  XFlush(d);
}

void Hand::sync() { XSync(display(m_display), False); }

}  // namespace windowsystem
