#include "conditions/staffing_pages.h"

#include "conditions/kobetu_page.h"

namespace conditions {

std::unique_ptr<StaffingPage> MakeStaffingPage(int tab, frm要員設定& window) {
  if (tab == 5) return MakeKobetuPage(window);
  return std::make_unique<StaffingPage>();
}

}  // namespace conditions
