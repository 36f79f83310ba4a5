#pragma once
// The create, stop and clear buttons of the control window, its two timers
// and what it does when activated: a creation run with the window busy, the
// stop question, the progress caption of a best-candidate run.

namespace app {

class frm勤務管理;

// The create button: the whole run with the window busy, the overlay and its
// stop button over the other buttons, and the window idle again afterwards,
// whatever the run did.
void cmd勤務表作成_Click(frm勤務管理& window, int index);
// The release of any mouse button over the stop button: asks, and on Yes
// requests the run to stop.
void cmd停止_MouseUp(frm勤務管理& window, int index);
// Empties the roster, allocation and tally grids and forgets the attempt.
void cmd勤務表クリア_Click(frm勤務管理& window, int index);
// The caption of a best-candidate run: its attempt, its candidates, the
// minutes left and a fixed series.
void Timer_Caption_Timer(frm勤務管理& window);
// Blinks the caption between the title and a blank (nothing starts it).
void Timer1_Timer(frm勤務管理& window);
// The run's progress window keeps the focus while it is shown.
void Form_Activate();

}  // namespace app
