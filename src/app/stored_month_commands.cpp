/*
 * The dialog is built with the roster window it works on, and since the wait blocks, the layout
 * runs on that same window afterwards.
 */
#include "app/stored_month_commands.h"

#include "app/forced_refresh.h"
#include "common/control_window.h"
#include "qtui/window_routines.h"
#include "views/frm_main.h"
#include "views/stored_months_window.h"

namespace app {

void mnuシフト表読込_Click(frm勤務管理&, int) {
  views::frmMain& roster = rosterWindow();
  qtui::ShowAndWait(views::make既存シフト読込(roster));
  roster.Form_Resize();
  ui::controlWindow().bringToFront();
}

}  // namespace app
