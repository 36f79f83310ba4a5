#pragma once
// The control window's import from Quorvane: the folder picker is the
// window's; the import itself is core code.

namespace app {

class frm勤務管理;

void mnuImportData_Click(frm勤務管理& window, int index);

}  // namespace app
