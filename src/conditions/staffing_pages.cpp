#include "conditions/staffing_pages.h"

#include "conditions/script_page.h"

namespace conditions {

std::unique_ptr<StaffingPage> MakeStaffingPage(int tab, frm要員設定& window) {
  if (tab == 4) return MakeScriptStaffingPage(window);
  return std::make_unique<StaffingPage>();
}

}  // namespace conditions
