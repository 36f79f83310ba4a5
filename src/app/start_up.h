#pragma once
// The start-up of the program, run by the control window before it is
// shown, and its end through the close button.

#include <QString>

namespace app {

class frm勤務管理;

// The whole start-up while only the splash is on the screen: the data
// folder, the database checks and the automatic backup, the settings, the
// roster file of the command line (or the one used last), the roster
// window, and the control window shown last. False when it ended the
// program (after the exit's message). A database or roster file that the
// check of a restore refuses is not read; an error that a step raises is
// reported as the handlers report one, and ends the start only before the
// database is open. `programFolder` is the folder the program runs from,
// `commandLine` its arguments as one text.
bool Form_Initialize(frm勤務管理& window, const QString& programFolder, const QString& commandLine);
// The password window, unless a window of the database's own program is
// open (there is none here).
void ShowDbPassWordWindow();

// "閉じる" and "終了", and every close of the control window and the roster
// window that the window system asks for (their close boxes): the save
// question (Cancel returns), the monthly snapshots, the other windows
// closed, the open file compacted, the end.
void cmd閉じる_Click(frm勤務管理& window, int index);

}  // namespace app
