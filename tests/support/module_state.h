#pragma once
// One call that puts every module's state back as the program starts.

namespace testsupport {

// The shell, period, sheet grid, generator, judging script and log writers' states, the
// installed period reloads and roster recount, the open connections,
// recordsets and database locks with the database layer's last error, and
// the headless UI services, control window and shell procedures. Services
// and windows that a test installed stay installed: their guards take them
// out.
void resetAllState();

}  // namespace testsupport
