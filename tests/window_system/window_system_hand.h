#pragma once
// A hand on the mouse and the keyboard of the X display the program runs
// on: what it does goes through the window system (XTEST) as a user's
// clicks and keys do, to the window under the pointer or with the focus,
// and reaches the program whether or not it is running its events.

#include <QPoint>
#include <QSize>
#include <QString>

class QWidget;

namespace windowsystem {

class Hand {
 public:
  Hand();
  ~Hand();
  Hand(const Hand&) = delete;
  Hand& operator=(const Hand&) = delete;

  bool isValid() const { return m_display != nullptr; }
  // A click of the left button at `global` (screen coordinates); `times`
  // clicks in a row make a double click.
  void click(QPoint global, int times = 1);
  // The centre of `widget`, or `at` in its coordinates, clicked.
  void click(const QWidget* widget, int times = 1);
  void click(const QWidget* widget, QPoint at, int times = 1);
  // A key pressed and let go; with `control` held down the while.
  void key(const char* keysymName, bool control = false);
  // The window system's request to close `window` (its close box).
  void closeBox(const QWidget* window);
  // `window` given the size `size` by the window system, as a user's drag
  // of its border gives it.
  void resize(const QWidget* window, QSize size);
  // Returns once the window system has taken everything given so far and
  // sent it on to the program.
  void sync();

 private:
  void* m_display;
};

}  // namespace windowsystem
