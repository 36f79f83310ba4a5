/*
 * Hands core code the installed window or, while none is installed, one in-memory window that is
 * built on first use.
 */
#include "common/control_window.h"

namespace ui {

namespace {
ControlWindow* g_installed = nullptr;
HeadlessControlWindow& headless() {
  static HeadlessControlWindow w;
  return w;
}
}  // namespace

ControlWindow& controlWindow() { return g_installed ? *g_installed : headless(); }
void installControlWindow(ControlWindow* w) { g_installed = w; }
void resetHeadlessControlWindow() { headless() = HeadlessControlWindow(); }

}  // namespace ui
