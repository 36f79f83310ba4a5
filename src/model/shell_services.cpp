#include "model/shell_services.h"

#include "common/period_days.h"
#include "common/period_state.h"
#include "common/vb_date.h"
#include "db/db_connections.h"
#include "db/stored_rosters.h"
#include "db/transaction.h"
#include "model/loader_values.h"
#include "model/master_loaders.h"
#include "model/period_loader.h"
#include "model/period_reloads.h"
#include "model/staffing_loader.h"
#include "model/work_arrays.h"

using namespace db::keys;

namespace model {

vb::Variant GetFixedWeekday() {
  return valLong(db::GetDt(T_PrimeData::不可予約_曜日固定)) != 0
             ? vb::Weekday(period().PeriodStartDate)
             : 0;
}

namespace {

// Only with 初期値使用 does the previous period count.
void loadPreviousPeriod() {
  if (period().UseInitValue)
    generator::LoadPrevPeriod();
  else
    common::ClearPrevTimeTable();
}

}  // namespace

void LoadPeriodArrays() {
  ReadHolidayList();
  ReadStaffingConditions();
  loadPreviousPeriod();
  SetPrevShiftToDay0();
}

void 過去結果読込() {
  PeriodState& p = period();
  ReadHolidayList();
  loadPreviousPeriod();
  if (!p.UsePastTotal) return;
  // Taken whole: a walk of the stored rows that fails keeps the past
  // results loaded before, never none.
  auto sums = p.Member_Sum_Past;
  auto days = p.Member_Days_Past;
  std::array<float, kMaxMember + 1> worked{};
  auto holidays = p.Member_Sum_K_Shift;
  if (db::ReadPastShiftSum(sums) < 0 || !db::ReadPastStoredDays(days) ||
      db::ReadPastDayClassCount(worked) < 0 || db::ReadPastHolidayShiftCount(holidays) < 0)
    return;
  p.Member_Sum_Past = sums;
  p.Member_Days_Past = days;
  p.Member_Sum_K = worked;
  p.Member_Sum_K_Past = worked;
  p.Member_Sum_K_Shift = holidays;
  p.Member_Sum[0][0] = 1;
  // This period's days are no longer in Member_Sum_K.
  p.SumsStale = true;
}

void InstallPeriodReloads() {
  PeriodReloads& r = periodReloads();
  r.dayClasses = [] { ReadHolidayList(); };
  r.previousPeriod = generator::LoadPrevPeriod;
  r.pastResults = 過去結果読込;
}

}  // namespace model
