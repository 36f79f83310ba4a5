/*
 * Fills the shared period state from the database, as the common ground for creating and for
 * analysing a roster. 作成条件読込 reads the master data, rules, weights, members and, if wanted,
 * reservations, then builds the rule tables from them. PrepareAnalysis wraps it without
 * reservations and adds the roster and the past results. Both hold one PeriodLoad, and the steps
 * between check it so that later ones do not build on a failed read.
 */
#include "generator/creation_load.h"

#include <algorithm>

#include "common/grid_routines.h"
#include "common/log_files.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "db/db_connections.h"
#include "db/settings_store.h"
#include "db/transaction.h"
#include "generator/rule_tables.h"
#include "model/condition_loaders.h"
#include "model/grid_bridge.h"
#include "model/loader_values.h"
#include "model/master_loaders.h"
#include "model/period_load.h"
#include "model/period_loader.h"
#include "model/sheet_grids.h"
#include "model/shell_services.h"
#include "model/work_arrays.h"

using namespace db::keys;

namespace model {

namespace {

// Pairs each setting with the field it fills, so a new weight needs just one more row; a NULL
// setting becomes 0.
void readWeights(PeriodState& p) {
  const std::pair<db::SettingName, int32_t*> weights[] = {
      {T_基本設定::荷重_総勤務日数, &p.WeightTotalDays},
      {T_基本設定::荷重_各勤務日数, &p.WeightEachDays},
      {T_基本設定::荷重_休日出勤, &p.WeightHolidayOut},
      {T_基本設定::荷重_休日勤務, &p.WeightHolidayWork},
      {T_基本設定::荷重_総勤務日数_今期, &p.WeightTotalDaysNow},
      {T_基本設定::荷重_各勤務日数_今期, &p.WeightEachDaysNow},
      {T_基本設定::荷重_休日出勤_今期, &p.WeightHolidayOutNow},
      {T_基本設定::荷重_休日勤務_今期, &p.WeightHolidayWorkNow},
      {T_基本設定::荷重_休み曜日_今期, &p.WeightRestWeekdayNow},
      {T_基本設定::荷重_単勤単休_今期, &p.WeightSingleNow},
      {T_基本設定::荷重_単勤総数_今期, &p.WeightSingleWorkTotalNow},
      {T_基本設定::荷重_単勤分散_今期, &p.WeightSingleWorkSpreadNow},
      {T_基本設定::荷重_単休総数_今期, &p.WeightSingleRestTotalNow},
      {T_基本設定::荷重_単休分散_今期, &p.WeightSingleRestSpreadNow},
      {T_基本設定::荷重_優先勤務, &p.PriorityShift},
      {T_基本設定::荷重_優先勤務倍率, &p.PriorityRate},
      {T_基本設定::荷重_優先勤務倍率_今期, &p.PriorityRateNow},
  };
  for (const auto& [key, target] : weights) *target = common::NullToZero(db::GetDt(key));
}

}  // namespace

// Returns the start day index, or -1 when a read failed or there are no members.
int 作成条件読込(bool skipReserved, bool keepEntries) {
  const PeriodLoad load(QStringLiteral("作成条件の読み込み"));
  PeriodState& p = period();
  // One read of the file for the whole load: the conditions then agree with
  // each other, and the file is not locked again for every query.
  db::CnOpen();
  db::ReadTogether snapshot(db::Cn());
  common::AnalyzeLogBatch analyzeLines;
  ReadPrimeData();
  if (load.failed()) return -1;
  ReadSequenceRules();
  readWeights(p);
  // Clearing first leaves entries beyond Shift_Cnt at 0. Shifts in use weigh at least 1: a stored
  // 0.5 becomes 1, while 2.5 stays.
  p.ShiftWeight.fill(0);
  for (int r = 1; r <= p.Shift_Cnt; ++r)
    p.ShiftWeight[r] =
        static_cast<float>(std::max(1.0, valOf(p.ShiftTable.get(r, shiftcol::最適化加重))));
  // Must be set before the reservations, which are read and applied from this index.
  p.StartDayIdx = CreationStartDayIdx();
  if (common::NullToZero(ReadMembers()) == 0) {
    analyzeLines.close();
    return -1;
  }
  ReadUnavailableShifts();
  LoadPeriodArrays();
  // Nothing is put into the roster from conditions read in part.
  if (load.failed()) return -1;
  // Skipping leaves out both the read and the write to the sheet, so an analysis does not alter
  // the entries on the screen.
  if (!skipReserved) {
    ReadReservedShifts(p.StartDayIdx);
    if (load.failed()) return -1;
    ApplyReservedToSheet(p.StartDayIdx, keepEntries);
  }
  const db::SettingName flex[] = {T_基本設定::個人条件_フレックス要員_0,
                                  T_基本設定::個人条件_フレックス要員_1,
                                  T_基本設定::個人条件_フレックス要員_2};
  for (int i = 0; i < 3; ++i) p.FlexCond[i] = common::NullToSpc(db::GetDt(flex[i]));
  generator::PrepareRuleTables(common::NullToSpc(db::GetDt(T_基本設定::個人条件_勤務回数下限)));
  if (load.failed()) return -1;
  // Reached only after all the checks above, so a load that returns early does not set this state.
  p.LoadState = QStringLiteral("基本情報読込済");
  analyzeLines.close();
  return p.StartDayIdx;
}

// Returns false when any read under its load failed; callers then produce no report.
bool PrepareAnalysis() {
  const PeriodLoad load(QStringLiteral("解析前の読み込み"), LoadScope::Own);
  db::CnOpen();
  db::ReadTogether snapshot(db::Cn());
  generator::InitWorkArrays();
  ReadPrimeData();
  作成条件読込(true);
  // Stops before the roster is read, since the day count and the conditions could be incomplete.
  if (load.failed()) return false;
  int last = period().Day_Cnt;
  ReadTimeTable(1, last, false);
  過去結果読込();
  // Follows the past results. Rules that look at the day before day 1 read column 0 of the roster.
  SetPrevShiftToDay0();
  model::period().AllSecured = -1;
  model::period().MakeState = 0;
  return !load.failed();
}

}  // namespace model
