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
// After two questions (the first names what goes back besides the
// settings), every setting back to its reset value but the keys that say
// how the stored conditions are read.
void ConfirmResetSettings();

}  // namespace app
