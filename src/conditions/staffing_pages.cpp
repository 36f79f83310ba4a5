/*
 * Chooses the page object for a tab; the caller owns it and drives it through the StaffingPage
 * interface.
 */
#include "conditions/staffing_pages.h"

#include "conditions/combination_page.h"
#include "conditions/kobetu_page.h"
#include "conditions/script_page.h"
#include "conditions/weekday_sets_page.h"

namespace conditions {

std::unique_ptr<StaffingPage> MakeStaffingPage(int tab, frm要員設定& window) {
  // Both tabs share one class, told apart by index 0 or 1.
  if (tab == 1 || tab == 2) return std::make_unique<CombinationPage>(tab - 1, window);
  if (tab == 3) return std::make_unique<WeekdaySetsPage>(window);
  if (tab == 4) return MakeScriptStaffingPage(window);
  if (tab == 5) return MakeKobetuPage(window);
  return std::make_unique<StaffingPage>();
}

}  // namespace conditions
