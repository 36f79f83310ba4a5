#pragma once
// Keys and clicks that the program sends to its own focused widget, the
// way a user would type them. Nothing is ever sent to another program, and
// the input method is left to the desktop.

#include <QString>
#include <vector>

class QWidget;

namespace qtui {

// Virtual-key codes that the program sends.
enum VirtualKey : int {
  VK_SHIFT = 16,
  VK_CONTROL = 17,
  VK_ESCAPE = 27,
  VK_END = 35,
  VK_HOME = 36,
  VK_C = 67,
  VK_V = 86,
  VK_X = 88,
};

// Presses (release false) and releases, in order, to the focused widget;
// Shift and Ctrl stay held between calls until released.
void SendKeyEvents(const std::vector<int>& keys, const std::vector<bool>& releases);
void SendKeyDown(int key);
void SendKeyUp(int key);
void SendKeyPress(int key);
void SendCopy();
void SendCut();
void SendPaste();
void SendEsc();
// End, then Shift+Home: the focused one-line box's text becomes selected.
void SendSelectLine();

void MouseLeftDown();
void MouseLeftUp();
// Moves the pointer to (x, y) on the screen and clicks the program's own
// widget there.
void MouseClick(int x, int y);

// The input method's state is the desktop's: always closed, never set.
bool GetImeOpen(QWidget* window);
void SetImeOpen(QWidget* window, bool open);

// Ends cell editing in the spreadsheet bridge: only the program's own
// focused widget gets the Esc key.
void ActivateExcel();
// Opens a folder in the desktop's file manager.
void OpenExplorer(const QString& folder);

}  // namespace qtui
