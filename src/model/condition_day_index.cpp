#include "model/condition_day_index.h"

#include "common/period_state.h"
#include "common/vb_date.h"
#include "model/loader_values.h"

namespace model {

ConditionDayIndex GetConditionDayIndex(const db::SettingName& anchorKey) {
  ConditionDayIndex x;
  x.fixed = valOf(db::GetDt(db::keys::T_PrimeData::不可予約_曜日固定)) != 0;
  if (!x.fixed) return x;
  x.w = vb::Weekday(period().PeriodStartDate);
  x.anchored = valOf(db::GetDt(anchorKey)) > 0;
  return x;
}

}  // namespace model
