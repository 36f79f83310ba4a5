/*
 * Keeps one shared record of what the progress window shows and hands it to the installed view
 * after a change. The setters load the record first, so a message or score may arrive before
 * anything is shown. Showing, hiding and unloading work on flags in that record, and a hold count
 * in the generator state makes hides and unloads do nothing while a run is going on.
 */
#include "generator/optimize_window.h"

#include "common/shell_state.h"
#include "common/vb_format.h"
#include "generator/eval_report.h"
#include "generator/generator_state.h"

namespace generator {

namespace {

OptimizeWindowState& window() { return state().OptimizeWindow; }

void changed() {
  if (state().OptimizeView) state().OptimizeView(window());
}

}  // namespace

const OptimizeWindowState& frm最適化() { return window(); }

void LoadOptimizeWindow() {
  if (window().loaded) return;
  window() = OptimizeWindowState{};
  window().loaded = true;
  changed();
}

void ShowOptimizeWindow() {
  LoadOptimizeWindow();
  window().visible = true;
  changed();
}

void HideOptimizeWindow() {
  if (!window().loaded || state().OptimizeWindowHolds > 0) return;
  window().visible = false;
  changed();
}

void UnloadOptimizeWindow() {
  if (!window().loaded || state().OptimizeWindowHolds > 0) return;
  window() = OptimizeWindowState{};
  changed();
}

void SetOptimizeMessage(const QString& text) {
  LoadOptimizeWindow();
  window().lblMsg = text;
  changed();
}

void SetOptimizeScore(float value) {
  LoadOptimizeWindow();
  // Rounded to at most four decimals before it is aligned: 12.34567 goes on as 12.3457.
  const float shown = vb::Format(value, QStringLiteral("0.0###")).toFloat();
  window().lbl標準偏差 = FormatAligned(shown, 4, 3);
  changed();
}

void SetOptimizeBar(int minimum, int maximum, int value) {
  LoadOptimizeWindow();
  OptimizeWindowState& w = window();
  if (minimum >= 0) w.prgMin = minimum;
  if (maximum >= 0) w.prgMax = maximum;
  if (value >= 0) w.prgValue = value;
  changed();
}

ScopedOptimizeWindow::ScopedOptimizeWindow() { ++state().OptimizeWindowHolds; }

ScopedOptimizeWindow::~ScopedOptimizeWindow() {
  // The count drops before the unload, which would refuse while it is above 0; of nested holds the
  // outermost one unloads.
  if (--state().OptimizeWindowHolds == 0) UnloadOptimizeWindow();
}

void PressOptimizeStop() { shell::state().StopFlag = -1; }

void SetOptimizeWindowView(OptimizeWindowView view) { state().OptimizeView = std::move(view); }

}  // namespace generator
