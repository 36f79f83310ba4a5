#pragma once
// The progress line's splash window and the start-up splash.

#include <QWidget>

#include "common/ui_services.h"

class QLabel;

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

// The start-up splash: one label, centred horizontally, upper part of the
// screen.
class BootSplash : public QWidget {
  Q_OBJECT
 public:
  BootSplash();
  void showText(const QString& text);
  QLabel* lblMsg() const { return m_msg; }

 private:
  QLabel* m_msg;
};

}  // namespace qtui
