#pragma once
// The handlers of the check, adjustment, tool and debug items of the
// control window and of its log and version items. Most only forward to a
// routine of the core; forward() makes those.

#include "app/commands.h"

namespace app {

// Runs `routine`; with `windowOrder` the control window then takes its
// place by the "バックグラウンドで実行" mark.
enum class Afterwards { Nothing, WindowOrder };
CommandHandler forward(void (*routine)(), Afterwards afterwards = Afterwards::Nothing);

// File menu: the run's logs and the web-site dialog.
void mnu実行結果ログ表示_Click(frm勤務管理&, int);
void mnu実行結果注意ログ表示_Click(frm勤務管理&, int);
void mnu設定条件値ログ表示_Click(frm勤務管理&, int);
void mnuCreateHtml_Click(frm勤務管理& window, int);

// Analysis.
void mnuChkAllAlert_Click(frm勤務管理&, int);
void mnuChkConsHolidays_Click(frm勤務管理&, int);
void mnu勤務分散解析_Click(frm勤務管理&, int);
void mnuDebug_ScriptFunction1_Click(frm勤務管理& window, int);
void mnu勤務可能判定_Click(frm勤務管理& window, int);
void mnuVersion_Click(frm勤務管理& window, int);

// Adjustments after a creation.
void mnuOptimize_Click(frm勤務管理& window, int index);
void mnuAdjOveroff_Click(frm勤務管理&, int);
void mnuDebugMinKinmuModefy_Click(frm勤務管理&, int);
void mnuDebugMinKinmuModefyGrp_Click(frm勤務管理&, int);
void mnu優先割当_Click(frm勤務管理&, int);
void mnuFlexYoin_Click(frm勤務管理&, int);

// Debug.
void mnuDebugMinKinmu_Click(frm勤務管理&, int);
void mnuDebugMemoryDump_Click(frm勤務管理&, int);
void cmdCommand1_Click(frm勤務管理&, int);
void cmdCommand2_Click(frm勤務管理&, int);
void cmdCommand3_Click(frm勤務管理& window, int);
// The shell procedure of the same name: one try of the shift-exchange
// optimiser.
void Sub_mnuOptimize_Click(frm勤務管理&);

}  // namespace app
