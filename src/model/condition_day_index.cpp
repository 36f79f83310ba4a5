/*
 * Builds the rule that shifts stored day indices by weekday; without a fixed weekday the defaults
 * leave indices unshifted.
 */
#include "model/condition_day_index.h"

#include "model/loader_values.h"
#include "model/shell_services.h"

namespace model {

ConditionDayIndex GetConditionDayIndex(const db::SettingName& anchorKey) {
  ConditionDayIndex x;
  const int w = GetFixedWeekday().toLong();
  x.fixed = w > 0;
  if (!x.fixed) return x;
  x.w = w;
  x.anchored = valOf(db::GetDt(anchorKey)) > 0;
  return x;
}

}  // namespace model
