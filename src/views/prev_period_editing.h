#pragma once
// Corrections of the previous period's last days in the grid of the tab
// "前期勤務": the shift picker, paste, undo and the update that writes them
// into the stored rosters. The grid's property "Tag" is "1" while the
// window holds edits and its buttons 戻 and ★更新 are enabled.

namespace views {

class frmMain;

// Enables (false) or disables (true) the two buttons and sets the edited
// mark; enabling first explains how to store or undo the edits.
void 前月変更ボタン無効(frmMain& form, bool disable);

// After the grid was rebuilt or put back: its buttons are enabled while it
// holds edits, and disabled once none is left, without a word.
void FollowPrevDataEdits(frmMain& form);

void flxPast10_DblClick(frmMain& form);
void mnuPrvDataSetting_Click(frmMain& form);
void mnuPrvDataCopy_Click(frmMain& form);
void mnuPrvDataPaste_Click(frmMain& form);
// Asks, then reads the previous period again; the grid keeps its scroll.
void mnuPrvDataRestore_Click(frmMain& form);
void cmd先月データ復元_Click(frmMain& form);
void cmd先月データ保存_Click(frmMain& form);
void mnuPrvDataSave_Click(frmMain& form);

// The control window's command "前期勤務データ更新": writes the edited cells
// into the stored rows of the previous period after two confirmations.
void mnu前期データ更新_Click(frmMain& form);

// The grid's double-click, the buttons and the items of 編集_前期データ.
void InstallPrevDataEditing(frmMain& form);

}  // namespace views
