#pragma once
// Everything core code shows, asks, waits for or reads from the desktop goes
// through these services. The program installs the Qt implementation at
// start-up; tests and benchmarks install ScriptedUi (scripted_ui.h).

#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace ui {

// Standard message box styles and answers, with their classic values.
enum MsgStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
  vbSystemModal = 4096,
};
enum MsgAnswer : int {
  vbOK = 1,
  vbCancel = 2,
  vbAbort = 3,
  vbRetry = 4,
  vbIgnore = 5,
  vbYes = 6,
  vbNo = 7
};

// The answers of a standard message box's buttons in their order, and the
// index of its default button among them.
std::vector<int> msgBoxButtons(int style);
size_t msgBoxDefaultIndex(int style);

// The progress line's colours are colour values (blue-green-red order, as
// the rest of the program stores them); -1 keeps the window's default.
struct SplashRequest {
  QString message;
  QString subMessage;
  long foreColor = -1;
  long backColor = -1;
  int alpha = 255;  // 0 transparent .. 255 opaque
};

class UiServices {
 public:
  virtual ~UiServices() = default;

  // Standard message box; returns one of MsgAnswer.
  virtual int msgBox(const QString& prompt, int style, const QString& title) = 0;
  // Input box; `cancelled` is set when the user cancelled (the text is then "").
  virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                           bool* cancelled) = 0;
  // The program's own message window: takes the joined request and returns
  // the caption of the pressed button, "" when it closed by itself. A size in
  // pixels takes effect when both numbers are above 0.
  virtual QString messageWindow(const QString& request, QSize sizePx = QSize()) = 0;
  // Timed notice with a stop button: stays until `waitMs` have passed on the
  // services' clock or the stop button has set StopFlag.
  virtual void waitNotice(const QString& message, int waitMs) = 0;
  // Progress line: shows or updates the splash; an empty message closes it.
  virtual void splash(const SplashRequest& request) = 0;
  virtual void statusBar(const QString& text) = 0;
  // The roster window's status label.
  virtual void statusLabel(const QString& text) = 0;
  // The start-up splash: shows it with the message, or closes it when the
  // message is empty.
  virtual void bootSplash(const QString& message) = 0;
  // The step line of the start-up splash; it changes only while the splash
  // is shown and never opens it.
  virtual void bootSplashProgress(const QString& text) = 0;

  // Lets pending window events run.
  virtual void doEvents() = 0;
  // Sleeps without running events. The scripted services return at once and
  // move their clock on by `ms`.
  virtual void sleepMs(int ms) = 0;
  // Milliseconds on a monotonic clock.
  virtual qint64 tickMs() = 0;
  // Local wall-clock time.
  virtual QDateTime now() = 0;

  virtual QString clipboardText() = 0;
  // Returns false when the clipboard could not be written.
  virtual bool setClipboardText(const QString& text) = 0;
  virtual bool setClipboardHtml(const QString& html, const QString& plainText) = 0;

  // Opens an address, a file or a folder with the desktop's default program.
  virtual bool openExternal(const QString& target) = 0;
  virtual QSize screenSize() = 0;
  // The area of the screen that shows `point` (the primary screen when none
  // does), in the desktop's pixels: where a window placed there must stay.
  virtual QRect screenArea(QPoint point) = 0;
  virtual QPoint mousePosition() = 0;
};

// The installed services (never null: a headless default answers message
// boxes with their default button, cancels input boxes and never waits for
// real).
UiServices& services();
// Installs `s` (not owned); nullptr reinstalls the headless default.
void install(UiServices* s);

// The status label shows the text, and pending events run so that it paints
// at once.
inline void DspStatus(const QString& text) {
  services().statusLabel(text);
  services().doEvents();
}

}  // namespace ui
