/*
 * Turns virtual-key codes and the pointer's position into Qt events and delivers them straight to
 * the program's own widgets, each handled before the call returns. Key calls all end in sendKey,
 * which records Shift and Ctrl in g_held; mouse events carry the same modifiers, so one left
 * pressed affects all later input until it is released.
 */
#include "qtui/synthetic_input.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "common/ui_services.h"
#include "qtui/window_search.h"

namespace qtui {

namespace {

constexpr int kPauseMs = 10;

// Modifier keys held down by earlier calls.
Qt::KeyboardModifiers g_held;

Qt::Key qtKey(int vk) {
  switch (vk) {
    case VK_SHIFT:
      return Qt::Key_Shift;
    case VK_CONTROL:
      return Qt::Key_Control;
    case VK_ESCAPE:
      return Qt::Key_Escape;
    case VK_END:
      return Qt::Key_End;
    case VK_HOME:
      return Qt::Key_Home;
    default:
      // Letters and digits share their codes with Qt's keys.
      if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return static_cast<Qt::Key>(vk);
      // Such a key is still sent, but as Key_unknown and without text.
      return Qt::Key_unknown;
  }
}

Qt::KeyboardModifier modifierOf(int vk) {
  return vk == VK_SHIFT     ? Qt::ShiftModifier
         : vk == VK_CONTROL ? Qt::ControlModifier
                            : Qt::NoModifier;
}

// With Ctrl held a key carries no text, so it reads as a shortcut and not as typing. Otherwise 67
// gives "c" (67 + 32 = 99), or "C" with Shift.
QString textOf(int vk, Qt::KeyboardModifiers mods) {
  if (mods & Qt::ControlModifier) return {};
  if (vk >= 'A' && vk <= 'Z') return QString(QChar(mods & Qt::ShiftModifier ? vk : vk + 32));
  if (vk >= '0' && vk <= '9') return QString(QChar(vk));
  if (vk == VK_ESCAPE) return QString(QChar(27));
  return {};
}

// A modifier is added before its press is sent and removed after its release, so both events carry
// it. g_held changes even when no widget has the focus, so a release is never lost. The focus is
// looked up for each event, as handling one may move it.
void sendKey(int vk, bool release) {
  const Qt::KeyboardModifier mod = modifierOf(vk);
  if (mod != Qt::NoModifier && !release) g_held |= mod;
  QWidget* target = QApplication::focusWidget();
  if (target) {
    QKeyEvent e(release ? QEvent::KeyRelease : QEvent::KeyPress, qtKey(vk), g_held,
                textOf(vk, g_held));
    QApplication::sendEvent(target, &e);
  }
  if (mod != Qt::NoModifier && release) g_held &= ~mod;
}

void sendMouse(QEvent::Type type) {
  const QPoint global = QCursor::pos();
  QWidget* target = QApplication::widgetAt(global);
  // No widget of the program lies under the pointer, so nothing is sent.
  if (!target) return;
  const QPointF local = target->mapFromGlobal(global);
  QMouseEvent e(type, local, QPointF(global), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, g_held);
  QApplication::sendEvent(target, &e);
}

void pause() { ui::services().sleepMs(kPauseMs); }

// Ctrl goes up last, so that both the press and the release of the key carry it.
void sendChord(int key, bool pauseAfter) {
  SendKeyDown(VK_CONTROL);
  pause();
  SendKeyDown(key);
  pause();
  SendKeyUp(key);
  pause();
  SendKeyUp(VK_CONTROL);
  if (pauseAfter) pause();
}

}  // namespace

void SendKeyEvents(const std::vector<int>& keys, const std::vector<bool>& releases) {
  // Stops at the end of the shorter list.
  for (size_t i = 0; i < keys.size() && i < releases.size(); ++i) sendKey(keys[i], releases[i]);
}

void SendKeyDown(int key) { sendKey(key, false); }
void SendKeyUp(int key) { sendKey(key, true); }

void SendKeyPress(int key) {
  SendKeyDown(key);
  SendKeyUp(key);
}

void SendCopy() { sendChord(VK_C, false); }
void SendCut() { sendChord(VK_X, true); }
void SendPaste() { sendChord(VK_V, true); }
void SendEsc() { SendKeyPress(VK_ESCAPE); }

void SendSelectLine() {
  SendKeyPress(VK_END);
  // Shift down, Home down, Home up, Shift up: the selection runs from the end back to the start,
  // and Shift is no longer held.
  SendKeyEvents({VK_SHIFT, VK_HOME, VK_HOME, VK_SHIFT}, {false, false, true, true});
}

void MouseLeftDown() { sendMouse(QEvent::MouseButtonPress); }
void MouseLeftUp() { sendMouse(QEvent::MouseButtonRelease); }

void MouseClick(int x, int y) {
  // The pointer moves first because the press and the release each read their position from it.
  QCursor::setPos(x, y);
  MouseLeftDown();
  pause();
  MouseLeftUp();
}

bool GetImeOpen(QWidget*) { return false; }
void SetImeOpen(QWidget*, bool) {}

void ActivateExcel() {
  if (QWidget* w = FindWindowByCaption("Microsoft Excel - shift.xls")) w->activateWindow();
  ui::UiServices& ui = ui::services();
  ui.sleepMs(20);
  SendEsc();
  ui.sleepMs(20);
  ui.doEvents();
}

void OpenExplorer(const QString& folder) { ui::services().openExternal(folder); }

}  // namespace qtui
