#pragma once
// The control window's command シフト表読込.

namespace app {

class frm勤務管理;

// Shows the stored-months window and waits until it is gone; then the
// roster window is laid out again and the control window comes back on top.
void mnuシフト表読込_Click(frm勤務管理& window, int index);

}  // namespace app
