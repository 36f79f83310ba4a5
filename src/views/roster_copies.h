#pragma once
// The roster window's copies and its tab strip: the copy buttons, the copy
// and browser items of the four context menus, and the tab that chooses the
// tally grid shown beside the roster.

#include <QString>
#include <vector>

#include "common/grid.h"

namespace views {

class frmMain;

// The grids a menu or a button hands over, left to right.
enum class CopySource { Shift, Alloc, Sum, PrvData };
std::vector<grid::Grid*> copyGrids(const frmMain& form, CopySource source);

// Copy button 0 (roster), 1 (the shown tally grid) or 4 (allocation);
// another index does nothing.
void cmdCopy_Click(const frmMain& form, int index);
// The menus' items: TAB text, the HTML page, the page in the browser.
void copyPlain(const frmMain& form, CopySource source);
void copyHtml(const frmMain& form, CopySource source);
void dispBrowser(const frmMain& form, CopySource source);

// Shows the grid of the selected tab and stores the tab; the tab already
// shown does nothing.
void TabStrip1_Click(frmMain& form);
// Selects the stored tab (the first for a value out of range) and shows it.
void ShowStoredTab(frmMain& form);

// The copy and browser items of the four context menus, opened with the
// right button on their grids; the copy buttons and the tab strip.
void InstallCopyCommands(frmMain& form);

}  // namespace views
