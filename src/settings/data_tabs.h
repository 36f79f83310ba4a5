#pragma once
// The data tabs of the operation settings window (holiday rules, national
// holidays, stored roster rows, customisation): tabs 4 to 7.

#include <memory>

#include "settings/settings_tab.h"

namespace settings {

class frm動作設定;

// The tab of that index (3 .. 6) for the window.
std::unique_ptr<SettingsTab> makeDataTab(int index, frm動作設定& window);

}  // namespace settings
