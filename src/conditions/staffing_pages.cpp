#include "conditions/staffing_pages.h"

namespace conditions {

std::unique_ptr<StaffingPage> MakeStaffingPage(int, frm要員設定&) {
  return std::make_unique<StaffingPage>();
}

}  // namespace conditions
