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
#include "model/work_arrays.h"

using namespace db::keys;

namespace model {

vb::Variant GetFixedWeekday() {
  return valLong(db::GetDt(T_PrimeData::不可予約_曜日固定)) != 0
             ? vb::Weekday(period().PeriodStartDate)
             : 0;
}

void 過去結果読込() {
  PeriodState& p = period();
  ReadHolidayList();
  common::ClearPrevTimeTable();
  if (p.UseInitValue)
    db::ReadPrevTimeTable(p.PrevTimeTable, p.RosterYear, p.RosterMonth, p.PeriodStartDay);
  if (!p.UsePastTotal) return;
  db::ReadPastShiftSum(p.Member_Sum_Past);
  db::ReadPastStoredDays(p.Member_Days_Past);
  p.Member_Sum_K.fill(0);
  db::ReadPastDayClassCount(p.Member_Sum_K);
  p.Member_Sum_K_Past = p.Member_Sum_K;
  db::ReadPastHolidayShiftCount(p.Member_Sum_K_Shift);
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
