#pragma once
// The optimiser's progress window as the generator drives it: a message, the
// evaluation value, a bar and a stop button. Headless it only records what it
// would show; a window installed with SetOptimizeWindowView repaints from the
// record after every change.

#include <QString>
#include <functional>

namespace generator {

struct OptimizeWindowState {
  bool loaded = false;
  bool visible = false;
  QString lblMsg;
  QString lbl標準偏差;
  int prgMin = 0;
  int prgMax = 100;
  int prgValue = 0;
};

const OptimizeWindowState& frm最適化();
// Loads the window (hidden) when it is not loaded.
void LoadOptimizeWindow();
// Shows it modeless, loading it when needed.
void ShowOptimizeWindow();
void HideOptimizeWindow();
// Unloads it; the record starts afresh at the next load.
void UnloadOptimizeWindow();
void SetOptimizeMessage(const QString& text);
// The evaluation value as "0.0###", four places before the point and three
// after it.
void SetOptimizeScore(float value);
// Any of the three below 0 keeps its part.
void SetOptimizeBar(int minimum, int maximum, int value);
// The stop button.
void PressOptimizeStop();

// Holds the window for one optimiser run: the hides and unloads of the
// routines that the run calls round after round leave it up, so that it
// stays painted and its stop button can be hit; it unloads when the run
// ends.
class ScopedOptimizeWindow {
 public:
  ScopedOptimizeWindow();
  ~ScopedOptimizeWindow();
  ScopedOptimizeWindow(const ScopedOptimizeWindow&) = delete;
  ScopedOptimizeWindow& operator=(const ScopedOptimizeWindow&) = delete;
};

using OptimizeWindowView = std::function<void(const OptimizeWindowState&)>;
void SetOptimizeWindowView(OptimizeWindowView view);

}  // namespace generator
