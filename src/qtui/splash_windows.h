#pragma once
// The progress line's splash window and the start-up splash.

#include <QWidget>

#include "common/ui_services.h"

class QLabel;
class QTimer;

namespace qtui {

// The message splash: one large line of text and a smaller line for the
// current step; records its handle in SplashHwnd while it exists.
class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  SplashWindow();
  ~SplashWindow() override;

  // Colours, width, transparency, place and text of a non-empty request.
  void apply(const ui::SplashRequest& request);

  QLabel* lblMsg() const { return m_msg; }
  QLabel* lblMsgSub() const { return m_sub; }

 private:
  QLabel* m_msg;
  QLabel* m_sub;
};

// The start-up splash frmBootSplash: the start message flashing between two
// colours, the whole seconds since it opened and the current start-up step.
// Kept on top while it ticks, dragged by any point, gone once hidden.
class BootSplash : public QWidget {
  Q_OBJECT
 public:
  BootSplash();
  ~BootSplash() override;
  // The message in lblMsg, the window centred across the screen in its
  // upper part, and shown.
  void showText(const QString& text);
  // Once a second on the services' clock.
  void Timer1_Timer();

  QLabel* lblMsg() const { return m_msg; }
  QLabel* lblProgress() const { return m_progress; }
  QLabel* lblTime() const { return m_time; }
  QTimer* Timer1() const { return m_timer; }

 private:
  QLabel* m_msg;
  QLabel* m_progress;
  QLabel* m_time;
  QTimer* m_timer;
  qint64 m_loadedAt;  // the services' clock when the window was loaded
};

}  // namespace qtui
