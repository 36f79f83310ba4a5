#pragma once
// The progress window of a creation attempt (frm処理中): the attempt
// counter, a bar, a message and an error line that the attempt fills, the
// stop button, and the countdown of the creation time limit. A window timer
// does not run headless, so the countdown ticks whenever the run lets
// events run through RunEvents, at most every 200 ms of the services'
// clock. A window installed with SetProgressWindowView repaints from the
// record after every change.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace generator {

struct ProgressWindowState {
  bool loaded = false;
  bool visible = false;
  QString txtErr = QStringLiteral("確保エラー");
  bool txtErrVisible = true;
  QString txt試行;
  QString txtMsg = QStringLiteral("再挑戦準備中・・・・・・・・・・・・・・・・・・・・");
  QString txt残分;
  int pbarMin = 0;
  int pbarMax = 100;
  int pbarValue = 0;
  bool cmd中止Enabled = true;
  bool timerOn = false;
  qint64 lastTick = 0;  // services' clock at the timer's last tick
};

const ProgressWindowState& frm処理中();
// Loads the window (hidden) when it is not loaded; its countdown starts.
void LoadProgressWindow();
void ShowProgressWindow();
void HideProgressWindow();
void UnloadProgressWindow();
void SetTryText(const QString& text);
// Any of the three below 0 keeps its part.
void SetProgressBar(int minimum, int maximum, int value);
void SetErrorLine(const QString& text, bool visible);
// cmd中止: asks first; Yes disables the button and stops the run.
void PressProgressStop();

// Minutes and seconds of the remaining time as the window shows them: the
// minutes truncated, the seconds rounded.
QString RemainingTimeText(float seconds);
// One tick of the countdown: the remaining time shown, and at the limit the
// run stopped and the user told once.
void TimeLimitTick();
// Lets pending events run, then ticks the countdown when its interval has
// passed.
void RunEvents();
// The countdown's tick when its interval has passed, without running events.
void CheckTimeLimit();

using ProgressWindowView = std::function<void(const ProgressWindowState&)>;
void SetProgressWindowView(ProgressWindowView view);

}  // namespace generator
