/*
 * Runs the import with the default hooks except one: asking for a folder opens a picker over the
 * control window, without a new-folder button.
 */
#include "app/import_commands.h"

#include "app/control_form.h"
#include "model/quorvane_import.h"
#include "qtui/file_dialogs.h"

namespace app {

void mnuImportData_Click(frm勤務管理& window, int) {
  model::QuorvaneImportHooks hooks = model::defaultQuorvaneHooks();
  hooks.pickFolder = [&window](const QString& prompt, const QString& start) {
    return qtui::BrowseFolder(&window, prompt, start,
                              qtui::BIF_RETURNONLYFSDIRS | qtui::BIF_NONEWFOLDERBUTTON);
  };
  model::ImportData(hooks);
}

}  // namespace app
