#pragma once
// The window-update lock of the roster window around long passes: a handle
// locks that window, 0 unlocks. Repainting is already held back by the
// grids' redraw switch, so the lock has nothing left to do.

namespace common {

inline void DummyLockWindow(long /*handle*/) {}

}  // namespace common
