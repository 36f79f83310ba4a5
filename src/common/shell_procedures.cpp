#include "common/shell_procedures.h"

namespace ui {

namespace {
ShellProcedures* g_installed = nullptr;
}  // namespace

RecordingShellProcedures& recordingShellProcedures() {
  static RecordingShellProcedures r;
  return r;
}

ShellProcedures& shellProcedures() {
  return g_installed ? *g_installed : recordingShellProcedures();
}
void installShellProcedures(ShellProcedures* p) { g_installed = p; }
void resetRecordingShellProcedures() { recordingShellProcedures() = RecordingShellProcedures(); }

}  // namespace ui
