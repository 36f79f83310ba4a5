/*
 * Sends progress text to the splash window and the status bar through the UI services, and calls
 * doEvents on every path, even when background mode suppresses the splash.
 */
#include "common/splash.h"

#include <algorithm>

#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/waits.h"

namespace common {

namespace {
constexpr long kDefaultBack = 0xE0FFE0;
constexpr long kDefaultFore = 0xD000;
constexpr long kMaxCloseAfterMs = 32767;
constexpr int kStepMs = 10;

ui::SplashRequest request(const QString& message, long foreColor, long backColor, int alpha) {
  ui::SplashRequest r;
  r.message = message;
  r.foreColor = foreColor == 0 ? kDefaultFore : foreColor;
  // A background colour given without a text colour is ignored, so the default pair stays
  // together.
  r.backColor = (foreColor == 0 || backColor == 0) ? kDefaultBack : backColor;
  r.alpha = alpha;
  return r;
}
}  // namespace

void DspSplash(const QString& message, long foreColor, long backColor, long closeAfterMs,
               bool force, int alpha) {
  ui::UiServices& ui = ui::services();
  // Closing is handled before the background test, so an open splash can be closed in that mode
  // too.
  if (message.isEmpty()) {
    ui.splash({});
    ui.statusBar("");
    ui.doEvents();
    return;
  }
  if (!force && model::period().Background) {
    ui.doEvents();
    return;
  }
  ui.splash(request(message, foreColor, backColor, alpha));
  ui.statusBar(message);
  ui.doEvents();
  if (closeAfterMs > 0) {
    // Waits in short steps to notice when SplashHwnd becomes 0; 25 ms takes three steps, with n at
    // 25, 15 and 5.
    for (long n = std::min(closeAfterMs, kMaxCloseAfterMs); n > 0 && shell::state().SplashHwnd != 0;
         n -= kStepMs)
      WaitMs(kStepMs);
    ui.splash({});
    ui.doEvents();
  }
}

void DspSplashStep(const QString& message, const QString& step) {
  ui::UiServices& ui = ui::services();
  if (!model::period().Background) {
    ui::SplashRequest r = request(message, 0, 0, 255);
    r.subMessage = step;
    ui.splash(r);
  }
  ui.doEvents();
}

void DspBootSplash(const QString& message) {
  ui::UiServices& ui = ui::services();
  ui.bootSplash(message);
  // Only closing touches the status bar; a start-up message is not repeated there.
  if (message.isEmpty()) ui.statusBar("");
  ui.doEvents();
}

}  // namespace common
