/*
 * Puts the program's modules back to their starting state one after another in a single call, the
 * database layer first and the headless UI last, and installs a check that fails a test whenever
 * the user is asked something while a transaction is open.
 */
#include "support/module_state.h"

#include <gtest/gtest.h>

#include "common/control_window.h"
#include "common/data_stamp.h"
#include "common/lock_file.h"
#include "common/log_files.h"
#include "common/period_state.h"
#include "common/scripted_ui.h"
#include "common/shell_procedures.h"
#include "common/shell_state.h"
#include "db/connection.h"
#include "db/db_connections.h"
#include "db/db_error.h"
#include "db/db_recordsets.h"
#include "generator/generator_state.h"
#include "model/grid_bridge.h"
#include "model/period_load.h"
#include "model/period_sides.h"
#include "model/period_reloads.h"
#include "model/sheet_grids.h"
#include "script/script_state.h"

namespace testsupport {

void resetAllState() {
  // No transaction of the file stays open while the user is asked.
  ui::ScriptedUi::onEveryWait() = [](const ui::ScriptedUi::Shown& box) {
    // Looked up anew at each wait rather than captured, since the hook outlives this call.
    const db::Connection& cn = db::Cn();
    // A closed connection passes; a failure here is recorded without stopping the test.
    if (cn.isOpen() && cn.transactionLevel() > 0)
      ADD_FAILURE() << "a transaction is open while the user is asked: " << box.title.toStdString()
                    << " | " << box.text.left(80).toStdString();
  };
  db::resetConnections();
  db::lockfile::releaseAll();
  // Follows the two calls above, so that an error recorded while they run is cleared too.
  db::clearLastError();
  shell::resetState();
  model::resetPeriodSides();
  model::resetPeriod();
  model::resetSheets();
  model::resetPeriodLoads();
  model::periodReloads() = {};
  model::SetSheetRecount(nullptr);
  generator::resetState();
  script::resetState();
  common::resetLogFiles();
  common::resetDataStamp();
  ui::resetHeadlessServices();
  ui::resetHeadlessControlWindow();
  ui::resetRecordingShellProcedures();
}

}  // namespace testsupport
