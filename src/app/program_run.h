#pragma once
// The whole run of the program with its Qt windows.

#include <QString>

namespace app {

// Installs the Qt services and the windows the core reports to, starts the
// program on `programFolder` (with the command line's arguments as one
// text) and runs its event loop until the end. Returns the exit code. The
// application object must exist.
int RunProgram(const QString& programFolder, const QString& commandLine);

}  // namespace app
