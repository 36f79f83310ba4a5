#pragma once
// The user's own queries' names in the file menu, the roster window's
// title, and the reset of all settings to their defaults.

#include <QString>

namespace app {

class frm勤務管理;

// Items 0 .. 2 of mnuCustomQuery named after CustomName_1 .. 3 (an empty
// name hides its item); the roster window's title with the office and the
// open database.
void SetCustomMenu(frm勤務管理& window);
// After two questions, every setting back to its reset value.
void ConfirmResetSettings();

}  // namespace app
