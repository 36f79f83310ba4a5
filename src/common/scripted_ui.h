#pragma once
// UI services for tests and benchmarks: answers come from queues, every text
// shown is recorded, and waits run on a fake clock that moves on at once.

#include <QDateTime>
#include <QStringList>
#include <deque>
#include <functional>

#include "common/ui_services.h"

namespace ui {

class ScriptedUi : public UiServices {
 public:
  struct Shown {
    QString kind;  // "msgBox", "inputBox", "messageWindow", "waitNotice", "splash", "status",
                   // "statusLabel", "boot", "bootProgress"
    QString text;
    QString title;
    int style = 0;
    QSize size{};  // the message window's size in pixels, when one was asked for
  };

  ScriptedUi();

  // Answers, used in order; when a queue is empty the default button answers
  // (msgBox: the first button's answer, or the second with vbDefaultButton2 …),
  // the input box is cancelled and the message window presses nothing.
  std::deque<int> msgBoxAnswers;
  std::deque<QString> inputAnswers;  // a null QString means "cancelled"
  std::deque<QString> messageWindowAnswers;

  std::vector<Shown> shown;
  QString clipboard;
  QString clipboardHtml;      // the HTML beside the text, "" when only text was placed
  int clipboardFailures = 0;  // the next n writes fail
  QStringList opened;
  int openFailures = 0;  // the next n opens fail (and are not recorded)
  QSize screen{1920, 1080};
  QPoint mouse{100, 100};
  int doEventsCount = 0;
  // Called at every doEvents (a test may press a stop button from here).
  std::function<void()> onDoEvents;
  // Called at every message box once it is recorded (a test may show a real
  // modal window from here, whose event loop runs what is queued).
  std::function<void(const Shown&)> onMsgBox;
  // Called at every message window once it is recorded.
  std::function<void(const Shown&)> onMessageWindow;
  // Called at every box, question and message window that waits for the
  // user, of every ScriptedUi: a test checks there what must not be held
  // while the user is asked (an open change of the file).
  static std::function<void(const Shown&)>& onEveryWait();

  // The fake clock.
  qint64 clockMs = 0;
  QDateTime startTime;

  int msgBox(const QString& prompt, int style, const QString& title) override;
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                   bool* cancelled) override;
  QString messageWindow(const QString& request, QSize sizePx = QSize()) override;
  // Records the notice and moves the clock on by its time.
  void waitNotice(const QString& message, int waitMs) override;
  void splash(const SplashRequest& request) override;
  void statusBar(const QString& text) override;
  void statusLabel(const QString& text) override;
  void bootSplash(const QString& message) override;
  void bootSplashProgress(const QString& text) override;
  void doEvents() override;
  void sleepMs(int ms) override;
  qint64 tickMs() override { return clockMs; }
  QDateTime now() override { return startTime.addMSecs(clockMs); }
  QString clipboardText() override { return clipboard; }
  bool setClipboardText(const QString& text) override;
  bool setClipboardHtml(const QString& html, const QString& plainText) override;
  bool openExternal(const QString& target) override;
  QSize screenSize() override { return screen; }
  // One screen of the size `screen`.
  QRect screenArea(QPoint) override { return QRect(QPoint(0, 0), screen); }
  QPoint mousePosition() override { return mouse; }

  // Texts shown of one kind, in order.
  QStringList texts(const QString& kind) const;
  // Titles shown of one kind, in order.
  QStringList titles(const QString& kind) const;
};

// The headless default's answers, records and clock back to their start
// (tests). Which services are installed stays as it is.
void resetHeadlessServices();

// Installs a ScriptedUi for the lifetime of the guard.
class ScopedScriptedUi {
 public:
  ScopedScriptedUi() { install(&m_ui); }
  ~ScopedScriptedUi() { install(nullptr); }
  ScriptedUi* operator->() { return &m_ui; }
  ScriptedUi& operator*() { return m_ui; }

 private:
  ScriptedUi m_ui;
};

}  // namespace ui
