#pragma once
// The whole run of the program with its Qt windows.

#include <QString>

namespace qtui {
class QtUiServices;
}

namespace app {

// The core's status texts (the status label above the roster and the status
// bar along the bottom) shown in the roster window once it is loaded.
void ShowStatusInRosterWindow(qtui::QtUiServices& services);

// Installs the Qt services and the windows the core reports to, starts the
// program on `programFolder` (with the command line's arguments as one
// text) and runs its event loop until the end. Returns the exit code. The
// application object must exist.
int RunProgram(const QString& programFolder, const QString& commandLine);

}  // namespace app
