#pragma once
// Folding in the roster window: the allocation rows (cmd縮小), the
// requirement rows (the toggle cell of the "要求数" row) and the roster's
// width (cmdExpand), each state kept in a caption and a colour.

class QPushButton;

namespace views {

class frmMain;

// Shows or hides the allocation rows and sets cmd縮小.
void SetAllocateHeight(frmMain& form, bool show);
void cmd縮小_Click(frmMain& form);
// Shows or hides the requirement rows.
void SetAllocateNeddHeight(frmMain& form, bool show);
// Flips the toggle cell when the click, at the mouse's x and the grid's
// current row, falls on it.
void flxAllocate_Click(frmMain& form);
// Narrows the roster to its first four columns or restores it.
void cmdExpand_Click(frmMain& form);
void SetExpandCaption(frmMain& form, bool narrowed);
// Animates the roster pane to the width (twips) in 21 steps over ms.
void AnimateRosterWidth(frmMain& form, int target, int ms);

}  // namespace views
