#pragma once
// Hand edits of the roster grid: the shift picker, the keys, cut, copy and
// paste, the row and column highlight and the items of the menu 編集. The
// roster grid writes the current cell's text and colours into its whole
// selected block. Every edit that changes a cell marks the roster unsaved,
// and the cells it changed lose the hold of a reservation.

#include <Qt>
#include <initializer_list>

class QPoint;

namespace grid {
class Grid;
}

namespace qtui {
class GridView;
}

namespace views {

class frmMain;

// The abbreviation picker on the current cell of the view's grid (the
// roster when none is given): RestMark, an empty entry and the
// abbreviations in display order; a choice paints the cell (the block on
// the roster) and everything is recounted. Returns whether Ok was pressed.
bool ShowShiftPicker(frmMain& form, qtui::GridView* view = nullptr);
// The current cell (the block where the grid fills it) in its text's colours.
void PaintCurrentCell(grid::Grid& g);

void flxSheet_DblClick(frmMain& form);
// Left button: the highlight of the current cell's header cells moves
// there, or goes when chkHighLight is not ticked.
void flxSheet_MouseDown(frmMain& form, Qt::MouseButton button);
// Returns whether the key was the grid's (Enter, Delete, Backspace, Ctrl+C,
// X, V); other keys still move the cursor.
bool flxSheet_KeyDown(frmMain& form, int key, Qt::KeyboardModifiers modifiers);
void mnuSetting_Click(frmMain& form);
void mnuSave_Click(frmMain& form);
void mnuCopy_Click(frmMain& form);
void mnuCut_Click(frmMain& form);
void mnuPaste_Click(frmMain& form);

// An item of a grid's context menu; no caption: a separator.
struct EditItem {
  const char* caption;
  void (*handler)(frmMain&);
};
// Puts the items above those the view's context menu already has.
void InsertEditItems(frmMain& form, qtui::GridView* view, std::initializer_list<EditItem> items);

// The roster grid's mouse and keys and the edit items of its menu 編集.
void InstallRosterEditing(frmMain& form);

}  // namespace views
