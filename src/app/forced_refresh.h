#pragma once
// The reloads after a change behind the windows (start-up, a settings
// window, another database file, a restore, an import): the whole
// in-memory state rebuilt from the database and the roster window redrawn.

namespace views {
class frmMain;
}

namespace app {

class frm勤務管理;

// The full reload and redraw; with logFlag each step is traced in
// log_boot.txt. The roster window is unlocked however it ends.
void 強制情報更新(frm勤務管理& window, bool logFlag);
// The lighter reload of a settings window's after-step, traced in log.txt;
// the past results only when the change list names "過去データ".
void 強制情報更新_後処理(frm勤務管理& window);
// "強制更新": the after-step reload, the past results and the colours, each
// step named in the progress splash.
void mnu強制情報更新_Click(frm勤務管理& window, int index);

// The roster window, loaded (hidden) when it is not yet, as any reference to
// it loads it: at the size it had when it was last closed.
views::frmMain& rosterWindow();
// The roster window when it is loaded, else null.
views::frmMain* openRosterWindow();

}  // namespace app
