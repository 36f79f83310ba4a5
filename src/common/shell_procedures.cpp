/*
 * Routes shell calls to the installed object or, without one, to a recording default, and guards
 * the unsaved mark while a roster is being replaced.
 */
#include "common/shell_procedures.h"

#include "common/shell_state.h"
#include "common/ui_services.h"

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

RosterReplacing::RosterReplacing()
    : RosterReplacing([] { return shellProcedures().シフト保存確認(); }) {}

// m_unsaved must be initialized before ask() runs, because the question may change the flag; the
// members' declaration order ensures this.
RosterReplacing::RosterReplacing(const std::function<int()>& ask)
    : m_unsaved(shell::state().ShiftUnsaved), m_answer(ask()) {}

void RosterReplacing::stayed() const {
  if (m_answer == vbNo) shell::state().ShiftUnsaved = m_unsaved;
}

}  // namespace ui
