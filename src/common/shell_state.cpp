/*
 * Keeps the one mutable state object of the run and derives the data folders from the program
 * folder.
 */
#include "common/shell_state.h"

#include "common/paths.h"

namespace shell {

ShellState& state() {
  static ShellState s;
  return s;
}

void resetState() { state() = ShellState(); }

void setProgramFolder(const QString& folder) {
  ShellState& s = state();
  s.MyPath = paths::normalize(folder);
  while (s.MyPath.size() > 1 && s.MyPath.endsWith(u'/')) s.MyPath.chop(1);
  // Needs MyPath normalized and trimmed first, since each path builds on the one before.
  s.SharePath = paths::join(s.MyPath, QStringLiteral("Shift"));
  s.DbBasePath = paths::join(s.SharePath, QStringLiteral("App_Data"));
  s.DbPath = s.DbBasePath;
  s.DbNameOrg = s.DbName = QStringLiteral("shift_db.mde");
}

}  // namespace shell
