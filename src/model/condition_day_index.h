#pragma once
// The day index of the weekday-anchored condition tables (T_Work_不可 with
// 条件開始曜日_不可, T_Work_予約 with 条件開始曜日_予約). With
// T_PrimeData.不可予約_曜日固定 on, day d of the period is written at
// d + W - 1, W the weekday of the period's first day (Sunday = 1), so that
// a row keeps its weekday from one period to the next; a stored index is
// read back that way only while the table's anchor is above 0.

#include "db/settings_store.h"

namespace model {

struct ConditionDayIndex {
  bool fixed = false;     // 不可予約_曜日固定 on: writes are anchored
  bool anchored = false;  // fixed and the table's anchor above 0: reads are
  int w = 1;              // W when fixed, else 1

  // The period day of a stored index; outside 1 .. Day_Cnt it is no day
  // of this period (there is no wrap-around).
  int StoredIndexToDay(int index) const { return anchored ? index - w + 1 : index; }
  // The index a write stores for period day d.
  int DayToStoredIndex(int day) const { return day + w - 1; }
};

// The rule for a table with the anchor key of that table, for the period
// loaded in period().
ConditionDayIndex GetConditionDayIndex(const db::SettingName& anchorKey);

}  // namespace model
