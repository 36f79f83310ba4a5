#pragma once
// The UI services as the program runs them: Qt message boxes, the
// program's own windows, the real clock, clipboard and desktop.

#include <QElapsedTimer>
#include <QPointer>
#include <functional>

#include "common/ui_services.h"
#include "qtui/splash_windows.h"

namespace qtui {

class QtUiServices : public ui::UiServices {
 public:
  QtUiServices();
  ~QtUiServices() override;

  // The roster window shows the status text; until it exists nothing does.
  std::function<void(const QString&)> statusBarHook;
  std::function<void(const QString&)> statusLabelHook;

  int msgBox(const QString& prompt, int style, const QString& title) override;
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                   bool* cancelled) override;
  QString messageWindow(const QString& request, QSize sizePx = QSize()) override;
  void waitNotice(const QString& message, int waitMs) override;
  void splash(const ui::SplashRequest& request) override;
  void statusBar(const QString& text) override;
  void statusLabel(const QString& text) override;
  void bootSplash(const QString& message) override;
  void bootSplashProgress(const QString& text) override;
  void doEvents() override;
  void sleepMs(int ms) override;
  qint64 tickMs() override;
  QDateTime now() override;
  QString clipboardText() override;
  bool setClipboardText(const QString& text) override;
  bool setClipboardHtml(const QString& html, const QString& plainText) override;
  bool openExternal(const QString& target) override;
  QSize screenSize() override;
  QRect screenArea(QPoint point) override;
  QPoint mousePosition() override;

  SplashWindow* splashWindow() const { return m_splash; }
  BootSplash* bootSplash() const { return m_boot; }

 private:
  QElapsedTimer m_clock;
  QPointer<SplashWindow> m_splash;
  QPointer<BootSplash> m_boot;
};

}  // namespace qtui
