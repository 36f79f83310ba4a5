/*
 * Keeps the progress window as a plain record in the generator state and runs the countdown on it.
 * Setters load the record if needed, change it and hand it to the installed view. The run drives
 * the clock by calling RunEvents or CheckTimeLimit, which pass on to TimeLimitTick once the
 * interval is over. Both the stop button and the expired limit work by asking the run to stop.
 */
#include "generator/time_limit.h"

#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_math.h"
#include "generator/generator_state.h"
#include "generator/optimizer_drivers.h"

namespace generator {

namespace {

constexpr int kTimerMs = 200;
// Brings the message box to the foreground.
constexpr int kSetForeground = 0x10000;

ProgressWindowState& window() { return state().ProgressWindow; }

// Without an installed view the record is still kept up to date, just not painted.
void changed() {
  if (state().ProgressView) state().ProgressView(window());
}

}  // namespace

const ProgressWindowState& frm処理中() { return window(); }

void LoadProgressWindow() {
  // A second load must not reset the texts or the tick time of a window in use.
  if (window().loaded) return;
  window() = ProgressWindowState{};
  window().loaded = true;
  window().timerOn = true;
  window().lastTick = ui::services().tickMs();
  changed();
}

void ShowProgressWindow() {
  LoadProgressWindow();
  window().visible = true;
  changed();
}

void HideProgressWindow() {
  // Hiding leaves the record loaded with its timer on, so the countdown goes on.
  if (!window().loaded) return;
  window().visible = false;
  changed();
}

void UnloadProgressWindow() {
  if (!window().loaded) return;
  window() = ProgressWindowState{};
  changed();
}

void SetTryText(const QString& text) {
  // Loading has to come before the write, since a fresh load resets the whole record.
  LoadProgressWindow();
  window().txt試行 = text;
  changed();
}

void SetProgressBar(int minimum, int maximum, int value) {
  LoadProgressWindow();
  ProgressWindowState& w = window();
  if (minimum >= 0) w.pbarMin = minimum;
  if (maximum >= 0) w.pbarMax = maximum;
  if (value >= 0) w.pbarValue = value;
  changed();
}

void SetErrorLine(const QString& text, bool visible) {
  LoadProgressWindow();
  window().txtErr = text;
  window().txtErrVisible = visible;
  changed();
}

void PressProgressStop() {
  const int answer = ui::services().msgBox(QStringLiteral("中止しますか？"),
                                           ui::vbYesNo + ui::vbDefaultButton2 + kSetForeground,
                                           QStringLiteral("中止の確認"));
  // The default button is the second one, so a hasty Enter does not stop the run.
  if (answer != ui::vbYes) return;
  window().cmd中止Enabled = false;
  shell::state().StopFlag = -1;
  changed();
}

QString RemainingTimeText(float seconds) {
  const auto minutes = static_cast<long>(vb::Int(seconds / 60.0f));
  // The seconds are not padded: 125.4 gives 2 minutes and 125 % 60 = 5, shown as "2:5".
  const auto rest = static_cast<long>(vb::roundHalfEven(seconds)) % 60;
  return QString::number(minutes) + u':' + QString::number(rest);
}

void TimeLimitTick() {
  ProgressWindowState& w = window();
  if (!w.loaded || !w.timerOn) return;
  ui::UiServices& ui = ui::services();
  const float limit = model::period().TimeLimit;
  // Limit in minutes, clock in milliseconds: a limit of 10 after 598000 ms leaves 2 seconds.
  const float r = limit * 60.0f - static_cast<float>(ui.tickMs() - state().MakeStartTick) / 1000.0f;
  w.txt残分 = RemainingTimeText(r);
  changed();
  ui.doEvents();
  if (r >= 0) return;
  // The whole run stops.
  StopRun();
  // Switched off before the message box opens, so a tick arriving while it is up returns at once
  // and the message is not repeated.
  w.timerOn = false;
  w.txt残分 = QStringLiteral("0:00");
  changed();
  ui.msgBox(QStringLiteral("制限時間の") + vb::singleText(limit) +
                QStringLiteral("分が過ぎました！\r\n処理を中止します。"),
            ui::vbOKOnly + ui::vbSystemModal, QStringLiteral("制限時間オーバー"));
}

void CheckTimeLimit() {
  ProgressWindowState& w = window();
  if (!w.loaded || !w.timerOn) return;
  const qint64 now = ui::services().tickMs();
  if (now - w.lastTick < kTimerMs) return;
  // Set before the tick, because the tick runs events itself and a nested call must find the
  // interval not yet passed.
  w.lastTick = now;
  TimeLimitTick();
}

void RunEvents() {
  ui::services().doEvents();
  CheckTimeLimit();
}

void SetProgressWindowView(ProgressWindowView view) { state().ProgressView = std::move(view); }

}  // namespace generator
